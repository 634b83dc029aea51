#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

// Makes and writes files on a thread of its own, so that logging a QSO waits
// neither for the encoding of a long log nor for the disk. Writes happen in
// the order they were asked for; a newer content for a file still waiting
// replaces the older one. What is queued is always
// written, even when the saver is destroyed. Each outcome comes back as a
// signal on the owner's thread.
class BackgroundSaver : public QObject {
    Q_OBJECT
public:
    explicit BackgroundSaver(QObject *parent = nullptr);
    ~BackgroundSaver() override;

    // What makes the bytes runs on the saver's thread, from what it captured.
    using Content = std::function<QByteArray()>;
    void save(const QString &path, Content content);
    // Returns once everything queued so far is on disk (or failed).
    void waitUntilIdle();

signals:
    void saved(const QString &path);
    void saveFailed(const QString &path, const QString &reason);

private:
    void run();

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<std::pair<QString, Content>> m_queue;
    bool m_writing = false;
    bool m_stopping = false;
    std::thread m_thread;
};
