/*
 * Runs a Python SMTP server as a child process for as long as an object lives, and makes a
 * short-lived certificate with the openssl command for the TLS modes. The constructor picks a
 * port, turns the options into command-line arguments, starts the process and polls until it
 * accepts a connection. The message readers then look in the "new" folder of the maildir the
 * server was told to write to.
 */
#include "SmtpTestServer.h"

#include "TestFiles.h"

#include <QDir>
#include <QProcessEnvironment>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

// Listening without a port number lets the system choose a free one; the probe stops listening
// when it goes out of scope on return.
quint16 closedLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

SmtpTestServer::SmtpTestServer() : SmtpTestServer(Options())
{
}

SmtpTestServer::SmtpTestServer(const Options &options)
{
    port = closedLoopbackPort();
    QStringList arguments = {QStringLiteral(ZVK_TEST_SUPPORT_DIR "/smtp_server.py"),
                             QStringLiteral("--port"), QString::number(port), QStringLiteral("--mailbox"), mailbox()};
    if (options.mode != Options::Mode::Plain) {
        arguments << QStringLiteral("--mode")
                  << (options.mode == Options::Mode::Tls ? QStringLiteral("tls") : QStringLiteral("starttls"))
                  << QStringLiteral("--cert") << options.certificate << QStringLiteral("--key") << options.key;
    }
    if (!options.refused.isEmpty())
        arguments << QStringLiteral("--refuse") << options.refused;
    // Starts from this process's environment, so that the server keeps PATH and the like when the
    // password is added.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!options.login.isEmpty()) {
        arguments << QStringLiteral("--login") << options.login;
        environment.insert(QStringLiteral("SMTP_TEST_PASSWORD"), options.password);
    }
    m_process.setProcessEnvironment(environment);
    m_process.start(QStringLiteral("/usr/bin/python3"), arguments);
    // Ready once it accepts connections.
    for (int attempt = 0; attempt < 200 && !ready(); ++attempt)
        QThread::msleep(50);
}

SmtpTestServer::~SmtpTestServer()
{
    // Waits for the end so that the server is gone before m_dir, destroyed after m_process,
    // removes the maildir.
    m_process.kill();
    m_process.waitForFinished();
}

bool SmtpTestServer::ready() const
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(100);
}

int SmtpTestServer::messageCount() const
{
    // A folder that does not exist lists as empty, so the count is 0 before the first message.
    return int(QDir(mailbox() + QStringLiteral("/new")).entryList(QDir::Files).size());
}

QByteArray SmtpTestServer::onlyMessage() const
{
    const QDir fresh(mailbox() + QStringLiteral("/new"));
    const QStringList stored = fresh.entryList(QDir::Files);
    return stored.size() == 1 ? TestFiles::read(fresh.filePath(stored.first())) : QByteArray();
}

// The member initialisers have already made the folder and set both paths when this body runs. The
// checks are EXPECT because ASSERT cannot be used in a constructor.
TestCertificate::TestCertificate()
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
                   QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=localhost"),
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1"),
                   QStringLiteral("-keyout"), key, QStringLiteral("-out"), certificate});
    EXPECT_TRUE(openssl.waitForFinished(30000));
    EXPECT_EQ(openssl.exitCode(), 0) << openssl.readAllStandardError().toStdString();
}
