#pragma once

#include <QByteArray>
#include <QString>

// The program's files (working file, member list, country file, ini files)
// are single-byte Windows Western European text. Qt has no such codec on
// every build, so we carry our own.
namespace Cp1252 {

QString decode(const QByteArray &bytes);
QString decode(const char *bytes, qsizetype size);
// Characters without a cp1252 byte become '?'.
QByteArray encode(const QString &text);
// Writes the bytes of `text` to `out`, which has room for text.size() bytes.
void encodeInto(QStringView text, char *out);

}
