/*
 * Turns the fixed-layout date and time cells into one count of minutes: separators are checked
 * first, then digits and ranges, and only then is the calendar arithmetic done. The helpers do no
 * bounds checks of their own, so qsoStampMinutes must test the lengths before calling digitsAt and
 * the month before calling daysInMonth.
 */
#include "QsoStamp.h"

namespace {

// The number written in `count` digits at `at`, or -1.
int digitsAt(QStringView text, qsizetype at, int count)
{
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[at + i].unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// Days since 1 January 1970 of a date of the proleptic Gregorian calendar.
qint64 daysFromCivil(int year, int month, int day)
{
    // Years run from 1 March so that the leap day comes last; January and February count with the
    // year before. 1 March 1970 is day 0 of year 370 in era 4: 584388 + 135139 - 719468 = 59.
    year -= month <= 2;
    const qint64 era = (year >= 0 ? year : year - 399) / 400;
    const qint64 yearOfEra = year - era * 400;
    const qint64 dayOfYear = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const qint64 dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

bool isLeap(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int daysInMonth(int year, int month)
{
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : kDays[month - 1];
}

}

std::optional<qint64> qsoStampMinutes(QStringView date, QStringView time)
{
    if ((date.size() != 10 && date.size() != 8) || date[2] != u'/' || date[5] != u'/' || time.size() != 5
        || time[2] != u':')
        return std::nullopt;
    const int day = digitsAt(date, 0, 2);
    const int month = digitsAt(date, 3, 2);
    int year = digitsAt(date, 6, int(date.size()) - 6);
    const int hour = digitsAt(time, 0, 2);
    const int minute = digitsAt(time, 3, 2);
    // An unreadable field is -1 and must be refused here, before adding 2000 would turn a bad
    // two-digit year into 1999.
    if (year < 0 || month < 1 || month > 12 || hour < 0 || hour > 23 || minute < 0 || minute > 59)
        return std::nullopt;
    if (date.size() == 8)
        year += 2000;
    if (day < 1 || day > daysInMonth(year, month))
        return std::nullopt;
    return daysFromCivil(year, month, day) * 1440 + hour * 60 + minute;
}
