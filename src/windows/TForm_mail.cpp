/*
 * Shows the report e-mail held by a shared ReportSending and passes the operator's actions back to
 * it; showMail() copies the mail into the fields at each changed signal. Opening the window or
 * coming back to it leads from present() or a focus change through onActiveWindowChanged() to a
 * queued FormActivate(), steered by m_opening, m_stale and m_activating. A send disables the
 * button and sets the wait cursor, and both stay so until the sending has ended.
 */
#include "TForm_mail.h"

#include "SmtpAccountDialog.h"
#include "reports/ReportSending.h"
#include "reports/SmtpAccount.h"

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWindow>

namespace {

QLabel *panel(const QString &name)
{
    auto *label = new QLabel(QStringLiteral("--"));
    label->setObjectName(name);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Sunken);
    label->setStyleSheet(QStringLiteral("background: white; padding: 2px;"));
    return label;
}

}

TForm_mail::TForm_mail(ReportSending &sending, QWidget *parent) : QWidget(parent), m_sending(sending)
{
    setObjectName(QStringLiteral("Form_mail"));
    setWindowTitle(QStringLiteral("ENVOI CR"));
    // A QWidget subclass paints its style sheet background only with this attribute. The
    // #Form_mail selector matches the object name, so the rule does not reach the fields.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#Form_mail { background: rgb(255, 251, 240); }"));
    resize(620, 440);

    m_from = panel(QStringLiteral("Panel_DE"));
    m_to = new QLineEdit;
    m_to->setObjectName(QStringLiteral("Edit_Ad_Destinataire"));
    m_to->setToolTip(QStringLiteral("Champ modifiable"));
    // textEdited comes from typing alone, not from setText(), so showMail() can fill the field
    // without the address being reported back as an edit.
    connect(m_to, &QLineEdit::textEdited, &m_sending, &ReportSending::Edit_Ad_DestinataireChange);
    m_toError = new QLabel(QStringLiteral("Adresse non valide"));
    m_toError->setObjectName(QStringLiteral("Label_erreur"));
    m_toError->setStyleSheet(QStringLiteral("color: red;"));
    m_toError->hide();
    m_cc = panel(QStringLiteral("Panel_CC"));
    m_subject = panel(QStringLiteral("Panel_objet"));
    m_attachment = panel(QStringLiteral("Panel_PJ"));
    auto *view = new QToolButton;
    view->setObjectName(QStringLiteral("Image1"));
    view->setText(QStringLiteral("Voir"));
    view->setToolTip(QStringLiteral("Voir la pièce jointe"));
    connect(view, &QToolButton::clicked, this, [this] {
        QDesktopServices::openUrl(QUrl::fromLocalFile(m_sending.mail().attachmentPath));
    });
    m_memo = new QPlainTextEdit;
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_send = new QPushButton(QStringLiteral("Envoi de l'email"));
    m_send->setObjectName(QStringLiteral("Button_envoi"));
    connect(m_send, &QPushButton::clicked, this, [this] {
        m_send->setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_sending.Button_envoiClick();
        // With no sending under way after the call, the cursor and the button are given back here.
        // Otherwise that is left to the done, failed and passwordNeeded handlers below.
        if (!m_sending.isSending()) {
            QApplication::restoreOverrideCursor();
            m_send->setEnabled(true);
        }
    });
    auto *account = new QPushButton(QStringLiteral("Compte SMTP"));
    account->setObjectName(QStringLiteral("Button_compte"));
    account->setToolTip(QStringLiteral("Identifiant et mot de passe, quand le serveur les demande"));
    connect(account, &QPushButton::clicked, this, [this] { openAccountDialog(); });
    auto *cancel = new QPushButton(QStringLiteral("Annuler"));
    cancel->setObjectName(QStringLiteral("BitBtn_annuler"));
    connect(cancel, &QPushButton::clicked, this, [this] {
        close();
        emit cancelled();
    });

    auto *grid = new QGridLayout(this);
    int row = 0;
    // row is captured by reference, so each call fills the next line and the message carries on
    // from the same counter: the five calls leave it at 5.
    const auto add = [grid, &row](const QString &caption, QWidget *field, QWidget *extra = nullptr) {
        grid->addWidget(new QLabel(caption), row, 0);
        grid->addWidget(field, row, 1);
        if (extra)
            grid->addWidget(extra, row, 2);
        ++row;
    };
    add(QStringLiteral("De"), m_from);
    add(QStringLiteral("A"), m_to, m_toError);
    add(QStringLiteral("CC"), m_cc);
    add(QStringLiteral("Objet"), m_subject);
    add(QStringLiteral("Pièce jointe"), m_attachment, view);
    grid->addWidget(new QLabel(QStringLiteral("Message")), row, 0, Qt::AlignTop);
    grid->addWidget(m_memo, row++, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(account);
    buttons->addStretch(1);
    buttons->addWidget(m_send);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, row, 0, 1, 3);

    connect(qApp, &QGuiApplication::focusWindowChanged, this, &TForm_mail::onActiveWindowChanged);
    connect(&m_sending, &ReportSending::changed, this, &TForm_mail::showMail);
    connect(&m_sending, &ReportSending::done, this, [this] {
        QApplication::restoreOverrideCursor();
        m_send->setEnabled(true);
        close();
    });
    connect(&m_sending, &ReportSending::failed, this, [this] {
        QApplication::restoreOverrideCursor();
        m_send->setEnabled(true);
    });
    // The button has to be enabled before the dialog opens, because accepting the dialog clicks
    // m_send and a disabled button ignores click().
    connect(&m_sending, &ReportSending::passwordNeeded, this, [this] {
        QApplication::restoreOverrideCursor();
        m_send->setEnabled(true);
        openAccountDialog(QStringLiteral("Le mot de passe du compte SMTP « %1 » est nécessaire pour l'envoi.")
                              .arg(m_sending.account().login()));
    });
}

void TForm_mail::openAccountDialog(const QString &note)
{
    auto *dialog = new SmtpAccountDialog(m_sending.account(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setNote(note);
    // From the "Compte SMTP" button the note is empty, and accepting the dialog then sends
    // nothing. Queued, the click runs after the dialog's own accept has finished.
    if (!note.isEmpty())
        connect(dialog, &QDialog::accepted, m_send, &QPushButton::click, Qt::QueuedConnection);
    dialog->open();
}

void TForm_mail::present()
{
    // A window already on view is just brought forward with its flags unchanged; a hidden one is
    // marked for a full first activation.
    if (!isVisible())
        m_opening = m_stale = true;
    show();
    raise();
    activateWindow();
}

void TForm_mail::onActiveWindowChanged(QWindow *active)
{
    // Another program, and the dialogs of an activation (the power question,
    // its messages), are not where QSOs are logged: going there and back
    // leaves the report as it is, and a dialog's closing cannot start the
    // activation that opened it once more.
    if (!active || active->modality() != Qt::NonModal || m_activating)
        return;
    // Another window of the program only marks the report stale; the work waits until the focus
    // returns to this one.
    if (active != windowHandle()) {
        m_stale = true;
        return;
    }
    // While the message is on its way its attachment is not rewritten.
    if (!m_stale || m_sending.isSending())
        return;
    // Set before the timer, so further focus changes are ignored until FormActivate() clears it.
    m_activating = true;
    // Outside the event handler, as the activation may open message boxes.
    QTimer::singleShot(0, this, &TForm_mail::FormActivate);
}

void TForm_mail::FormActivate()
{
    // If the window was closed before the timer fired, the work is skipped and m_opening and
    // m_stale stay set.
    if (isVisible()) {
        // The power is asked once per opening; coming back only brings the
        // report up to date.
        m_opening ? void(m_sending.FormActivate()) : m_sending.refreshReport();
        m_opening = m_stale = false;
    }
    m_activating = false;
}

void TForm_mail::closeEvent(QCloseEvent *event)
{
    m_sending.windowClosed();
    QWidget::closeEvent(event);
}

void TForm_mail::showMail()
{
    const ReportMail &mail = m_sending.mail();
    m_from->setText(mail.from);
    // setText() moves the cursor to the end, so an unchanged address is left alone while the
    // operator types in it.
    if (m_to->text() != m_sending.recipientText())
        m_to->setText(m_sending.recipientText());
    m_toError->setVisible(m_sending.recipientInvalid());
    m_cc->setText(mail.from);
    m_subject->setText(mail.subject);
    // Only the file name is shown, behind eight spaces, while the mail keeps the full path.
    m_attachment->setText(QString(8, u' ') + QFileInfo(mail.attachmentPath).fileName());
    m_memo->setPlainText(mail.bodyLines.join(u'\n'));
}
