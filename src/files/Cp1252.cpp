/*
 * Converts between cp1252 bytes and UTF-16 one unit at a time, so a text has as many bytes as
 * QChars. Both directions share one table for 0x80..0x9F; the other byte values equal their code
 * points.
 */
#include "Cp1252.h"

#include <array>

namespace {

// 0x80..0x9F; 0 marks the five bytes cp1252 leaves undefined, which we map
// to the C1 control of the same value so that any byte survives a round trip.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char16_t unicodeOf(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0) {
        const char16_t mapped = kHighControls[byte - 0x80];
        return mapped ? mapped : char16_t(byte);
    }
    return char16_t(byte);
}

// Searches the table backwards: U+20AC is entry 0 and gives 0x80. U+0081 matches the 0 in entry 1,
// since 0x80 + 1 is its own value, and gives 0x81.
char byteOf(char16_t unicode)
{
    if (unicode < 0x80 || (unicode >= 0xA0 && unicode <= 0xFF))
        return char(unicode);
    for (int i = 0; i < int(kHighControls.size()); ++i) {
        const char16_t mapped = kHighControls[i];
        if (mapped == unicode || (mapped == 0 && unicode == 0x80 + i))
            return char(0x80 + i);
    }
    return '?';
}

}

namespace Cp1252 {

QString decode(const QByteArray &bytes)
{
    return decode(bytes.constData(), bytes.size());
}

QString decode(const char *bytes, qsizetype size)
{
    if (size == 0)
        return {};
    QString text(size, Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < size; ++i)
        *out++ = QChar(unicodeOf(static_cast<unsigned char>(bytes[i])));
    return text;
}

QByteArray encode(const QString &text)
{
    QByteArray bytes(text.size(), Qt::Uninitialized);
    encodeInto(text, bytes.data());
    return bytes;
}

void encodeInto(QStringView text, char *out)
{
    for (const QChar ch : text)
        *out++ = byteOf(ch.unicode());
}

}
