/*
 * Keeps the SMTP login and hands out its password, from memory if one was typed, otherwise from
 * the password store. change() sets both for the dialog, and passwordForSending() answers through
 * its callback, which runs before the call returns when no store read is needed.
 */
#include "SmtpAccount.h"

#include "platform/UserDialogs.h"

namespace {

const QString kNotRemembered = QStringLiteral(
    "Le mot de passe n'a pas pu être mémorisé dans le trousseau du bureau : il servira pour cet envoi seulement.");

}

SmtpAccount::SmtpAccount(PasswordStore &store, UserDialogs &dialogs, QObject *parent)
    : QObject(parent), m_store(store), m_dialogs(dialogs)
{
}

void SmtpAccount::inquire(const QString &login, QObject *context, std::function<void(PasswordStore::Status)> done)
{
    m_store.read(login.trimmed(), context, [done = std::move(done)](PasswordStore::Status status, const QString &) {
        done(status);
    });
}

void SmtpAccount::change(const QString &login, const QString &password, bool remember)
{
    const QString trimmed = login.trimmed();
    if (trimmed != m_login) {
        m_login = trimmed;
        emit loginChanged(m_login);
    }
    // Kept even when it is also to be remembered, so a failed write to the store still leaves it
    // usable for the next sending.
    m_typedPassword = m_login.isEmpty() ? QString() : password;
    if (m_login.isEmpty())
        return;
    if (!remember) {
        m_store.remove(m_login);
    } else if (!password.isEmpty()) {
        m_store.write(m_login, password, this, [this](bool stored) {
            if (!stored)
                m_dialogs.message(kNotRemembered);
        });
    }
}

void SmtpAccount::passwordForSending(std::function<void(std::optional<QString>)> done)
{
    // After change() with an empty login the typed password is empty too, so the callback gets an
    // empty text, which differs from nullopt, the answer when a login has no known password.
    if (m_login.isEmpty() || !m_typedPassword.isEmpty()) {
        done(m_typedPassword);
        return;
    }
    m_store.read(m_login, this, [done = std::move(done)](PasswordStore::Status status, const QString &password) {
        if (status == PasswordStore::Status::Found && !password.isEmpty())
            done(password);
        else
            done(std::nullopt);
    });
}
