/*
 * Turns report lines into file bytes, makes calls fit for file names, and writes the result with
 * an error text the caller can show.
 */
#include "ReportFile.h"

#include "files/Cp1252.h"
#include "platform/AtomicFile.h"

#include <QDir>

namespace ReportFile {

QByteArray encodeLines(const QStringList &lines)
{
    QString text;
    for (const QString &line : lines) {
        text += line;
        text += QLatin1String("\r\n");
    }
    return Cp1252::encode(text);
}

QString withoutSlashes(const QString &fileName)
{
    QString name = fileName;
    return name.replace(u'/', u'-');
}

QString write(const QString &kind, const QString &path, const QByteArray &bytes)
{
    if (const auto failure = AtomicFile::write(path, bytes)) {
        // One arg call fills all three places at once, so a "%1" inside the path is not replaced
        // in turn.
        return QStringLiteral("Le fichier %1 %2 n'a pas pu être écrit (%3).")
            .arg(kind, QDir::toNativeSeparators(path), *failure);
    }
    return {};
}

}
