#include "ProgramStart.h"

#include <QFileInfo>
#include <QStandardPaths>

QString chooseProgramDir(const QString &executableDir)
{
    if (QFileInfo(executableDir).isWritable())
        return executableDir;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString programVersion()
{
    return QStringLiteral("V" ZVK_VERSION);
}
