#pragma once

#include <QLockFile>
#include <QString>

// Refuses a second copy of the program started by the same user. The lock
// lives in the user's own runtime folder, so another user of the machine
// runs a copy of his own; a lock left by a copy that crashed is taken over.
class SingleInstance {
public:
    SingleInstance() : SingleInstance(userLockPath()) {}
    explicit SingleInstance(const QString &lockPath);
    bool isFirst() const { return m_first; }

    // The user's runtime folder; without one (no session of his own), his
    // data folder; without that either, the temporary folder under a name
    // that carries the user's.
    static QString userLockPath();

private:
    QLockFile m_lock;
    bool m_first = false;
};

inline const QString kAlreadyRunning = QStringLiteral("Le programme KALMORINDE ZVK est déjà en fonctionnement");
