#include "ShippedFiles.h"

#include "station/ProgramFolders.h"

#include <QDir>
#include <QFile>

QString ShippedFiles::besideExecutable(const QString &executableDir)
{
    return QDir(executableDir).filePath(QStringLiteral("data"));
}

bool ShippedFiles::copyIfMissing(const QString &name, const QString &targetDir) const
{
    const QString target = QDir(targetDir).filePath(name);
    if (QFile::exists(target))
        return true;
    if (!QFile::copy(QDir(m_dir).filePath(name), target))
        return false;
    // Copies of read-only installed files must stay replaceable by a download.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    return true;
}

void ShippedFiles::installMissing(const ProgramFolders &folders) const
{
    copyIfMissing(kMemberListFileName, folders.DatabaseDir);
    copyIfMissing(kSmtpTableFileName, folders.ConfigDir);
    copyIfMissing(kBandLimitsFileName, folders.ConfigDir);
}

bool ShippedFiles::installCountryFileIfMissing(const ProgramFolders &folders) const
{
    return copyIfMissing(kCountryFileName, folders.ConfigDir);
}
