#pragma once

#include <QString>

struct ProgramFolders;

// Where the program keeps its files: beside the executable when that folder
// is writable (a portable install), otherwise in the user's data folder.
QString chooseProgramDir(const QString &executableDir);

#include <optional>

// The program's version, compiled in from the build, as four numbers
// ("0.1.0.0"), and the long form the windows show once started.
QString ReadProgramVersion();
QString longProgramVersion();

// Whole hours to add to local time to get UTC, from the system's time zone;
// nothing when the time zone cannot be read. Half hours are dropped.
std::optional<int> ReadUtcOffset();
// Time zones run from UTC-12 to UTC+14 (Kiribati).
bool isUsableUtcOffset(int hours);

inline const QString kTimeZoneUnreadable = QStringLiteral(
    "Vous devez executer le programme en mode administrateur:\r\rMéthode :\r"
    "Clic droit sur l'icone du programme\rExecuter en tant qu'administrateur");
