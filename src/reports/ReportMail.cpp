/*
 * Builds the message to the committee from the station's address and call, with the local date in
 * subject and body. attachmentPath stays empty for the caller to fill.
 */
#include "ReportMail.h"

#include "model/LogFormatSettings.h"

ReportMail ReportMail::forStation(const QString &operatorEmail, const QString &operatorCall,
                                  const QString &committee, const QDateTime &now)
{
    // The operator's own calendar day; only QSO times are kept in UTC.
    const QString today = LogFormatSettings::dateText(now.toLocalTime().date());
    ReportMail mail;
    mail.from = operatorEmail;
    mail.to = committee;
    // Kept as a full instant, since the Date header needs its time as well.
    mail.date = now;
    mail.subject = QStringLiteral("KALMORINDE ZVK ") + today + QStringLiteral("  ") + operatorCall;
    mail.bodyLines = {QStringLiteral(" Fichiers compte rendu des KALMORINDE ZVK ") + today, today,
                      QStringLiteral("73 de ") + operatorCall};
    return mail;
}
