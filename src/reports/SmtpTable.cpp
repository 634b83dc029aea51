#include "SmtpTable.h"

#include "files/TextFile.h"
#include "files/Trim.h"

#include <QDir>

namespace {

// "port;security" when the last field is a security word; otherwise the
// whole rest is the port, as a table without that field has always read
// (a stray field then fails as a port number when sending).
SmtpTable::Server serverOfFields(const QString &host, const QString &rest)
{
    const qsizetype separator = rest.lastIndexOf(u';');
    if (separator >= 0) {
        if (const auto security = smtpSecurityOfWord(trimBlanks(rest.mid(separator + 1))))
            return {host, trimBlanks(rest.left(separator)), *security};
    }
    return {host, trimBlanks(rest)};
}

}

std::optional<SmtpTable::Server> SmtpTable::serverFor(const QString &key)
{
    QString reason;
    const auto lines = readCp1252Lines(m_path, &reason);
    if (!lines) {
        m_lastError = QStringLiteral("Le fichier des serveurs SMTP %1 n'a pas pu être lu (%2) : "
                                     "saisissez le serveur SMTP et son port vous-même.")
                          .arg(QDir::toNativeSeparators(m_path), reason);
        return std::nullopt;
    }
    m_lastError.clear();
    for (qsizetype i = 1; i < lines->size(); ++i) {
        const QString &line = lines->at(i);
        const qsizetype first = line.indexOf(u';');
        if (first < 0 || line.left(first) != key)
            continue;
        const qsizetype second = line.indexOf(u';', first + 1);
        if (second < 0)
            return Server{line.mid(first + 1), QString()};
        return serverOfFields(line.mid(first + 1, second - first - 1), line.mid(second + 1));
    }
    return std::nullopt;
}
