/*
 * Reads a file whole, decodes it and cuts it into lines.
 */
#include "TextFile.h"

#include "Cp1252.h"

#include <QFile>

QStringList splitLines(const QString &text)
{
    QStringList lines = text.split(u'\n');
    // "A\r\n" splits into "A\r" and an empty piece, which is dropped. Empty text gives no lines,
    // and a blank line before the final line end is kept.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    return lines;
}

std::optional<QStringList> readCp1252Lines(const QString &path, QString *reason)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    const QByteArray bytes = opened ? file.readAll() : QByteArray();
    // readAll() returns only bytes, so a read that failed part-way shows up in error() alone.
    if (!opened || file.error() != QFileDevice::NoError) {
        if (reason)
            *reason = file.errorString();
        return std::nullopt;
    }
    return splitLines(Cp1252::decode(bytes));
}
