#include "model/LogColumns.h"
#include "model/LogModel.h"
#include "stats/QsoRate.h"
#include "stats/QsoStamp.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace {

qint64 minutesOf(const char *utc)
{
    return QDateTime::fromString(QString::fromLatin1(utc), Qt::ISODate).toSecsSinceEpoch() / 60;
}

TEST(QsoStamp, ReadsTheGridsDatesAndTimesAsUtc)
{
    const struct {
        const char *date;
        const char *time;
        const char *utc; // nullptr: unreadable
    } cases[] = {
        {"13/01/2024", "06:05", "2024-01-13T06:05:00Z"},
        {"13/01/24", "23:59", "2024-01-13T23:59:00Z"},   // typed through the mask
        {"29/02/2024", "00:00", "2024-02-29T00:00:00Z"},
        {"29/02/2023", "00:00", nullptr},
        {"13/13/2024", "06:05", nullptr},
        {"13/01/2024", "24:00", nullptr},
        {"13/01/2024", "06:60", nullptr},
        {" 3/01/24", "06:05", nullptr},                  // half-typed
        {"13/01/2024", "06:  ", nullptr},
        {"", "", nullptr},
    };
    for (const auto &c : cases) {
        const auto stamp = qsoStampMinutes(QString::fromLatin1(c.date), QString::fromLatin1(c.time));
        if (c.utc)
            EXPECT_EQ(stamp, std::optional<qint64>(minutesOf(c.utc))) << c.date << ' ' << c.time;
        else
            EXPECT_EQ(stamp, std::nullopt) << c.date << ' ' << c.time;
    }
}

class QsoRateTest : public testing::Test {
protected:
    // Logged QSOs at these UTC times of 13/01/2024, then the entry row.
    void logAt(std::initializer_list<const char *> times)
    {
        log.setRowCount(int(times.size()) + 2);
        int row = 1;
        for (const char *time : times) {
            log.setCell(ColDate, row, QStringLiteral("13/01/2024"));
            log.setCell(ColTime, row, QString::fromLatin1(time));
            log.setCell(ColCall, row, QStringLiteral("F%1AA").arg(row));
            ++row;
        }
    }
    QsoRate at(const char *time)
    {
        return QsoRate::of(log, minutesOf((QByteArray("2024-01-13T") + time + ":00Z").constData()));
    }

    LogModel log;
};

TEST_F(QsoRateTest, CountsTheLastSixtyMinutesAndRatesTheLastTenQsos)
{
    logAt({"12:00", "13:01", "13:02", "13:30", "13:31", "13:32", "13:40", "13:50", "13:55", "13:58", "14:00"});
    // 13:01 is within the hour that ends at 14:00:59, 12:00 is not.
    EXPECT_EQ(at("14:00").lastHour, 10);
    EXPECT_EQ(at("14:01").lastHour, 9);
    // The last ten span 13:01 to 14:00: 60 minutes, 10/h.
    EXPECT_EQ(at("14:00").lastTenPerHour, 10);
    EXPECT_EQ(at("14:00").text(), QStringLiteral("Cadence : 10/h (10 derniers : 10/h)"));
    // Long after the contest the hour is empty, the last ten keep their pace.
    EXPECT_EQ(at("18:00").text(), QStringLiteral("Cadence : 0/h (10 derniers : 10/h)"));
}

TEST_F(QsoRateTest, TenQsosInAFewMinutesAndTooFewQsos)
{
    logAt({"14:00", "14:00", "14:01", "14:02", "14:03", "14:04", "14:05", "14:06", "14:07", "14:07"});
    EXPECT_EQ(at("14:07").lastTenPerHour, 75); // 14:00 to 14:07: eight minutes
    log.setCell(ColCall, 1, QString());       // a row without a call is no QSO
    EXPECT_EQ(at("14:07").text(), QStringLiteral("Cadence : 9/h (10 derniers : --)"));
    // The entry row, stamped every second, is no QSO yet.
    log.setCell(ColDate, log.lastRow(), QStringLiteral("13/01/2024"));
    log.setCell(ColTime, log.lastRow(), QStringLiteral("14:07"));
    log.setCell(ColCall, log.lastRow(), QStringLiteral("F5BMI"));
    EXPECT_EQ(at("14:07").lastHour, 9);
}

}
