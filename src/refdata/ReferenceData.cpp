/*
 * Brings the two reference files into the program's folders. Both public paths go through fetch(),
 * which starts a transfer, hands it to the injected waiter and reduces the outcome to a bool. The
 * member list arrives under a download name and is then renamed over the list; the country file is
 * fetched straight to its final name.
 */
#include "ReferenceData.h"

#include "files/ReferenceFileNames.h"

#include <QDir>
#include <QFile>

#include <cstdio>

ReferenceData::ReferenceData(const ProgramFolders &folders, Downloader &downloader, ReferenceSources sources,
                             DownloadWaiter wait, std::function<void()> alert)
    : m_folders(folders)
    , m_downloader(downloader)
    , m_sources(std::move(sources))
    , m_wait(std::move(wait))
    , m_alert(std::move(alert))
{
}

bool ReferenceData::fetch(const QString &url, const QString &target)
{
    const std::unique_ptr<Download> download = m_downloader.start(url, target);
    m_wait(*download);
    // The waiter is the caller's and may return early; a transfer still running counts as failed
    // and is destroyed here.
    return download->finished() && download->succeeded();
}

void ReferenceData::ClearCountryFileCache()
{
    m_downloader.removeCachedCopy(m_sources.countryFileUrl);
}

bool ReferenceData::UpdateMemberDatabase()
{
    ClearCountryFileCache();
    const QDir database(m_folders.DatabaseDir);
    const QString downloaded = database.filePath(kMemberListDownloadName);
    if (!fetch(m_sources.memberListUrl, downloaded))
        return false;
    // rename() replaces the list in one step: a lookup running meanwhile
    // reads either the old list or the new one, never a missing or partial
    // file.
    const QByteArray from = QFile::encodeName(downloaded);
    const QByteArray to = QFile::encodeName(database.filePath(kMemberListFileName));
    if (std::rename(from.constData(), to.constData()) != 0) {
        // The list in place stays, and no stray download is left beside it.
        QFile::remove(downloaded);
        return false;
    }
    return true;
}

void ReferenceData::EnsureCountryFile()
{
    const QString target = QDir(m_folders.ConfigDir).filePath(kCountryFileName);
    // Existence alone counts: even an empty file prevents the download.
    if (QFile::exists(target))
        return;
    ClearCountryFileCache();
    if (fetch(m_sources.countryFileUrl, target))
        m_alert();
}
