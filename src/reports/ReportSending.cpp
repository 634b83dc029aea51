/*
 * Drives the e-mail window from its opening to the outcome of the sending. FormActivate has the
 * report written and prepares m_mail, later edits change its recipient, and Button_envoiClick
 * obtains a password before handing the mail to m_sender, whose finished signal ends in onSent.
 * The clock is paused around this work, so each path that pauses it must also let it run again,
 * including those that send nothing.
 */
#include "ReportSending.h"

#include "EmailAddress.h"
#include "ReportCommands.h"
#include "SmtpAccount.h"
#include "entry/LogEngine.h"
#include "platform/Clock.h"
#include "platform/UserDialogs.h"

namespace {

const QString kInvalidRecipient = QStringLiteral("    L'adresse du destinataire (le correcteur) ne semble pas valide,");
const QString kInvalidSender = QStringLiteral(
    "Votre adresse n'est pas valide \n\rEnvoyez votre fichier Cabrillo au correcteur avec votre propre gestionnaire d'email");
const QString kSent = QStringLiteral("         Votre compte rendu a été envoyé au correcteur");
const QString kNotSent = QStringLiteral(
    "         L'envoi n'a pas pu se faire           \n\r  Vous pouvez réessayer depuis cette fenêtre,   \n\r"
    "  ou envoyer votre fichier CABRILLO au correcteur avec votre mailer habituel");

}

ReportSending::ReportSending(LogEngine &engine, ReportCommands &reports, SmtpAccount &account,
                             QString committeeAddress, QObject *parent)
    : QObject(parent)
    , m_engine(engine)
    , m_reports(reports)
    , m_account(account)
    , m_committee(std::move(committeeAddress))
{
    connect(&m_sender, &MailSender::finished, this, &ReportSending::onSent);
}

bool ReportSending::FormActivate()
{
    emit clockPaused(true);
    m_recipientInvalid = false;
    m_reports.WriteCabrilloFile();
    const StationData &station = m_engine.station;
    m_mail = ReportMail::forStation(station.OperatorEmail, station.OperatorCall, m_committee,
                                    m_engine.session.parts().clock.utcNow());
    m_recipient = m_committee;
    if (!IsValidEmail(m_recipient)) {
        m_engine.session.dialogs().message(kInvalidRecipient);
        emit clockPaused(false);
        emit changed();
        return false;
    }
    // Set after the report is written, which settles the file name, and after forStation, which
    // replaced the whole message.
    m_mail.attachmentPath = m_reports.CabrilloFileName();
    emit clockPaused(false);
    emit changed();
    return true;
}

void ReportSending::refreshReport()
{
    emit clockPaused(true);
    m_reports.RewriteCabrilloFile();
    // The name carries the year and the call, so it is taken again in case either has changed.
    m_mail.attachmentPath = m_reports.CabrilloFileName();
    emit clockPaused(false);
    emit changed();
}

void ReportSending::windowClosed()
{
    m_account.forgetTypedPassword();
}

void ReportSending::Edit_Ad_DestinataireChange(const QString &text)
{
    // The typed text is kept even when invalid, so recipientText can differ from the address in
    // m_mail.
    m_recipient = text;
    m_recipientInvalid = !IsValidEmail(text);
    if (!m_recipientInvalid)
        m_mail.to = text; // an invalid address leaves the last valid one
    emit changed();
}

void ReportSending::Button_envoiClick()
{
    const StationData &station = m_engine.station;
    // Checked before the clock is paused, so this early return has nothing to undo.
    if (!IsValidEmail(station.OperatorEmail)) {
        m_engine.session.dialogs().message(kInvalidSender);
        return;
    }
    emit clockPaused(true);
    // Set before the request so that it holds whether the answer comes at once or later; isSending
    // thus stays true until the worker takes over.
    m_waitingForPassword = true;
    m_account.passwordForSending([this](std::optional<QString> password) {
        m_waitingForPassword = false;
        if (!password) {
            // Without a password m_sender is never started and onSent will not run, so the clock
            // has to be released here.
            emit clockPaused(false);
            emit passwordNeeded();
            return;
        }
        // Read again when the answer comes, so settings changed meanwhile are the ones used.
        const StationData &station = m_engine.station;
        // A typed password stays for another try from this window.
        m_sender.send(m_mail, {station.SmtpServer, station.SmtpPort, station.SmtpSecurityMode, m_account.login(),
                               *password});
    });
}

void ReportSending::onSent(const QString &error)
{
    UserDialogs &dialogs = m_engine.session.dialogs();
    // Released before the boxes below, so the clock does not wait for the operator to close them.
    emit clockPaused(false);
    if (error.isEmpty()) {
        m_account.forgetTypedPassword();
        // The window goes first: nothing may come back to it behind the box.
        emit done();
        dialogs.message(kSent);
        return;
    }
    // The typed password is kept on this path for the next try. The precise reason is shown first,
    // then the general advice.
    emit failed();
    dialogs.error(error);
    dialogs.message(kNotSent);
}
