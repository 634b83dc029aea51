#pragma once

#include "platform/PasswordStore.h"

#include <QDialog>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QTimer;
class SmtpAccount;

// "Compte SMTP": the identifiant and password of the login at the SMTP
// server, and whether the password is remembered. It says where the password
// is kept.
class SmtpAccountDialog : public QDialog {
    Q_OBJECT
public:
    explicit SmtpAccountDialog(SmtpAccount &account, QWidget *parent = nullptr);

    // A line above the fields, e.g. why the dialog came up.
    void setNote(const QString &note);

    void accept() override;

private:
    void inquire();
    void showWhereKept();

    SmtpAccount &m_account;
    QLabel *m_note;
    QLineEdit *m_login;
    QLineEdit *m_password;
    QCheckBox *m_remember;
    QLabel *m_whereKept;
    QTimer *m_typingPause; // the store is asked once the identifiant is typed
    std::optional<PasswordStore::Status> m_store; // nothing while the store is asked
};
