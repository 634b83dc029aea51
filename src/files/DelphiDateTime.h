#pragma once

#include <QDate>
#include <QTime>

#include <optional>

// Dates and times in the working file are doubles counting days since
// 30 December 1899: the whole part is the day, the fraction the time of day.
namespace DelphiDateTime {

double fromDate(const QDate &date);
double fromTime(const QTime &time);

// Nothing for values that cannot be a log date: not finite, 0 ("no date"),
// before 1900 or after 9999.
std::optional<QDate> toDate(double days);
// Nothing unless 0 <= value < 1.
std::optional<QTime> toTime(double fraction);

}
