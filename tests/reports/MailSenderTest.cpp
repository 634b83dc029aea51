/*
 * Sends one report mail through MailSender to SMTP servers run on the loopback, then checks what
 * the server stored and which sentence came back. Both send() helpers turn the asynchronous
 * sending into a returned string that is empty on success, so a test compares a single value. The
 * mail, attachment, certificate and sender belong to the fixture and are shared by the sendings of
 * one test: options set on the sender stay in force until setOptions() is called again.
 */
#include "reports/MailSender.h"
#include "reports/ReportMail.h"

#include "support/SmtpTestServer.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Mode = SmtpTestServer::Options::Mode;

const QString kLogin = QStringLiteral("f6qqq");
// The failure cases look for this text in the sentence shown to the operator, so it has to be
// something that no message would contain by chance.
const QString kPassword = QStringLiteral("Tr3s-S3cret!");

class MailSenderTest : public testing::Test {
protected:
    MailSenderTest()
    {
        // The mail holds a path, not the content, so the file must be on disk before the first
        // sending. Here dir and mail are already built, since members are constructed before this
        // body runs.
        mail.attachmentPath = dir.filePath(QStringLiteral("KALMORINDE_ZVK_2026_F6QQQ.CBR"));
        TestFiles::write(mail.attachmentPath, cabrillo);
    }

    // The sender's outcome: empty on success, else the operator's message.
    QString send(const SmtpConnection &connection)
    {
        // The wait counts a signal that arrives after it starts, so the sender has to answer from
        // the event loop, even for a port it rejects outright. A signal emitted inside send()
        // would be recorded, yet the wait would run its 30 seconds and fail.
        QSignalSpy finished(&sender, &MailSender::finished);
        sender.send(mail, connection);
        EXPECT_TRUE(finished.wait(30000));
        // A timeout gets a text of its own because an empty string would read as a successful
        // sending.
        return finished.isEmpty() ? QStringLiteral("no answer") : finished.first().first().toString();
    }
    QString send(quint16 port, SmtpSecurity security = SmtpSecurity::Automatic, const QString &password = kPassword)
    {
        return send({QStringLiteral("127.0.0.1"), QString::number(port), security, kLogin, password});
    }

    SmtpTestServer::Options secured(Mode mode) const
    {
        SmtpTestServer::Options options;
        options.mode = mode;
        options.certificate = certificate.certificate;
        options.key = certificate.key;
        options.login = kLogin;
        options.password = kPassword;
        return options;
    }

    void trustTheTestCertificate()
    {
        MailSender::Options options;
        // The certificate the test server presents is given as the CA file. Without this call the
        // TLS handshake is refused, which the "certificate not trusted" case relies on.
        options.caFile = certificate.certificate;
        sender.setOptions(options);
    }

    // The report as the committee must receive it.
    void expectWhole(const QByteArray &stored) const
    {
        for (const char *header : {"From: <f6qqq@example.org>", "Reply-To: <f6qqq@example.org>",
                                   "To: <correcteur@zvk.example>", "Cc: <f6qqq@example.org>",
                                   "Subject: KALMORINDE ZVK 15/03/2026  F6QQQ", "Date: Sun, 15 Mar 2026 09:30:00 +0000"})
            EXPECT_TRUE(stored.contains(header)) << header << "\n" << stored.toStdString();
        EXPECT_TRUE(stored.contains(" Fichiers compte rendu des KALMORINDE ZVK 15/03/2026"));
        EXPECT_TRUE(stored.contains("73 de F6QQQ"));
        EXPECT_TRUE(stored.contains("filename=\"KALMORINDE_ZVK_2026_F6QQQ.CBR\""));
        // 60 base64 characters carry the first 45 bytes of the file. The 64 bytes encode to 88
        // characters, more than the 76 a MIME line may hold, so a search for the full text would
        // stumble on a line break.
        EXPECT_TRUE(stored.contains(cabrillo.toBase64().left(60))) << "attachment not found whole";
    }

    // QCoreApplication keeps a reference to argc, so argc must be a member declared before app.
    // The application in turn comes before the sender, which needs its event loop.
    int argc = 0;
    QCoreApplication app{argc, nullptr};
    QTemporaryDir dir;
    TestCertificate certificate;
    MailSender sender;
    // The accents are single bytes, E9 for é, so the content is not valid UTF-8 and has to be
    // handled as bytes rather than text.
    const QByteArray cabrillo = "START-OF-LOG: 3.0\r\nCALLSIGN: F6QQQ\r\nCATEGORY: \xE9t\xE9\r\nEND-OF-LOG:\r\n";
    ReportMail mail = ReportMail::forStation(QStringLiteral("f6qqq@example.org"), QStringLiteral("F6QQQ"),
                                             QStringLiteral("correcteur@zvk.example"),
                                             QDateTime(QDate(2026, 3, 15), QTime(9, 30), Qt::UTC));
};

TEST_F(MailSenderTest, AnOpenPlainServerGetsTheReportWhole)
{
    SmtpTestServer server;
    ASSERT_TRUE(server.ready());
    // With an empty login there is no password to protect, so Automatic accepts a server without
    // TLS. The last test shows the same choice being refused once a login is given.
    EXPECT_EQ(send({QStringLiteral("127.0.0.1"), QString::number(server.port), SmtpSecurity::Automatic, {}, {}}), QString());
    expectWhole(server.onlyMessage());
}

TEST_F(MailSenderTest, LogsInOverTlsAndDeliversTheReportWhole)
{
    trustTheTestCertificate();
    for (const Mode mode : {Mode::StartTls, Mode::Tls}) {
        // A new server for each mode keeps onlyMessage() down to the one mail of this pass.
        SmtpTestServer server(secured(mode));
        ASSERT_TRUE(server.ready());
        // STARTTLS found by itself; TLS from the first byte as the table says for a port other than 465.
        const SmtpSecurity security = mode == Mode::Tls ? SmtpSecurity::Tls : SmtpSecurity::Automatic;
        EXPECT_EQ(send(server.port, security), QString()) << int(mode);
        expectWhole(server.onlyMessage());
    }
}

TEST_F(MailSenderTest, RefusedOrUnsafeSendingsSayWhyAndSendNothing)
{
    struct Case {
        const char *what;
        bool trusted;
        SmtpSecurity security;
        QString password;
        QString login;
        const char *sentence;
    };
    const Case cases[] = {
        {"wrong password", true, SmtpSecurity::Automatic, QStringLiteral("faux"), kLogin,
         "a refusé l'identifiant ou le mot de passe"},
        {"certificate not trusted", false, SmtpSecurity::Automatic, kPassword, kLogin,
         "Le certificat du serveur SMTP « 127.0.0.1 » n'est pas reconnu comme sûr"},
        {"no login where one is required", true, SmtpSecurity::Automatic, QString(), QString(),
         "exige une identification"},
        {"TLS required by the server", true, SmtpSecurity::None, QString(), QString(),
         "exige une connexion chiffrée"},
        {"TLS expected from the first byte", true, SmtpSecurity::Tls, kPassword, kLogin,
         "La connexion chiffrée avec le serveur SMTP « 127.0.0.1 » n'a pas pu s'établir"},
    };
    // One STARTTLS server that requires a login serves the five cases, so the count of 0 at the
    // end covers them together.
    SmtpTestServer server(secured(Mode::StartTls));
    ASSERT_TRUE(server.ready());
    for (const Case &c : cases) {
        // Options start afresh for each case; otherwise the CA file of the first case would still
        // be trusted in the second.
        MailSender::Options options;
        if (c.trusted)
            options.caFile = certificate.certificate;
        sender.setOptions(options);
        const QString error =
            send({QStringLiteral("127.0.0.1"), QString::number(server.port), c.security, c.login, c.password});
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.sentence))) << c.what << ": " << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("\nDétail technique : "))) << c.what;
        EXPECT_FALSE(error.contains(kPassword)) << c.what;
    }
    EXPECT_EQ(server.messageCount(), 0);
}

TEST_F(MailSenderTest, ConnectionFailuresAreToldInFrench)
{
    SmtpTestServer::Options refusing;
    refusing.refused = QStringLiteral("correcteur@zvk.example");
    SmtpTestServer server(refusing);
    ASSERT_TRUE(server.ready());
    QTcpServer silent; // accepts, never greets
    silent.listen(QHostAddress::LocalHost);
    MailSender::Options quick;
    // Two seconds let the silent server's case end by the sender's own timeout, well inside the 30
    // seconds that send() waits.
    quick.timeoutSeconds = 2;
    sender.setOptions(quick);

    const struct {
        QString port;
        QString login;
        const char *sentence;
    } cases[] = {
        {QString::number(closedLoopbackPort()), QString(), "refuse la connexion sur le port"},
        {QString::number(silent.serverPort()), QString(), "ne répond pas : le délai d'attente est dépassé"},
        {QString::number(server.port), QString(), "a refusé l'adresse d'un destinataire"},
        // This server has no TLS: a password is not sent in clear.
        {QString::number(server.port), kLogin, "ne propose pas de connexion chiffrée"},
        {QStringLiteral("25a"), QString(), "« 25a » n'est pas un numéro de port valide"},
    };
    for (const auto &c : cases) {
        const QString error =
            send({QStringLiteral("127.0.0.1"), c.port, SmtpSecurity::Automatic, c.login, kPassword});
        // The password is passed in each case, but an empty login makes the sending anonymous.
        // That is how the third case gets past the missing TLS and as far as the recipient, while
        // the fourth, same server with a login, stops earlier.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.sentence))) << error.toStdString();
    }
    EXPECT_EQ(server.messageCount(), 0);
}

}
