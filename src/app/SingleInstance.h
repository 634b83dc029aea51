#pragma once

#include <QLockFile>

// Refuses a second copy of the program. The lock lives in the temporary
// folder; a lock left by a copy that crashed is taken over.
class SingleInstance {
public:
    SingleInstance();
    bool isFirst() const { return m_first; }

private:
    QLockFile m_lock;
    bool m_first = false;
};

inline const QString kAlreadyRunning = QStringLiteral("Le programme KALMORINDE ZVK est déjà en fonctionnement");
