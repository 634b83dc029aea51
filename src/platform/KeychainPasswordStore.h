#pragma once

#include "PasswordStore.h"

// PasswordStore on QtKeychain: the Secret Service or KWallet on Linux, the
// Credential Manager on Windows, the Keychain on macOS. It never falls back
// to a file of its own.
class KeychainPasswordStore : public PasswordStore {
public:
    static inline const QString kService = QStringLiteral("Kalmorinde ZVK-HF SMTP");

    void read(const QString &login, QObject *context,
              std::function<void(Status status, const QString &password)> done) override;
    void write(const QString &login, const QString &password, QObject *context,
               std::function<void(bool stored)> done) override;
    void remove(const QString &login) override;
};
