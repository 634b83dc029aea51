#pragma once

#include "Downloader.h"

#include "files/ProgramFolders.h"

#include <QString>

#include <functional>

// Where the two reference files come from (settings of the program).
struct ReferenceSources {
    QString memberListUrl;
    QString countryFileUrl;
};

// Fetches the club's member list on request and the country file when it is
// missing. Each download is waited for through `wait`, so the window can
// show its progress while the event loop runs.
class ReferenceData {
public:
    // The member list's download target, renamed over the list once complete.
    static inline const QString kMemberListDownloadName = QStringLiteral("ZVK_mini_2021_site");

    ReferenceData(const ProgramFolders &folders, Downloader &downloader, ReferenceSources sources,
                  DownloadWaiter wait = waitInEventLoop, std::function<void()> alert = [] {});

    // Forgets the cached copy of the country file, and nothing else.
    void ClearCountryFileCache();
    // True when "ZVK_mini_2021.csv" was replaced by a complete download;
    // otherwise the list in place is left whole.
    bool UpdateMemberDatabase();
    // Downloads the country file only when it is not there; an existing file
    // is never refreshed. Sounds `alert` when a download brought it.
    void EnsureCountryFile();

private:
    bool fetch(const QString &url, const QString &target);

    ProgramFolders m_folders;
    Downloader &m_downloader;
    ReferenceSources m_sources;
    DownloadWaiter m_wait;
    std::function<void()> m_alert;
};
