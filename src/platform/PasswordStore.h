#pragma once

#include <QObject>
#include <QString>

#include <functional>

// The desktop's secret store, where a password may be remembered between
// runs. Each answer comes later, on the thread of `context`, and not at all
// once `context` is gone.
class PasswordStore {
public:
    enum class Status {
        Found,
        Missing,     // the store answered: nothing for this login
        Unavailable, // no store answers, or it refused us
    };

    virtual ~PasswordStore() = default;

    virtual void read(const QString &login, QObject *context,
                      std::function<void(Status status, const QString &password)> done) = 0;
    virtual void write(const QString &login, const QString &password, QObject *context,
                       std::function<void(bool stored)> done) = 0;
    virtual void remove(const QString &login) = 0;
};
