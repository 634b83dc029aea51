#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The report e-mail to the contest committee, as the e-mail window shows it
// and the mail sender sends it.
struct ReportMail {
    QString from;           // also Reply-To and Cc
    QString to;
    QString subject;
    QDateTime date;
    QStringList bodyLines;
    QString attachmentPath; // empty or missing file: sent without attachment

    // The message of a station on a given day, with the committee as recipient.
    static ReportMail forStation(const QString &operatorEmail, const QString &operatorCall,
                                 const QString &committee, const QDateTime &now);
};
