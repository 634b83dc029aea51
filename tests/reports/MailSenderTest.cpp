#include "reports/MailSender.h"
#include "reports/ReportMail.h"

#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A real SMTP server on loopback (Debian's aiosmtpd), storing each message
// it receives as a file of a maildir.
class SmtpServer {
public:
    SmtpServer()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        port = probe.serverPort();
        probe.close();
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-m"), QStringLiteral("aiosmtpd"), QStringLiteral("-n"),
                         QStringLiteral("-l"), QStringLiteral("127.0.0.1:%1").arg(port), QStringLiteral("-c"),
                         QStringLiteral("aiosmtpd.handlers.Mailbox"), mailbox()});
        // Ready once it accepts connections.
        for (int attempt = 0; attempt < 100 && !ready(); ++attempt)
            QTest::qWait(50);
    }
    ~SmtpServer()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    bool ready()
    {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        return socket.waitForConnected(100);
    }

    QByteArray onlyMessage() const
    {
        const QDir fresh(mailbox() + QStringLiteral("/new"));
        const QStringList stored = fresh.entryList(QDir::Files);
        return stored.size() == 1 ? TestFiles::read(fresh.filePath(stored.first())) : QByteArray();
    }

    quint16 port = 0;

private:
    // The server makes the maildir itself, but only when it does not exist yet.
    QString mailbox() const { return m_maildir.filePath(QStringLiteral("mail")); }

    QTemporaryDir m_maildir;
    QProcess m_process;
};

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
