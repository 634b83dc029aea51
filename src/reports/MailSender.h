#pragma once

#include "SmtpConnection.h"

#include <QObject>
#include <QString>

#include <thread>

struct ReportMail;

// Sends a mail over SMTP, with TLS when the server has it and a login when
// one is given, on a thread of its own so the windows stay live; the outcome
// comes back as a signal on the owner's thread.
class MailSender : public QObject {
    Q_OBJECT
public:
    struct Options {
        // The certificates to trust instead of the system's store; empty: the system's.
        QString caFile;
        int connectTimeoutSeconds = 20;
        int timeoutSeconds = 120;
    };

    explicit MailSender(QObject *parent = nullptr);
    ~MailSender() override;

    void setOptions(const Options &options) { m_options = options; }
    void send(const ReportMail &mail, const SmtpConnection &connection);
    bool isSending() const { return m_worker.joinable(); }

signals:
    // `error` is empty on success.
    void finished(const QString &error);

private:
    Options m_options;
    std::thread m_worker;
};
