#include "ProgramFolders.h"

#include <QDir>

ProgramFolders ProgramFolders::under(const QString &programDir)
{
    QDir dir(programDir);
    const auto subFolder = [&dir](const QString &name) {
        dir.mkdir(name); // a failure shows later, when a file cannot be written there
        return dir.filePath(name);
    };
    ProgramFolders folders;
    folders.ProgramDir = dir.path() + u'/';
    folders.ContestFilesDir = subFolder(QStringLiteral("Fichiers_concours"));
    folders.DatabaseDir = subFolder(QStringLiteral("Fichiers_BD"));
    folders.ConfigDir = subFolder(QStringLiteral("cfg"));
    return folders;
}
