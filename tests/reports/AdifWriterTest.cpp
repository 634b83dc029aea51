/*
 * A log is turned into ADIF text and compared with the expected lines or with a whole reference
 * file. Each writer draws on the log, the station data, the member list and the country table,
 * which must be built before a call can be looked up. Lines gives the text alone, while
 * WriteAdifFile also derives the file name from that of the working file and reports the outcome.
 */
#include "reports/AdifWriter.h"

#include "ReportLog.h"
#include "files/ReferenceFileNames.h"
#include "rules/CountryResolver.h"
#include "rules/MemberDatabase.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The shipped country file, and a member list of three lines.
class AdifWriterTest : public testing::Test {
protected:
    // Runs before each test body; if the table cannot be built, the ASSERT keeps the body from
    // running.
    void SetUp() override { ASSERT_TRUE(countries.BuildCountryTable()); }

    AdifWriter writerFor(const LogModel &log)
    {
        return AdifWriter(log, station, members, countries, QStringLiteral("3.0.0.0"));
    }

    // The folder and the dialogs come first because the country and member lookups below are built
    // with them.
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    CountryResolver countries{TestFiles::shipped(QStringLiteral("cty_wt.dat")),
                              dir.filePath(kCountryTableFileName), dialogs};
    MemberDatabase members{TestFiles::fixture(QStringLiteral("reports/members.csv")), dialogs};
    StationData station = portableStation();
};

TEST_F(AdifWriterTest, WritesTheWholeLogBesideTheWorkingFile)
{
    LogModel log;
    fillReportLog(log);

    const ReportOutcome outcome = writerFor(log).WriteAdifFile(dir.filePath(QStringLiteral("ZVK_2026 F6QQQ.ZVK")));

    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    // The outcome holds the name without its folder, so the folder is added again to read the
    // file.
    EXPECT_EQ(outcome.fileName, QStringLiteral("ZVK_2026 F6QQQ.ADI"));
    EXPECT_EQ(fileText(dir.filePath(outcome.fileName)),
              fileText(TestFiles::fixture(QStringLiteral("reports/mono_portable.ADI"))));
    // The lookups show what they found, as while typing.
    EXPECT_EQ(dialogs.countryDisplay, QStringLiteral("Fed. Rep. of Germany / DL / EU"));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(AdifWriterTest, DxccIsTheEntityOfTheCountryFound)
{
    // The first three are entities whose primary prefix is none of their
    // own prefixes; a call of no country gets an empty field.
    const std::pair<const char *, const char *> calls[] = {
        {"UA3ABC", "54"}, {"IS0ABC", "225"}, {"9M2ABC", "299"}, {"F5AAA", "227"}, {"Q1ABC", ""}};
    LogModel log;
    // Two rows more than the calls: row 0 is the header and the last one is the entry row. With
    // five calls that makes 7 rows, the QSOs being in rows 1 to 5.
    log.setRowCount(int(std::size(calls)) + 2);
    for (int i = 0; i < int(std::size(calls)); ++i)
        log.setCell(ColCall, i + 1, QString::fromLatin1(calls[i].first));

    const QStringList lines = writerFor(log).Lines();

    // Six header lines come first, then one line per QSO: 11 in all here, with the first QSO at
    // index 6.
    ASSERT_EQ(lines.size(), 6 + qsizetype(std::size(calls)));
    static const QRegularExpression dxcc(QStringLiteral("<DXCC:(\\d+)>(\\d*) <EOR>$"));
    for (int i = 0; i < int(std::size(calls)); ++i) {
        const auto match = dxcc.match(lines.at(6 + i));
        ASSERT_TRUE(match.hasMatch()) << lines.at(6 + i).toStdString();
        EXPECT_EQ(match.captured(2), QLatin1String(calls[i].second)) << calls[i].first;
        // The number in the tag is the length of the value: 54 is written as <DXCC:2>54, and the
        // call of no country as <DXCC:0> with nothing after it.
        EXPECT_EQ(match.captured(1).toInt(), match.captured(2).size()) << calls[i].first;
    }
}

TEST_F(AdifWriterTest, OnlyTheEntryRowGivesTheHeaderAlone)
{
    LogModel log;
    // In a new log row 1 is the entry row, so this call is still being typed and must not be
    // exported.
    log.setCell(ColCall, 1, QStringLiteral("F5AAA"));
    station.ConfirmedCategory = QStringLiteral("B: Multi op / RC");
    // The category counts 16 characters; the space after it is not part of the length. The empty
    // text at the end is one of the six header lines.
    EXPECT_EQ(writerFor(log).Lines(),
              (QStringList{"<ADIF_VER:5>3.1.3", "<PROGRAMID:14>KALMORINDE ZVK", "<PROGRAMVERSION:7>3.0.0.0",
                           "<APP_ZVK_CATEGORY:16>B: Multi op / RC ", "<EOH>", ""}));
}

TEST(AdifWriter, FileNameReplacesTheExtension)
{
    // Only what follows the last dot is replaced, so the year stays. A name with no extension, as
    // below, gets one added.
    EXPECT_EQ(AdifWriter::PathFor(QStringLiteral("/logs/ZVK.2026.zvk")), QStringLiteral("/logs/ZVK.2026.ADI"));
    EXPECT_EQ(AdifWriter::PathFor(QStringLiteral("/logs/F6QQQ")), QStringLiteral("/logs/F6QQQ.ADI"));
}

TEST_F(AdifWriterTest, AFailedWriteStillNamesTheFile)
{
    LogModel log;
    // The folder does not exist, and the writer must not create it.
    const ReportOutcome outcome = writerFor(log).WriteAdifFile(dir.filePath(QStringLiteral("absent/log.ZVK")));
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.fileName, QStringLiteral("log.ADI"));
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("ADIF"))) << outcome.error.toStdString();
}

}
