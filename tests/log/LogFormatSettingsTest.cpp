/*
 * Checks the text forms of dates and times used by the log grid, in both directions, and the
 * window title.
 */
#include "model/LogFormatSettings.h"

#include "support/ManualClock.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

TEST(UtcTimeText, IsTheSystemUtcTimeOfDay)
{
    ManualClock clock;
    clock.utc = QDateTime(QDate(2026, 3, 14), QTime(23, 30, 5), Qt::UTC);
    EXPECT_EQ(UtcTimeText(clock), QStringLiteral("23:30:05"));
}

TEST(LogFormatSettings, ReadsTheDatesAndTimesOfTheGrid)
{
    // Years may have four digits or two, and 26 is read as 2026.
    EXPECT_EQ(LogFormatSettings::parseDate(QStringLiteral("05/03/2026")), QDate(2026, 3, 5));
    EXPECT_EQ(LogFormatSettings::parseDate(QStringLiteral("05/03/26")), QDate(2026, 3, 5));
    EXPECT_EQ(LogFormatSettings::parseDate(QStringLiteral("29/02/24")), QDate(2024, 2, 29));
    // Days that do not exist are refused: 2025 is no leap year, while 29/02/24 passes above. So
    // are an empty mask, other separators and a missing year.
    for (const char *bad : {"31/02/26", "29/02/25", "", "  /  /  ", "05-03-2026", "5/3", "05/13/26"})
        EXPECT_FALSE(LogFormatSettings::parseDate(QString::fromLatin1(bad))) << bad;

    EXPECT_EQ(LogFormatSettings::parseTime(QStringLiteral("10:05")), QTime(10, 5));
    EXPECT_EQ(LogFormatSettings::parseTime(QStringLiteral("00:00")), QTime(0, 0));
    // 24:00 is past the last minute of the day, 23:59, and 1005 lacks its colon.
    for (const char *bad : {"24:00", "10:60", "", "  :  ", "1005"})
        EXPECT_FALSE(LogFormatSettings::parseTime(QString::fromLatin1(bad))) << bad;

    EXPECT_EQ(LogFormatSettings::dateText(QDate(2026, 3, 5)), QStringLiteral("05/03/2026"));
    // Seconds are cut off, not rounded: 07:09:59 stays 07:09.
    EXPECT_EQ(LogFormatSettings::timeText(QTime(7, 9, 59)), QStringLiteral("07:09"));
}

TEST(MainWindowTitle, CountsTheQsos)
{
    EXPECT_EQ(mainWindowTitle(QStringLiteral("V1.0"), QStringLiteral("ZVK2026.ZVK"), 1),
              QStringLiteral("Kalmorinde ZVK-HF  V1.0 : Fichier ZVK2026.ZVK (1 QSO)"));
}
