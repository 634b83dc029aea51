#include "SingleInstance.h"

#include <QDir>

SingleInstance::SingleInstance() : m_lock(QDir::temp().filePath(QStringLiteral("KALMORINDE_ZVK.exe.lock")))
{
    // QLockFile checks whether the process that holds the lock still exists.
    m_lock.setStaleLockTime(0);
    m_first = m_lock.tryLock(0);
}
