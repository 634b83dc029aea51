#pragma once

#include "MailSender.h"
#include "ReportMail.h"

#include <QObject>

class LogEngine;
class ReportCommands;
class SmtpAccount;

// The e-mail window's logic: each time the window comes up the Cabrillo
// report is written again and a new message to the committee prepared; the
// operator may change the recipient; sending never blocks the windows.
class ReportSending : public QObject {
    Q_OBJECT
public:
    ReportSending(LogEngine &engine, ReportCommands &reports, SmtpAccount &account, QString committeeAddress,
                  QObject *parent = nullptr);

    // The window opened: the power class is asked, the report written and a
    // new message made. False when the committee's address is not valid
    // (the operator is told).
    bool FormActivate();
    // The operator came back to the open window: the report is written
    // again, silently, for the QSOs logged meanwhile; the message stays.
    void refreshReport();
    // The window closed: a password typed for it is forgotten.
    void windowClosed();
    void Edit_Ad_DestinataireChange(const QString &text);
    void Button_envoiClick();

    const ReportMail &mail() const { return m_mail; }
    const QString &recipientText() const { return m_recipient; }
    bool recipientInvalid() const { return m_recipientInvalid; }
    bool isSending() const { return m_waitingForPassword || m_sender.isSending(); }
    SmtpAccount &account() { return m_account; }
    void setMailOptions(const MailSender::Options &options) { m_sender.setOptions(options); }

signals:
    // The log window's clock stops while the report is prepared and sent.
    void clockPaused(bool paused);
    void changed();
    // The report went out: the window closes.
    void done();
    // It did not: the window stays open for another try.
    void failed();
    // The server wants a login whose password is not known: nothing was sent,
    // the window stays open for the operator to give it.
    void passwordNeeded();

private:
    void onSent(const QString &error);

    LogEngine &m_engine;
    ReportCommands &m_reports;
    SmtpAccount &m_account;
    QString m_committee;
    ReportMail m_mail;
    QString m_recipient;
    bool m_recipientInvalid = false;
    bool m_waitingForPassword = false;
    MailSender m_sender;
};
