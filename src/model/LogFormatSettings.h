#pragma once

#include "platform/Clock.h"

#include <QDate>
#include <QString>
#include <QTime>

#include <optional>

// The fixed date and time texts of the log: dates "DD/MM/YYYY", times
// "HH:MM", whatever the system's locale says.
namespace LogFormatSettings {

QString dateText(const QDate &date);
QString timeText(const QTime &time);

// Day/month/year with "/"; a two-digit year is 20YY (the grid's date mask
// gives DD/MM/YY). Empty when the text is not a valid date.
std::optional<QDate> parseDate(const QString &text);
// Hours:minutes, optionally :seconds. Empty when not a valid time.
std::optional<QTime> parseTime(const QString &text);

}

// The UTC time of day as HH:MM:SS.
QString UtcTimeText(const Clock &clock);

// Caption of the log window.
QString mainWindowTitle(const QString &programVersion, const QString &workFileTitle, int qsoCount);
