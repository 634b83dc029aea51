#include "reports/MailSender.h"
#include "reports/ReportMail.h"

#include "support/SmtpServer.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class MailSenderTest : public testing::Test {
protected:
    QString send(const QString &port)
    {
        QSignalSpy finished(&sender, &MailSender::finished);
        sender.send(mail, QStringLiteral("127.0.0.1"), port);
        EXPECT_TRUE(finished.wait(30000));
        return finished.isEmpty() ? QStringLiteral("no answer") : finished.first().first().toString();
    }

    int argc = 0;
    QCoreApplication app{argc, nullptr};
    QTemporaryDir dir;
    MailSender sender;
    ReportMail mail = ReportMail::forStation(QStringLiteral("f6qqq@example.org"), QStringLiteral("F6QQQ"),
                                             QStringLiteral("correcteur@zvk.example"),
                                             QDateTime(QDate(2026, 3, 15), QTime(9, 30), Qt::UTC));
};

TEST_F(MailSenderTest, SendsTheReportWithItsAttachment)
{
    SmtpServer server;
    ASSERT_TRUE(server.ready());
    const QByteArray cabrillo = "START-OF-LOG: 3.0\r\nCALLSIGN: F6QQQ\r\nCATEGORY: \xE9t\xE9\r\nEND-OF-LOG:\r\n";
    mail.attachmentPath = dir.filePath(QStringLiteral("KALMORINDE_ZVK_2026_F6QQQ.CBR"));
    TestFiles::write(mail.attachmentPath, cabrillo);

    EXPECT_EQ(send(QString::number(server.port)), QString());

    const QByteArray stored = server.onlyMessage();
    for (const char *header : {"From: <f6qqq@example.org>", "Reply-To: <f6qqq@example.org>",
                               "To: <correcteur@zvk.example>", "Cc: <f6qqq@example.org>",
                               "Subject: KALMORINDE ZVK 15/03/2026  F6QQQ", "Date: Sun, 15 Mar 2026 09:30:00 +0000"})
        EXPECT_TRUE(stored.contains(header)) << header << "\n" << stored.toStdString();
    EXPECT_TRUE(stored.contains(" Fichiers compte rendu des KALMORINDE ZVK 15/03/2026"));
    EXPECT_TRUE(stored.contains("73 de F6QQQ"));
    EXPECT_TRUE(stored.contains("filename=\"KALMORINDE_ZVK_2026_F6QQQ.CBR\""));
    EXPECT_TRUE(stored.contains(cabrillo.toBase64().left(60))) << "attachment not found whole";
}

TEST_F(MailSenderTest, ReportsWhyItCouldNotSend)
{
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    const quint16 nobody = closed.serverPort();
    closed.close();
    EXPECT_FALSE(send(QString::number(nobody)).isEmpty());
    EXPECT_TRUE(send(QStringLiteral("25a")).contains(QStringLiteral("n'est pas un numéro de port valide")));
}

}
