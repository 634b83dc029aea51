#pragma once

#include "CabrilloLog.h"

#include <QString>

#include <vector>

// A folder of reports this large is still checked; the files past it are
// listed as refused. Beyond it a folder is not one contest's mail.
inline constexpr int kMaxLogFiles = 20000;

// The reports of a folder: every .CBR, .cbr, .log and .txt file, in the
// order of their names, read or refused with the reason. The committee's
// own reports from an earlier check (UBN_*.txt) are not logs and are left
// out. A station that sent its log twice has the newer file checked and the
// other refused.
struct LogFolder {
    std::vector<CabrilloLog> logs;
    std::vector<RefusedFile> refused;

    static LogFolder read(const QString &folder);
};

// True for the names of the files the check itself writes.
bool isCheckOutput(const QString &fileName);
