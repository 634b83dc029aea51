#include "SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace {

const QString kLockName = QStringLiteral("KALMORINDE_ZVK.exe.lock");

// The folder exists, or can be made, and is ours to write in.
bool usable(const QString &folder)
{
    return !folder.isEmpty() && QDir().mkpath(folder);
}

QString userName()
{
    const QString name = qEnvironmentVariable("USER", qEnvironmentVariable("USERNAME"));
    return name.isEmpty() ? QStringLiteral("user") : name;
}

}

SingleInstance::SingleInstance(const QString &lockPath) : m_lock(lockPath)
{
    // QLockFile checks whether the process that holds the lock still exists.
    m_lock.setStaleLockTime(0);
    m_first = m_lock.tryLock(0);
}

QString SingleInstance::userLockPath()
{
    for (const auto location : {QStandardPaths::RuntimeLocation, QStandardPaths::AppLocalDataLocation}) {
        const QString folder = QStandardPaths::writableLocation(location);
        if (usable(folder))
            return QDir(folder).filePath(kLockName);
    }
    return QDir::temp().filePath(userName() + u'-' + kLockName);
}
