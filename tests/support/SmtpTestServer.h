#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// A real SMTP server on 127.0.0.1 (aiosmtpd under Debian's python3, see
// smtp_server.py), storing each message it accepts; stopped with the object.
class SmtpTestServer {
public:
    struct Options {
        enum class Mode { Plain, StartTls, Tls };
        Mode mode = Mode::Plain;
        QString certificate; // PEM certificate and key, for StartTls and Tls
        QString key;
        QString login;       // AUTH required with this login and password
        QString password;
        QString refused;     // RCPT TO this address is refused
    };

    SmtpTestServer(); // plain and open
    explicit SmtpTestServer(const Options &options);
    ~SmtpTestServer();

    bool ready() const;
    int messageCount() const;
    // The one message received, or nothing when there is not exactly one.
    QByteArray onlyMessage() const;

    quint16 port = 0;

private:
    QString mailbox() const { return m_dir.filePath(QStringLiteral("mail")); }

    QTemporaryDir m_dir;
    QProcess m_process;
};

// A self-signed certificate for 127.0.0.1 and localhost, made with the
// openssl command; it is its own CA file.
struct TestCertificate {
    TestCertificate();

    QTemporaryDir dir;
    QString certificate = dir.filePath(QStringLiteral("cert.pem"));
    QString key = dir.filePath(QStringLiteral("key.pem"));
};

// A loopback port where nobody listens.
quint16 closedLoopbackPort();
