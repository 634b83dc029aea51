/*
 * Converts dates and times between the log's cell texts and Qt values, and builds the UTC clock
 * text and the window title. Parsing checks the shape with a pattern first, then lets QDate or
 * QTime judge the values, so a caller gets either a valid value or nullopt.
 */
#include "LogFormatSettings.h"

#include <QRegularExpression>

namespace LogFormatSettings {

QString dateText(const QDate &date)
{
    return date.toString(QStringLiteral("dd/MM/yyyy"));
}

QString timeText(const QTime &time)
{
    return time.toString(QStringLiteral("HH:mm"));
}

std::optional<QDate> parseDate(const QString &text)
{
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
    // The pattern lets 31/02/2024 through; the calendar check rejects it here.
    if (!date.isValid())
        return std::nullopt;
    return date;
}

std::optional<QTime> parseTime(const QString &text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^\s*(\d{1,2}):(\d{1,2})(?::(\d{1,2}))?\s*$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // Seconds are optional in the pattern, and "14:05" is read as 14:05:00.
    const QTime time(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).isEmpty() ? 0 : match.captured(3).toInt());
    if (!time.isValid())
        return std::nullopt;
    return time;
}

}

QString UtcTimeText(const QTime &localTime, int utcOffsetHours)
{
    // The offset is added to local time, so a clock two hours ahead of UTC needs -2: 01:30 gives
    // -1, wrapped to 23. One wrap is enough for offsets from -24 to 24.
    int hours = localTime.hour() + utcOffsetHours;
    if (hours < 0)
        hours += 24;
    if (hours > 23)
        hours -= 24;
    return QStringLiteral("%1:%2:%3")
        .arg(hours, 2, 10, QLatin1Char('0'))
        .arg(localTime.minute(), 2, 10, QLatin1Char('0'))
        .arg(localTime.second(), 2, 10, QLatin1Char('0'));
}

QString UtcTimeText(int utcOffsetHours)
{
    return UtcTimeText(QTime::currentTime(), utcOffsetHours);
}

QString mainWindowTitle(const QString &programVersion, const QString &workFileTitle, int qsoCount)
{
    return QStringLiteral("Kalmorinde ZVK-HF  ") + programVersion + QStringLiteral(" : Fichier ")
           + workFileTitle + QStringLiteral(" (") + QString::number(qsoCount)
           + QStringLiteral(" QSO)");
}
