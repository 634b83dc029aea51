#pragma once

#include <QString>

#include <optional>

// Where the station's shared log lives: a PostgreSQL connection URI such as
// postgresql://zvk@192.168.1.10:5432/zvk. A password written in the URI is
// used but never shown.
struct ServerAddress {
    QString host;
    int port = 5432;
    QString database;
    QString user;
    QString password;

    // Nothing, with `error` set to a French reason, when the text is no
    // PostgreSQL URI.
    static std::optional<ServerAddress> parse(const QString &uri, QString *error = nullptr);
    // host:port/database as the operator may see it: no password.
    QString shown() const;
};
