/*
 * Keeps a queue of file writes and one worker thread that empties it, building each file's bytes
 * and passing them to AtomicFile. One mutex guards the queue and both flags. One condition
 * variable serves the worker waiting for work and callers waiting for idleness, hence notify_all.
 * Outcomes return as queued calls, so they arrive only once the owner's thread runs its event
 * loop.
 */
#include "BackgroundSaver.h"

#include "platform/AtomicFile.h"

#include <QMetaObject>

#include <algorithm>

// The thread starts at once and uses the mutex, queue and flags, so m_thread must stay the last
// member declared.
BackgroundSaver::BackgroundSaver(QObject *parent) : QObject(parent), m_thread([this] { run(); }) {}

BackgroundSaver::~BackgroundSaver()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    m_thread.join();
}

void BackgroundSaver::save(const QString &path, Content content)
{
    {
        std::lock_guard lock(m_mutex);
        // An entry being written has already left the queue, so a new save of that path is
        // appended and written afterwards.
        auto waiting = std::find_if(m_queue.begin(), m_queue.end(),
                                    [&path](const auto &entry) { return entry.first == path; });
        if (waiting != m_queue.end())
            waiting->second = std::move(content);
        else
            m_queue.emplace_back(path, std::move(content));
    }
    m_changed.notify_all();
}

void BackgroundSaver::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_queue.empty() && !m_writing; });
}

void BackgroundSaver::run()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return !m_queue.empty() || m_stopping; });
        if (m_queue.empty())
            return; // stopping, and nothing left to write
        const auto [path, content] = std::move(m_queue.front());
        m_queue.pop_front();
        m_writing = true;
        lock.unlock();
        // Run unlocked, so save() can queue meanwhile; m_writing keeps waitUntilIdle() waiting
        // although the queue may be empty.
        const auto failure = AtomicFile::write(path, content());
        // Named captures: a structured binding cannot be captured as such by
        // every compiler.
        if (failure) {
            QMetaObject::invokeMethod(
                this, [this, failedPath = path, reason = *failure] { emit saveFailed(failedPath, reason); },
                Qt::QueuedConnection);
        } else {
            QMetaObject::invokeMethod(this, [this, savedPath = path] { emit saved(savedPath); }, Qt::QueuedConnection);
        }
        lock.lock();
        m_writing = false;
        m_changed.notify_all();
    }
}
