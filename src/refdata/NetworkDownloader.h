#pragma once

#include "Downloader.h"

#include <QNetworkAccessManager>

#include <chrono>

class QNetworkDiskCache;

// Downloads over HTTP(S) with Qt's network access. What it fetched is kept in
// a disk cache of the program's own, but every download asks the server
// again: a copy the server's headers call fresh is not taken for the file.
class NetworkDownloader : public Downloader {
public:
    // A transfer that has not ended after this long counts as failed: the
    // operator is waiting in front of a modal dialog.
    static constexpr std::chrono::milliseconds kTimeLimit{30'000};

    explicit NetworkDownloader(const QString &cacheDir, std::chrono::milliseconds timeLimit = kTimeLimit);
    ~NetworkDownloader() override;

    std::unique_ptr<Download> start(const QString &url, const QString &targetFile) override;
    void removeCachedCopy(const QString &url) override;

    bool isCached(const QString &url) const;

private:
    QNetworkAccessManager m_network;
    QNetworkDiskCache *m_cache; // owned by m_network
    std::chrono::milliseconds m_timeLimit;
};
