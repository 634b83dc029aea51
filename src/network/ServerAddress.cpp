/*
 * Splits a PostgreSQL URI into its parts with QUrl and fills in those left out.
 */
#include "ServerAddress.h"

#include <QUrl>

std::optional<ServerAddress> ServerAddress::parse(const QString &uri, QString *error)
{
    // The error text is optional, so callers may pass null.
    const auto fail = [error](const QString &reason) -> std::optional<ServerAddress> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    const QUrl url(uri.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || (url.scheme() != u"postgresql" && url.scheme() != u"postgres"))
        return fail(QStringLiteral("adresse du serveur invalide (attendu : postgresql://utilisateur@machine:5432/base)"));
    if (url.host().isEmpty())
        return fail(QStringLiteral("adresse du serveur sans nom de machine"));
    ServerAddress address;
    address.host = url.host();
    address.port = url.port(5432);
    address.user = url.userName();
    address.password = url.password();
    // The path starts with a slash, which is not part of the name.
    address.database = url.path().mid(1);
    // The database takes the user's name before the user gets its own default: user "radio" alone
    // gives database "radio", while neither gives "zvk" for both.
    if (address.database.isEmpty())
        address.database = address.user.isEmpty() ? QStringLiteral("zvk") : address.user;
    if (address.user.isEmpty())
        address.user = QStringLiteral("zvk");
    return address;
}

QString ServerAddress::shown() const
{
    return QStringLiteral("%1@%2:%3/%4").arg(user, host).arg(port).arg(database);
}
