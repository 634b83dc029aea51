/*
 * Keeps passwords in a hash and calls back before read or write returns, so a test needs no event
 * loop to get the result. One flag switches both to reporting an unavailable store.
 */
#pragma once

#include "platform/PasswordStore.h"

#include <QHash>

// A secret store in memory that answers at once, or does not answer at all.
class MemoryPasswordStore : public PasswordStore {
public:
    explicit MemoryPasswordStore(bool answers = true) : available(answers) {}

    // Unavailable wins over a stored password.
    void read(const QString &login, QObject *, std::function<void(Status, const QString &)> done) override
    {
        if (!available)
            done(Status::Unavailable, QString());
        else if (passwords.contains(login))
            done(Status::Found, passwords.value(login));
        else
            done(Status::Missing, QString());
    }
    void write(const QString &login, const QString &password, QObject *, std::function<void(bool)> done) override
    {
        // A refused write leaves any earlier password in place.
        if (available)
            passwords.insert(login, password);
        done(available);
    }
    // Works whatever the flag says.
    void remove(const QString &login) override { passwords.remove(login); }

    bool available;
    QHash<QString, QString> passwords;
};
