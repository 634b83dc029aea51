#include "NetworkDownloader.h"

#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace {

// One transfer: the body goes into a temporary file beside the target, which
// takes the target's name only when the transfer ended well.
class NetworkDownload : public Download {
public:
    NetworkDownload(QNetworkAccessManager &network, const QString &url, const QString &targetFile,
                    std::chrono::milliseconds timeLimit)
        : m_file(targetFile)
    {
        if (!m_file.open(QIODevice::WriteOnly)) {
            finish(false);
            return;
        }
        QNetworkRequest request{QUrl(url)};
        // A download is asked for because the copy at hand may be old: the
        // bytes must come from the server now, never from a cached copy
        // that the server's headers still call fresh.
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        // Never follow a redirection from HTTPS down to plain HTTP.
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        m_reply = network.get(request);
        QObject::connect(m_reply, &QIODevice::readyRead, this, [this] { store(); });
        QObject::connect(m_reply, &QNetworkReply::finished, this, [this] { complete(); });
        m_limit.setSingleShot(true);
        QObject::connect(&m_limit, &QTimer::timeout, this, [this] { cancel(); });
        m_limit.start(timeLimit);
    }

    ~NetworkDownload() override
    {
        if (m_reply) {
            m_reply->disconnect(this);
            m_reply->abort();
            m_reply->deleteLater();
        }
    }

    void cancel() override
    {
        m_refused = true;
        if (m_reply && m_reply->isRunning())
            m_reply->abort();
    }

private:
    void store()
    {
        if (!m_reply || !m_reply->isOpen()) // aborted: nothing more to read
            return;
        const QByteArray bytes = m_reply->readAll();
        if (bytes.isEmpty() || m_refused)
            return;
        if (m_file.write(bytes) != bytes.size()) {
            cancel();
            return;
        }
        // Counted here rather than taken from downloadProgress, which Qt
        // holds back for a while and would leave a stalled transfer at zero.
        m_received += bytes.size();
        const QVariant total = m_reply->header(QNetworkRequest::ContentLengthHeader);
        emit progressed(m_received, total.isValid() ? total.toLongLong() : -1);
    }

    void complete()
    {
        m_limit.stop();
        store();
        const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Error pages and cut transfers are not the file asked for.
        bool ok = !m_refused && m_reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
        if (ok)
            ok = m_file.commit();
        else
            m_file.cancelWriting();
        m_reply->deleteLater();
        m_reply = nullptr;
        finish(ok);
    }

    QSaveFile m_file;
    QPointer<QNetworkReply> m_reply;
    QTimer m_limit;
    qint64 m_received = 0;
    bool m_refused = false; // cancelled, timed out or the disk refused the bytes
};

}

NetworkDownloader::NetworkDownloader(const QString &cacheDir, std::chrono::milliseconds timeLimit)
    : m_cache(new QNetworkDiskCache(&m_network))
    , m_timeLimit(timeLimit)
{
    m_cache->setCacheDirectory(cacheDir);
    m_network.setCache(m_cache);
}

NetworkDownloader::~NetworkDownloader() = default;

std::unique_ptr<Download> NetworkDownloader::start(const QString &url, const QString &targetFile)
{
    return std::make_unique<NetworkDownload>(m_network, url, targetFile, m_timeLimit);
}

void NetworkDownloader::removeCachedCopy(const QString &url)
{
    m_cache->remove(QUrl(url));
}

bool NetworkDownloader::isCached(const QString &url) const
{
    return m_cache->metaData(QUrl(url)).isValid();
}
