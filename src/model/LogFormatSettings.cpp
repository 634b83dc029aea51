/*
 * Converts dates and times between the log's cell texts and Qt values, and builds the UTC clock
 * text and the window title. Each parser tries the fixed-width shape first and falls back to a
 * pattern for shorter, padded or longer forms. On both routes QDate or QTime has the last word, so
 * a caller gets a valid value or nullopt.
 */
#include "LogFormatSettings.h"

#include <QRegularExpression>

namespace {

// Saving and loading a long log converts every date and time; the usual
// shapes are read and written digit by digit, the rest goes through the
// general patterns below.
void putTwoDigits(QChar *out, int value)
{
    // Writes exactly two characters, so the value must lie in 0..99; 7 gives "07".
    out[0] = QChar(u'0' + value / 10);
    out[1] = QChar(u'0' + value % 10);
}

// Returns -1 as soon as a character is not an ASCII digit, which no real number here can be. The
// caller has to check the text's length first.
int digitsAt(const QString &text, qsizetype at, qsizetype count)
{
    int value = 0;
    for (qsizetype i = at; i < at + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

}

namespace LogFormatSettings {

QString dateText(const QDate &date)
{
    // The digit-by-digit route has room for exactly four year digits. An invalid date has year 0
    // in Qt, so it also goes this way and gives an empty text.
    if (date.year() < 1000 || date.year() > 9999)
        return date.toString(QStringLiteral("dd/MM/yyyy"));
    // The text starts as ten slashes; the digits overwrite all but positions 2 and 5, which remain
    // as separators.
    QString text(10, u'/');
    putTwoDigits(text.data(), date.day());
    putTwoDigits(text.data() + 3, date.month());
    // The year is written in two halves: 2024 gives 20, then 24.
    putTwoDigits(text.data() + 6, date.year() / 100);
    putTwoDigits(text.data() + 8, date.year() % 100);
    return text;
}

QString timeText(const QTime &time)
{
    QString text(5, u':');
    putTwoDigits(text.data(), time.hour());
    putTwoDigits(text.data() + 3, time.minute());
    return text;
}

std::optional<QDate> parseDate(const QString &text)
{
    if (text.size() == 10 && text.at(2) == u'/' && text.at(5) == u'/') {
        const int day = digitsAt(text, 0, 2);
        const int month = digitsAt(text, 3, 2);
        const int year = digitsAt(text, 6, 4);
        // A non-digit only means another shape: " 5/12/2024" also has ten characters and slashes
        // in these places, and the pattern below still reads it. Digits that form no date, such as
        // 31/02/2024, end here with nullopt.
        if (day >= 0 && month >= 0 && year >= 0) {
            const QDate date(year, month, day);
            return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
        }
    }

    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{1,2})/(\d{1,2})/(\d{2}|\d{4})\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    int year = match.captured(3).toInt();
    // The length decides, not the value: "24" becomes 2024, while "0024" stays year 24.
    if (match.capturedLength(3) == 2)
        year += 2000;
    const QDate date(year, match.captured(2).toInt(), match.captured(1).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> parseTime(const QString &text)
{
    if (text.size() == 5 && text.at(2) == u':') {
        const int hours = digitsAt(text, 0, 2);
        const int minutes = digitsAt(text, 3, 2);
        // " 9:05" fails the digit test on its space and is left to the pattern, whereas "25:00" is
        // rejected here.
        if (hours >= 0 && minutes >= 0) {
            const QTime time(hours, minutes);
            return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
        }
    }

    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Seconds are optional in the pattern, and "9:05" is read as 09:05:00.
    const QTime time(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).isEmpty() ? 0 : match.captured(3).toInt());
    if (!time.isValid())
        return std::nullopt;
    return time;
}

}

QString UtcTimeText(const Clock &clock)
{
    return clock.utcNow().time().toString(QStringLiteral("HH:mm:ss"));
}

QString mainWindowTitle(const QString &programVersion, const QString &workFileTitle, int qsoCount)
{
    return QStringLiteral("Kalmorinde ZVK-HF  ") + programVersion + QStringLiteral(" : Fichier ")
           + workFileTitle + QStringLiteral(" (") + QString::number(qsoCount)
           + QStringLiteral(" QSO)");
}
