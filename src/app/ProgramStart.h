#pragma once

#include <QString>

struct ProgramFolders;

// Where the program finds the files shipped with it and keeps the operator's.
struct ProgramLayout {
    QString programDir; // working files, reports, settings, member list
    QString shippedDir; // reference files and help pages, read only
};

// A build run in place has its shipped files in "data" beside the executable
// and keeps the operator's files there too when that folder is writable (a
// portable install), otherwise in `userDataDir`. An installed program reads
// its shipped files from the install's data folder and always keeps the
// operator's files in `userDataDir`.
ProgramLayout layoutOf(const QString &executableDir, const QString &userDataDir);

#include <optional>

// Whole hours to add to local time to get UTC, from the system's time zone;
// nothing when the time zone cannot be read. Half hours are dropped.
std::optional<int> ReadUtcOffset();
// Time zones run from UTC-12 to UTC+14 (Kiribati).
bool isUsableUtcOffset(int hours);

inline const QString kTimeZoneUnreadable = QStringLiteral(
    "Vous devez executer le programme en mode administrateur:\r\rMéthode :\r"
    "Clic droit sur l'icone du programme\rExecuter en tant qu'administrateur");
