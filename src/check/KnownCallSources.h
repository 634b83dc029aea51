#pragma once

#include "platform/FileStamp.h"

#include <QString>

#include <memory>

class KnownCallIndex;

// The files the known calls are read from: the contest call list (one call a
// line, "#" starting a comment) and the club's member list.
struct KnownCallSources {
    QString callListPath;
    QString memberListPath;

    bool operator==(const KnownCallSources &) const = default;
};

enum class CallListState { Read, Missing, Unreadable };

struct KnownCallReading {
    std::shared_ptr<const KnownCallIndex> index;
    CallListState callList = CallListState::Missing;
    FileStamp callListStamp;
    FileStamp memberListStamp;
};

// Reads both files and indexes their calls. Slow (a tenth of a second for
// the full list): run it away from the window's thread.
KnownCallReading readKnownCalls(const KnownCallSources &sources);

inline const QString kDefaultCallListPath = QStringLiteral("/usr/share/hamradio-files/MASTER.SCP");
// Debian's hamradio-files brings MASTER.SCP: the note says where to get it.
inline const QString kCallListMissing = QStringLiteral("Fichier SCP absent (paquet hamradio-files)");
inline const QString kCallListUnreadable = QStringLiteral("Fichier SCP illisible");
