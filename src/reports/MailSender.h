#pragma once

#include <QObject>
#include <QString>

#include <thread>

struct ReportMail;

// Sends a mail over a plain SMTP connection without authentication, on a
// thread of its own so the windows stay live; the outcome comes back as a
// signal on the owner's thread.
class MailSender : public QObject {
    Q_OBJECT
public:
    explicit MailSender(QObject *parent = nullptr);
    ~MailSender() override;

    // `port` is the text the operator gave; a text that is not a port fails.
    void send(const ReportMail &mail, const QString &host, const QString &port);
    bool isSending() const { return m_worker.joinable(); }

signals:
    // `error` is empty on success.
    void finished(const QString &error);

private:
    std::thread m_worker;
};
