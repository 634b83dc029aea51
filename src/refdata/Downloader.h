#pragma once

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// One file being fetched. It ends once, well or not; whoever waits for it
// reads the outcome from succeeded() once finished() is true.
class Download : public QObject {
    Q_OBJECT
public:
    bool finished() const { return m_state != State::Running; }
    bool succeeded() const { return m_state == State::Succeeded; }

    // Stops the transfer; the download then ends as failed and its target
    // is left as it was.
    virtual void cancel() = 0;

signals:
    // `total` is -1 while the server has not told the size.
    void progressed(qint64 received, qint64 total);
    void ended(bool ok);

protected:
    // Called once by the adapter when the transfer is over.
    void finish(bool ok);

private:
    enum class State { Running, Succeeded, Failed };
    State m_state = State::Running;
};

// Fetches a URL into a file from its server, keeping a cached copy of what
// it fetched. A download succeeds only when the whole body came from the
// server with an HTTP success status; the target file then holds exactly
// that body. On failure the
// target is not touched, so a half-received file never takes the place of a
// good one.
class Downloader {
public:
    virtual ~Downloader() = default;

    // Starts at once; the download may already be finished on return (for
    // instance when the target cannot be written). The downloader must
    // outlive the download.
    virtual std::unique_ptr<Download> start(const QString &url, const QString &targetFile) = 0;

    // Forgets the cached copy of exactly this URL, leaving the others.
    virtual void removeCachedCopy(const QString &url) = 0;
};

// How a caller waits for a download: the window shows a progress dialog, the
// logic and its tests just run the event loop.
using DownloadWaiter = std::function<void(Download &)>;

// Runs a local event loop until the download has ended.
void waitInEventLoop(Download &download);
