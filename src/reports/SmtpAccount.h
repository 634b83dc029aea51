#pragma once

#include "platform/PasswordStore.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class UserDialogs;

// The optional login at the SMTP server. The identifiant is a setting; the
// password is held in memory for one sending, or remembered in the desktop's
// secret store when the operator asks for it and a store answers. It is never
// written anywhere else.
class SmtpAccount : public QObject {
    Q_OBJECT
public:
    SmtpAccount(PasswordStore &store, UserDialogs &dialogs, QObject *parent = nullptr);

    const QString &login() const { return m_login; }
    // The identifiant read from the settings.
    void setLogin(const QString &login) { m_login = login.trimmed(); }

    // Whether the store answers, and remembers a password for `login`; the
    // answer comes on `context`, not at all once it is gone.
    void inquire(const QString &login, QObject *context, std::function<void(PasswordStore::Status)> done);

    // The "Compte SMTP" dialog confirmed. An empty password keeps the one
    // remembered, unless remembering is no longer wanted.
    void change(const QString &login, const QString &password, bool remember);

    // The password for the next sending: the one typed, else the one
    // remembered; an empty text without a login; nothing when none is known.
    void passwordForSending(std::function<void(std::optional<QString>)> done);
    // A typed password serves one sending.
    void forgetTypedPassword() { m_typedPassword.clear(); }

signals:
    void loginChanged(const QString &login);

private:
    PasswordStore &m_store;
    UserDialogs &m_dialogs;
    QString m_login;
    QString m_typedPassword;
};
