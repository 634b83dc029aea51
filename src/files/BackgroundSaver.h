#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

// Writes files on a thread of its own, so that logging a QSO never waits for
// the disk. Writes happen in the order they were asked for; a newer content
// for a file still waiting replaces the older one. What is queued is always
// written, even when the saver is destroyed. Each outcome comes back as a
// signal on the owner's thread.
class BackgroundSaver : public QObject {
    Q_OBJECT
public:
    explicit BackgroundSaver(QObject *parent = nullptr);
    ~BackgroundSaver() override;

    void save(const QString &path, QByteArray bytes);
    // Returns once everything queued so far is on disk (or failed).
    void waitUntilIdle();

signals:
    void saved(const QString &path);
    void saveFailed(const QString &path, const QString &reason);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::pair<QString, QByteArray>> m_queue;
    bool m_writing = false;
    bool m_stopping = false;
    std::thread m_thread;
};
