#pragma once

#include <QString>

#include <optional>

// The table of mail providers' SMTP servers (SMTP.csv): a heading line, then
// "key;server;port" where the key is the first label of a mail domain.
class SmtpTable {
public:
    struct Server {
        QString host;
        QString port;
    };

    explicit SmtpTable(QString path) : m_path(std::move(path)) {}

    // The first line whose key is exactly `key`, read afresh from the file.
    std::optional<Server> serverFor(const QString &key) const;

private:
    QString m_path;
};
