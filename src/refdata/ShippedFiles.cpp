#include "ShippedFiles.h"

#include "files/ProgramFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

bool ShippedFiles::copyIfMissing(const QString &name, const QString &targetDir) const
{
    const QString target = QDir(targetDir).filePath(name);
    if (QFile::exists(target))
        return true;
    const QString source = QDir(m_dir).filePath(name);
    if (!QFile::copy(source, target))
        return false;
    // Copies of read-only installed files must stay replaceable by a download.
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    // The station window shows the member list's date: that of the list, not
    // of the day it was copied.
    QFile copy(target);
    if (copy.open(QIODevice::Append))
        copy.setFileTime(QFileInfo(source).lastModified(), QFileDevice::FileModificationTime);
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
