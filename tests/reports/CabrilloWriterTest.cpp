/*
 * Cabrillo reports are checked at three levels: the whole file against a reference, the header
 * lines for each category, and single QSO lines column by column. The writer takes the log, the
 * station data and a version text; the power choice is passed separately at each call. That choice
 * carries a power text and a QRP flag, and the flag alone adds the QRP mark to the call and to the
 * file name, whatever the category says. WriteCabrilloFile puts the pieces together and returns
 * the name of the file even when writing fails.
 */
#include "reports/CabrilloWriter.h"

#include "ReportLog.h"
#include "support/ManualClock.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

const QString kLongVersion = QStringLiteral("Kalmorinde ZVK-HF  Version: 3.0.0.0 ()");

QString expectedFile(const char *name)
{
    return TestFiles::fixture(QStringLiteral("reports/") + QLatin1String(name));
}

TEST(CabrilloWriter, WritesTheWholeReportOfAPortableSingleOperator)
{
    QTemporaryDir dir;
    LogModel log;
    fillReportLog(log);
    const StationData station = portableStation();
    ManualClock clock;

    const CabrilloWriter writer(log, station, kLongVersion);
    const ReportOutcome outcome = writer.WriteCabrilloFile(dir.path(), {QStringLiteral("LOW"), false}, clock);

    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    // The portable call's "/" must not make a sub-folder.
    EXPECT_EQ(outcome.fileName, dir.filePath(QStringLiteral("KALMORINDE_ZVK_2026_F6QQQ-P.CBR")));
    EXPECT_EQ(fileText(outcome.fileName), fileText(expectedFile("mono_portable.CBR")));
    // The outcome holds the full path here, so it is cut down to its name before being compared
    // with the content of the folder. A part of the call taken for a folder would leave this list
    // empty.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(outcome.fileName).fileName()});
}

TEST(CabrilloWriter, MarksAQrpStationInNameAndCall)
{
    QTemporaryDir dir;
    LogModel log;
    // Three rows: the header, one QSO in row 1 and the entry row.
    log.setRowCount(3);
    // The texts stand in column order, since the loop uses the index as the column number. There
    // must be one for each of the kLogColumnCount columns.
    const char *cells[] = {"10/03/2026", "09:15", "80", "1", "F8ZVK", "1", "559", "579", "20", " M - - - -", "Club"};
    for (int col = 0; col < kLogColumnCount; ++col)
        log.setCell(col, 1, QString::fromUtf8(cells[col]));
    StationData station;
    station.OperatorCall = QStringLiteral("F5XYZ");
    station.StationCall = QStringLiteral("F5XYZ");
    station.MemberNumber = QStringLiteral("NM");
    station.OperatorName = QStringLiteral("Anne Dupont");
    station.OperatorAddress = QStringLiteral("3 place d'Armes");
    station.OperatorCity = QStringLiteral("Orléans");
    station.OperatorZip = QStringLiteral("45000");
    station.Category = QStringLiteral("C: QRP (<= 5W)");
    ManualClock clock;

    // The station call has no QRP mark of its own: the true in the power choice adds it.
    const ReportOutcome outcome = CabrilloWriter(log, station, kLongVersion)
                                      .WriteCabrilloFile(dir.path(), {QStringLiteral("QRP"), true}, clock);

    ASSERT_TRUE(outcome.ok()) << outcome.error.toStdString();
    EXPECT_EQ(outcome.fileName, dir.filePath(QStringLiteral("KALMORINDE_ZVK_2026_F5XYZ-QRP.CBR")));
    EXPECT_EQ(fileText(outcome.fileName), fileText(expectedFile("qrp.CBR")));
}

TEST(CabrilloWriter, QsoLinesKeepTheirColumns)
{
    struct Case {
        const char *what;
        const char *date, *time, *band, *nr, *call, *member;
        const char *line;
    };
    // The serial numbers come out as if two zeros were put in front and the last four characters
    // kept, set to the right: 7 gives 007, 12 gives 0012, 123 gives 0123 and 12345 gives 2345.
    // Calls are cut or filled to 13 characters, so IS0/F5AAA/QRPP loses its last letter. The
    // member field keeps four characters, after its first star is dropped: 486* gives 486, 12**
    // gives 12* and Liste Rouge gives List.
    const Case cases[] = {
        {"the committee's example", "05/03/2026", "14:05", "40", "12", "F9QQQ", "NM",
         "QSO:  7000 CW 2026-03-05 1405 F6QQQ         599 1234  0012 F9QQQ         599 NM   "},
        {"three-digit number", "05/03/2026", "23:59", "10", "123", "DL7GEM", "486*",
         "QSO: 28000 CW 2026-03-05 2359 F6QQQ         599 1234  0123 DL7GEM        599 486  "},
        {"five-digit number keeps four", "05/03/2026", "14:05", "20", "12345", "F5AAA", "12",
         "QSO: 14000 CW 2026-03-05 1405 F6QQQ         599 1234  2345 F5AAA         599 12   "},
        {"long call and Liste Rouge are cut", "05/03/2026", "14:05", "15", "7", "IS0/F5AAA/QRPP", "Liste Rouge",
         "QSO: 21000 CW 2026-03-05 1405 F6QQQ         599 1234   007 IS0/F5AAA/QRP 599 List "},
        {"two-digit year, only the first star", "05/03/26", "00:01", "80", "1", "F5AAA", "12**",
         "QSO:  3500 CW 2026-03-05 0001 F6QQQ         599 1234   001 F5AAA         599 12*  "},
        {"unknown band: a QSO line with a blank frequency", "05/03/2026", "14:05", "X", "3", "F5AAA", "12",
         "QSO:       CW 2026-03-05 1405 F6QQQ         599 1234   003 F5AAA         599 12   "},
    };
    // A QSO line needs only the call and the member number of the station; they fill its left half
    // in each case.
    StationData station;
    station.StationCall = QStringLiteral("F6QQQ");
    station.MemberNumber = QStringLiteral("1234");
    for (const Case &c : cases) {
        LogModel log;
        log.setRowCount(3);
        log.setCell(ColDate, 1, QString::fromUtf8(c.date));
        log.setCell(ColTime, 1, QString::fromUtf8(c.time));
        log.setCell(ColBand, 1, QString::fromUtf8(c.band));
        log.setCell(ColNr, 1, QString::fromUtf8(c.nr));
        log.setCell(ColCall, 1, QString::fromUtf8(c.call));
        log.setCell(ColMember, 1, QString::fromUtf8(c.member));
        // Whatever report was typed, the report says 599.
        log.setCell(ColRstReceived, 1, QStringLiteral("339"));
        log.setCell(ColRstSent, 1, QStringLiteral("449"));
        // Row 1 holds the QSO. The whole line is compared, spaces included, because the columns
        // depend on them.
        EXPECT_EQ(CabrilloWriter(log, station, kLongVersion).QsoLine(1), QString::fromUtf8(c.line)) << c.what;
    }
}

TEST(CabrilloWriter, CategoryAndPowerLinesFollowTheCategoryText)
{
    struct Case {
        const char *category;
        const char *stationCall;
        // What the operator chose: the power text, then whether the QRP button is selected.
        PowerChoice power;
        // Whether the power class has to be asked for in this category.
        bool asks;
        const char *fileName;
        QStringList lines; // from CALLSIGN to CLUB
    };
    // The leading categories differ in which lines they give, not only in their values. Concours
    // matches no known category, so its operator, power and transmitter lines are left out
    // altogether, whereas D: SWL keeps the operator and power lines with no value.
    const Case cases[] = {
        {"B: Multi op / RC", "TM6Z", {QStringLiteral("HIGH"), false}, true, "KALMORINDE_ZVK_2026_TM6Z.CBR",
         {"CALLSIGN: TM6Z", "CATEGORY-MODE: CW", "CATEGORY-OPERATOR: MULTI-OP", "CATEGORY-POWER: HIGH",
          "CATEGORY-TRANSMITTER: ONE", "OPERATORS: F6QQQ F5AAA", "CLUB: ZVK"}},
        // The category decides the power line, the button the marks.
        {"C: QRP (<= 5W)", "F6QQQ", {QStringLiteral("HIGH"), false}, true, "KALMORINDE_ZVK_2026_F6QQQ.CBR",
         {"CALLSIGN: F6QQQ", "CATEGORY-MODE: CW", "CATEGORY-OPERATOR: SINGLE-OP ", "CATEGORY-POWER: QRP",
          "CATEGORY-TRANSMITTER: ONE", "CLUB: ZVK"}},
        {"D: SWL", "F-12345", {}, false, "KALMORINDE_ZVK_2026_F-12345.CBR",
         {"CALLSIGN: F-12345", "CATEGORY-MODE: CW", "CATEGORY-OPERATOR: ", "CATEGORY-POWER:",
          "CATEGORY-TRANSMITTER: SWL", "CLUB: ZVK"}},
        // Not asked, an SWL report follows the QRP button as last left.
        {"D: SWL", "F-12345", {QStringLiteral("QRP"), true}, false, "KALMORINDE_ZVK_2026_F-12345-QRP.CBR",
         {"CALLSIGN: F-12345/QRP", "CATEGORY-MODE: CW", "CATEGORY-OPERATOR: ", "CATEGORY-POWER:",
          "CATEGORY-TRANSMITTER: SWL", "CLUB: ZVK"}},
        {"A: Mono op", "F6QQQ/QRP", {QStringLiteral("QRP"), true}, true, "KALMORINDE_ZVK_2026_F6QQQ-QRP-QRP.CBR",
         {"CALLSIGN: F6QQQ/QRP/QRP", "CATEGORY-MODE: CW", "CATEGORY-OPERATOR: SINGLE-OP ",
          "CATEGORY-POWER: QRP", "CATEGORY-TRANSMITTER: ONE", "CLUB: ZVK"}},
        {"Concours", "F6QQQ", {QStringLiteral("LOW"), false}, false, "KALMORINDE_ZVK_2026_F6QQQ.CBR",
         {"CALLSIGN: F6QQQ", "CATEGORY-MODE: CW", "CLUB: ZVK"}},
    };
    // The log stays empty: these header lines depend on the station and the power choice alone.
    LogModel log;
    for (const Case &c : cases) {
        StationData station = portableStation();
        station.Category = QString::fromUtf8(c.category);
        station.StationCall = QString::fromUtf8(c.stationCall);
        // Set for each case, yet an OPERATORS line is expected only for the multi-operator
        // category.
        station.Operators = QStringLiteral("F6QQQ F5AAA");
        const QStringList lines = CabrilloWriter(log, station, kLongVersion).Lines(c.power);
        // The block is found by its CALLSIGN line and compared as one run, so a line added,
        // missing or out of order inside it makes the case fail.
        const qsizetype from = lines.indexOf(c.lines.first());
        EXPECT_EQ(lines.mid(from, c.lines.size()), c.lines) << c.category;
        EXPECT_EQ(AsksPowerClass(station.Category), c.asks) << c.category;
        // The slash of a call becomes a dash in the file name, and a selected QRP button adds -QRP
        // after it: F6QQQ/QRP gives F6QQQ-QRP-QRP.
        EXPECT_EQ(CabrilloWriter::FileNameFor(QStringLiteral("/rapports"), station.StationCall, 2026,
                                              c.power.qrpSelected),
                  QStringLiteral("/rapports/") + QLatin1String(c.fileName))
            << c.category;
    }
}

TEST(CabrilloWriter, OnlyTheEntryRowGivesNoQsoLine)
{
    LogModel log; // the header and the entry row
    log.setCell(ColCall, 1, QStringLiteral("F5AAA"));
    const StationData station = portableStation();
    const QStringList lines = CabrilloWriter(log, station, kLongVersion).Lines({QStringLiteral("LOW"), false});
    // The score and the closing line stand next to each other, with no QSO line between them. The
    // call typed in the entry row is left out and the score stays 0.
    EXPECT_EQ(lines.mid(lines.size() - 3), (QStringList{QStringLiteral("SOAPBOX:"), QStringLiteral("CLAIMED-SCORE: 0"),
                                                        QStringLiteral("END-OF-LOG:")}));
}

TEST(CabrilloWriter, AFailedWriteStillNamesTheFile)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("absent"));
    // With no QSO in the log, the 2026 in the expected name cannot come from a QSO date.
    LogModel log;
    const StationData station = portableStation();
    ManualClock clock;
    const ReportOutcome outcome =
        CabrilloWriter(log, station, kLongVersion).WriteCabrilloFile(missing, {QStringLiteral("LOW"), false}, clock);
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.fileName, missing + QStringLiteral("/KALMORINDE_ZVK_2026_F6QQQ-P.CBR"));
    // The message must tell the user both which file and which kind of report failed.
    EXPECT_TRUE(outcome.error.contains(outcome.fileName)) << outcome.error.toStdString();
    EXPECT_TRUE(outcome.error.contains(QStringLiteral("Cabrillo")));
}

}
