#pragma once

#include "support/TestFiles.h"

#include <QDir>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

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
