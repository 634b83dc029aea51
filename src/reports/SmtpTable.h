#pragma once

#include "model/SmtpSecurity.h"

#include <QString>

#include <optional>

// The table of mail providers' SMTP servers (SMTP.csv): a heading line, then
// "key;server;port" where the key is the first label of a mail domain,
// optionally followed by ";security" (see smtpSecurityOfWord).
class SmtpTable {
public:
    struct Server {
        QString host;
        QString port;
        SmtpSecurity security = SmtpSecurity::Automatic;
    };

    explicit SmtpTable(QString path) : m_path(std::move(path)) {}

    // The first line whose key is exactly `key`, read afresh from the file.
    // Nothing when no line matches or the file cannot be read; lastError()
    // then tells the second case in a French sentence.
    std::optional<Server> serverFor(const QString &key);

    const QString &lastError() const { return m_lastError; }

private:
    QString m_path;
    QString m_lastError;
};
