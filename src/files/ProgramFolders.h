#pragma once

#include <QString>

// Where the program keeps its files. All paths without a trailing separator
// except ProgramDir, which keeps one as callers join names to it directly.
struct ProgramFolders {
    QString ProgramDir;
    QString ContestFilesDir; // working files and reports
    QString DatabaseDir;     // the member list
    QString ConfigDir;       // configuration, SMTP table, country files

    // The three sub-folders of `programDir`, created when missing.
    static ProgramFolders under(const QString &programDir);
};
