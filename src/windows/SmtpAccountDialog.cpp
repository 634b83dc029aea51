/*
 * Collects a login and password, and tells the user what will become of the password. Each change
 * of login discards the last answer about the password store and leads to a new question through
 * inquire(). Answers and ticks of the box all end in showWhereKept(), which derives the box's
 * state and the explanatory text from m_store, the login and the tick. The account object is
 * changed only when the dialog is accepted.
 */
#include "SmtpAccountDialog.h"

#include "reports/SmtpAccount.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

const QString kNoLogin = QStringLiteral("Sans identifiant, le message part sans connexion à un compte.");
const QString kAsking = QStringLiteral("Recherche du trousseau de mots de passe du bureau...");
const QString kNoStore = QStringLiteral(
    "Aucun trousseau de mots de passe ne répond : le mot de passe servira pour cet envoi seulement.");
const QString kRemembered = QStringLiteral(
    "Un mot de passe est mémorisé pour cet identifiant : laissez le champ vide pour le garder.");
const QString kWillRemember = QStringLiteral("Le mot de passe sera gardé dans le trousseau du bureau.");
const QString kThisSendingOnly = QStringLiteral("Le mot de passe servira pour cet envoi seulement.");

}

SmtpAccountDialog::SmtpAccountDialog(SmtpAccount &account, QWidget *parent) : QDialog(parent), m_account(account)
{
    setObjectName(QStringLiteral("Form_compte_smtp"));
    setWindowTitle(QStringLiteral("Compte SMTP"));
    m_note = new QLabel;
    m_note->setObjectName(QStringLiteral("Label_note"));
    m_note->setWordWrap(true);
    m_note->hide();
    m_login = new QLineEdit(account.login());
    m_login->setObjectName(QStringLiteral("Edit_identifiant"));
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("Edit_mot_de_passe"));
    m_password->setEchoMode(QLineEdit::Password);
    m_remember = new QCheckBox(QStringLiteral("Mémoriser le mot de passe"));
    m_remember->setObjectName(QStringLiteral("CheckBox_memoriser"));
    m_whereKept = new QLabel;
    m_whereKept->setObjectName(QStringLiteral("Label_conservation"));
    m_whereKept->setWordWrap(true);
    m_whereKept->setMinimumWidth(360);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &SmtpAccountDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &SmtpAccountDialog::reject);

    auto *fields = new QFormLayout;
    fields->addRow(QStringLiteral("Identifiant"), m_login);
    fields->addRow(QStringLiteral("Mot de passe"), m_password);
    fields->addRow(QString(), m_remember);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_note);
    layout->addLayout(fields);
    layout->addWidget(m_whereKept);
    layout->addWidget(buttons);

    m_typingPause = new QTimer(this);
    // Each keystroke restarts this single-shot timer, so the store is asked after half a second
    // without typing, not once per letter.
    m_typingPause->setSingleShot(true);
    m_typingPause->setInterval(500);
    connect(m_typingPause, &QTimer::timeout, this, &SmtpAccountDialog::inquire);
    // Leaving the field or pressing Enter asks at once, without waiting for the pause to run out.
    connect(m_login, &QLineEdit::editingFinished, this, &SmtpAccountDialog::inquire);
    connect(m_login, &QLineEdit::textEdited, this, [this] {
        m_store.reset(); // what the store said was about the identifiant before
        showWhereKept();
        m_typingPause->start();
    });
    connect(m_remember, &QCheckBox::toggled, this, &SmtpAccountDialog::showWhereKept);
    // The login already in the account is looked up as soon as the dialog is built.
    inquire();
}

void SmtpAccountDialog::setNote(const QString &note)
{
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

void SmtpAccountDialog::inquire()
{
    // A question asked early, on leaving the field, must not be repeated by the timer still
    // running.
    m_typingPause->stop();
    // A login of blanks only counts as none: the store is not asked.
    if (m_login->text().trimmed().isEmpty()) {
        showWhereKept();
        return;
    }
    // Emptying the answer first makes the text say that the search is under way.
    m_store.reset();
    showWhereKept();
    m_account.inquire(m_login->text(), this, [this](PasswordStore::Status status) {
        m_store = status;
        m_remember->setChecked(status == PasswordStore::Status::Found);
        // Needed even after setChecked, which emits toggled only when the tick really changes.
        showWhereKept();
    });
}

void SmtpAccountDialog::showWhereKept()
{
    // An empty optional never equals a status, so this is false while the answer is awaited; the
    // box is then disabled by the test on m_store.
    const bool noStore = m_store == PasswordStore::Status::Unavailable;
    m_remember->setEnabled(m_store && !noStore);
    // Clearing the tick calls this method again through toggled. The inner call finds the box
    // already clear, so it goes no deeper.
    if (noStore)
        m_remember->setChecked(false);
    m_password->setPlaceholderText(m_store == PasswordStore::Status::Found ? QStringLiteral("(mémorisé)") : QString());
    // The order matters: a missing login outranks the store's state, and *m_store is read only
    // once an answer is known to exist.
    if (m_login->text().trimmed().isEmpty())
        m_whereKept->setText(kNoLogin);
    else if (!m_store)
        m_whereKept->setText(kAsking);
    else if (noStore)
        m_whereKept->setText(kNoStore);
    else if (!m_remember->isChecked())
        m_whereKept->setText(kThisSendingOnly);
    else
        m_whereKept->setText(*m_store == PasswordStore::Status::Found ? kRemembered : kWillRemember);
}

void SmtpAccountDialog::accept()
{
    // The password is passed on as typed, so an empty field reaches the account as an empty text.
    m_account.change(m_login->text(), m_password->text(), m_remember->isChecked());
    // The typed password does not stay in the field once the account has received it.
    m_password->clear();
    QDialog::accept();
}
