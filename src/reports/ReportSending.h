#pragma once

#include "MailSender.h"
#include "ReportMail.h"

#include <QObject>

class LogEngine;
class ReportCommands;

// The e-mail window's logic: each time the window comes up the Cabrillo
// report is written again and a new message to the committee prepared; the
// operator may change the recipient; sending never blocks the windows.
class ReportSending : public QObject {
    Q_OBJECT
public:
    ReportSending(LogEngine &engine, ReportCommands &reports, QString committeeAddress,
                  QObject *parent = nullptr);

    // False when the committee's address is not valid (the operator is told).
    bool FormActivate();
    void Edit_Ad_DestinataireChange(const QString &text);
    void Button_envoiClick();

    const ReportMail &mail() const { return m_mail; }
    const QString &recipientText() const { return m_recipient; }
    bool recipientInvalid() const { return m_recipientInvalid; }
    bool isSending() const { return m_sender.isSending(); }

signals:
    // The log window's clock stops while the report is prepared and sent.
    void clockPaused(bool paused);
    void changed();
    // Sending ended, well or not: the window closes.
    void done();

private:
    void onSent(const QString &error);

    LogEngine &m_engine;
    ReportCommands &m_reports;
    QString m_committee;
    ReportMail m_mail;
    QString m_recipient;
    bool m_recipientInvalid = false;
    MailSender m_sender;
};
