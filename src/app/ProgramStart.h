#pragma once

#include <QString>

struct ProgramFolders;

// Where the program keeps its files: beside the executable when that folder
// is writable (a portable install), otherwise in the user's data folder.
QString chooseProgramDir(const QString &executableDir);

// The program's version, compiled in from the build.
QString programVersion();
