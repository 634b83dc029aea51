/*
 * Checks the command-line tool on a four-QSO log saved afresh for each test. Most tests call
 * runZvkTool() in this process through run(), which catches both output streams as text and
 * returns the exit code. Those that care about raw bytes, charts or the program's own start launch
 * the built tool with QProcess instead. The argument helpers give complete, valid command lines,
 * which the failure cases then extend or spoil.
 */
#include "tool/ToolMain.h"

#include "files/Cp1252.h"
#include "files/WorkFile.h"
#include "platform/ProgramVersion.h"
#include "support/LogBuilder.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// gtest builds a new object for each test, so each has its own temporary folder and cannot see
// files another test wrote.
class ZvkToolTest : public testing::Test {
protected:
    void SetUp() override
    {
        StationData station;
        station.OperatorCall = QStringLiteral("F6QQQ");
        station.StationCall = QStringLiteral("F6QQQ/P");
        station.Category = QStringLiteral("Mono-op");
        // The accented letters are there for the encoding: ReportsReachStandardOutputByteForByte
        // looks for their cp1252 bytes in the NAME line.
        station.OperatorName = QStringLiteral("Jérôme");
        LogModel log;
        // The rows cover a member with a number, the same call with /P on the same band, a station
        // that sends NM, and F8ZVK. The tests below rely on this order: W1AW is QSO 3.
        fillLog(log, {{"80", "F5AAA", "12", "10:00"},
                      {"80", "F5AAA/P", "12", "10:03"},
                      {"40", "W1AW", "NM", "10:07"},
                      {"40", "F8ZVK", "1", "10:09"}});
        WorkFileInfo info;
        Bands bands;
        RigState rig;
        RecordingDialogs dialogs;
        QsoChange change{log};
        WorkFile file({log, change, station, info, bands, rig, dialogs});
        // The log and the station live only in SetUp, so what the tests find must have gone
        // through this file.
        ASSERT_TRUE(file.SaveWorkFile(path("log.ZVK")));
        TestFiles::writeCp1252(path("members.csv"), QStringLiteral("F5AAA;12;Paul;\n"));
    }

    int run(const QStringList &arguments)
    {
        // Cleared first, so that a test may call run() several times and see only the last call's
        // output.
        out.clear();
        err.clear();
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        return runZvkTool(arguments, outStream, errStream);
    }

    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
    QStringList scoreArguments() const
    {
        // BadArgumentsAndUnreadableFilesFailWithoutOutput replaces entries by position: the log is
        // at index 1 and the country file at index 3.
        return {"score", path("log.ZVK"), "--cty", TestFiles::shipped("cty_wt.dat"), "--members", path("members.csv")};
    }
    QStringList adifArguments() const
    {
        return {"adif", path("log.ZVK"), "--cty", TestFiles::shipped("cty_wt.dat"), "--members", path("members.csv")};
    }
    // The real command, as the committee runs it on a log it received.
    QStringList statsArguments(const char *chartFolder) const
    {
        return {"stats", path("log.ZVK"), "--cty", TestFiles::shipped("cty_wt.dat"),
                "--members", path("members.csv"), "--png", path(chartFolder)};
    }

    QTemporaryDir dir;
    QString out;
    QString err;
};

TEST_F(ZvkToolTest, DumpShowsTheStationAndTheRowsAsLoaded)
{
    // ASSERT, since the lines are indexed below and a failed run may have printed too few.
    ASSERT_EQ(run({"dump", path("log.ZVK")}), 0);
    const QStringList lines = out.split(u'\n');
    EXPECT_EQ(lines[0], QStringLiteral("OperatorCall\tF6QQQ"));
    EXPECT_EQ(lines[1], QStringLiteral("StationCall\tF6QQQ/P"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Category\tMono-op")));
    EXPECT_TRUE(out.contains(QStringLiteral("Date\tHeure\tBde\tNr\tIndicatif\tn°ZVK\tRSTr\tRSTs\tPts\tMul\tPrénom\n")));
    // The last three columns, points, multiplier and first name, are empty: dump shows the row as
    // it was saved and does not score it.
    EXPECT_TRUE(out.contains(QStringLiteral("14/03/2026\t10:07\t40\t3\tW1AW\tNM\t599\t599\t\t\t\n")));
    EXPECT_TRUE(err.isEmpty());
}

TEST_F(ZvkToolTest, ScoreRecomputesEveryRow)
{
    ASSERT_EQ(run(scoreArguments()), 0) << err.toStdString();
    // The points are 5 + 0 + 2 + 20 = 27. The five places after them stand for the bands from 80 m
    // to 10 m: F5AAA has its M in the first, F8ZVK in the second, which makes 2 multipliers and 27
    // x 2 = 54. F5AAA/P is a duplicate although its call is written differently, and W1AW scores
    // without a multiplier.
    EXPECT_EQ(out, QStringLiteral("1\tF5AAA\t5\t M - - - -\n"
                                  "2\tF5AAA/P\t0\t*** DUPE ***\n"
                                  "3\tW1AW\t2\t          \n"
                                  "4\tF8ZVK\t20\t - M - - -\n"
                                  "  27 pts  x  2 multis  = 54\n"));
}

TEST_F(ZvkToolTest, CabrilloWritesTheReportToAFileOrToStandardOutput)
{
    // The power is given in lower case here and in upper case below. Both must give the same
    // report, with HIGH in it.
    ASSERT_EQ(run({"cabrillo", path("log.ZVK"), "--power", "high", "-o", path("report.CBR")}), 0)
        << err.toStdString();
    EXPECT_TRUE(out.isEmpty());
    // The file holds cp1252 bytes while run() catches text, so it is decoded before the two are
    // compared.
    const QString text = Cp1252::decode(TestFiles::read(path("report.CBR")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(lines.first(), QStringLiteral("START-OF-LOG: 3.0"));
    EXPECT_TRUE(lines.contains(QStringLiteral("CREATED-BY: MERIZAN ") + longProgramVersion()));
    EXPECT_TRUE(lines.contains(QStringLiteral("CALLSIGN: F6QQQ/P")));
    EXPECT_TRUE(lines.contains(QStringLiteral("CATEGORY-POWER: HIGH")));
    // Band 40 is written as 7000, the date 14/03/2026 as 2026-03-14, the time 10:07 as 1007 and
    // QSO number 3 as 003. What W1AW sent, NM, stands in the place of a number.
    EXPECT_TRUE(lines.contains(
        QStringLiteral("QSO:  7000 CW 2026-03-14 1007 F6QQQ/P       599        003 W1AW          599 NM   ")));
    // The last line also ends with CR LF, so the split leaves an empty string after END-OF-LOG.
    EXPECT_EQ(lines.mid(lines.size() - 2), (QStringList{QStringLiteral("END-OF-LOG:"), QString()}));

    ASSERT_EQ(run({"cabrillo", path("log.ZVK"), "--power", "HIGH"}), 0);
    EXPECT_EQ(out, text);

    // Choosing QRP is selecting the QRP button: the call gets its mark.
    ASSERT_EQ(run({"cabrillo", path("log.ZVK"), "--power", "QRP"}), 0);
    EXPECT_TRUE(out.contains(QStringLiteral("\r\nCALLSIGN: F6QQQ/P/QRP\r\n")));
}

TEST_F(ZvkToolTest, AdifWritesTheLogToAFileOrToStandardOutput)
{
    // The helper returns a new list each time, so the -o added here is not in the arguments of the
    // second run.
    ASSERT_EQ(run(adifArguments() << "-o" << path("log.ADI")), 0) << err.toStdString();
    EXPECT_TRUE(out.isEmpty());
    const QString text = Cp1252::decode(TestFiles::read(path("log.ADI")));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Six header lines, one line for each of the 4 QSOs, and the empty string after the last CR
    // LF. QSO n is therefore at index 5 + n: F5AAA at 6, W1AW at 8.
    ASSERT_EQ(lines.size(), 6 + 4 + 1);
    // The working file keeps the category, which is the confirmed one.
    EXPECT_EQ(lines[3], QStringLiteral("<APP_ZVK_CATEGORY:7>Mono-op "));
    // The number after the colon is the length of the value. A received number goes into SRX;
    // W1AW's NM, which is not one, goes into SRX_STRING.
    EXPECT_TRUE(lines[6].contains(QStringLiteral("<SRX:2>12 <APP_LOGGER32_USER_1:2>12 <DXCC:3>227 <EOR>")));
    EXPECT_TRUE(lines[8].contains(QStringLiteral("<CALL:4>W1AW ")));
    EXPECT_TRUE(lines[8].endsWith(QStringLiteral("<SRX_STRING:2>NM <DXCC:3>291 <EOR>")));

    ASSERT_EQ(run(adifArguments()), 0);
    EXPECT_EQ(out, text);
}

TEST_F(ZvkToolTest, ReportsReachStandardOutputByteForByte)
{
    // Writes the same report to a file first, as the bytes to compare with.
    ASSERT_EQ(run({"cabrillo", path("log.ZVK"), "--power", "LOW", "-o", path("report.CBR")}), 0);
    QProcess tool;
    // Needs the real program: run() hands over text streams, so it cannot show how the characters
    // are encoded or whether the line ends are changed on the way out.
    tool.start(QStringLiteral(ZVK_TOOL_PATH), {"cabrillo", path("log.ZVK"), "--power", "LOW"});
    ASSERT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitCode(), 0);
    const QByteArray bytes = tool.readAllStandardOutput();
    EXPECT_EQ(bytes, TestFiles::read(path("report.CBR")));
    // \xe9 and \xf4 are é and ô in cp1252, one byte each; in UTF-8 they would take two.
    EXPECT_TRUE(bytes.contains("\r\nNAME: J\xe9r\xf4me\r\n"));
}

TEST_F(ZvkToolTest, BadArgumentsAndUnreadableFilesFailWithoutOutput)
{
    // Code 2 stands for arguments that are wrong or incomplete, code 1 for correct arguments with
    // a file that cannot be read or written.
    struct Case {
        QStringList arguments;
        int code;
    };
    QStringList missingLog = scoreArguments();
    missingLog[1] = path("absent.ZVK");
    QStringList missingCty = scoreArguments();
    missingCty[3] = path("absent.dat");
    TestFiles::write(path("short.ZVK"), QByteArray(10, '\0'));
    // More records than any log: refused before it is read.
    QFile huge(path("huge.ZVK"));
    // resize() gives the file its length, 100001 x 328 = 32,800,328 bytes, without the test having
    // to write them.
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize(qint64(100001) * 328));
    huge.close();
    const Case cases[] = {
        {{}, 2},
        {{"frobnicate"}, 2},
        {{"dump"}, 2},
        {{"dump", path("absent.ZVK")}, 1},
        {{"dump", path("short.ZVK")}, 1},
        {{"dump", path("huge.ZVK")}, 1},
        {{"score", path("log.ZVK")}, 2},
        {{"score", path("log.ZVK"), "--cty"}, 2},
        {{"score", path("log.ZVK"), "--colour", "x"}, 2},
        {missingLog, 1},
        {missingCty, 1},
        // A single operator must say which power he used.
        {{"cabrillo", path("log.ZVK")}, 2},
        {{"cabrillo", path("log.ZVK"), "--power", "MEDIUM"}, 2},
        {{"cabrillo", path("log.ZVK"), "--power", "LOW", "-o"}, 2},
        {{"cabrillo", path("log.ZVK"), path("log.ZVK"), "--power", "LOW"}, 2},
        {{"cabrillo", path("absent.ZVK"), "--power", "LOW"}, 1},
        {{"cabrillo", path("log.ZVK"), "--power", "LOW", "-o", path("absent/report.CBR")}, 1},
        {{"adif", path("log.ZVK"), "--cty", TestFiles::shipped("cty_wt.dat")}, 2},
        {adifArguments() << "--qrp", 2},
        {{"adif", path("log.ZVK"), "--cty", TestFiles::shipped("cty_wt.dat"), "--members", path("absent.csv")}, 1},
        {adifArguments() << "-o" << path("absent/log.ADI"), 1},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(run(c.arguments), c.code) << c.arguments.join(u' ').toStdString();
        // Two cases write to a file under "absent": the tool must fail there rather than create
        // the folder.
        EXPECT_FALSE(QFileInfo::exists(path("absent"))) << c.arguments.join(u' ').toStdString();
        // Output and errors are kept apart: a failed command leaves standard output empty, so
        // nobody takes part of a report for a whole one, and says why on the error stream.
        EXPECT_TRUE(out.isEmpty()) << c.arguments.join(u' ').toStdString();
        EXPECT_FALSE(err.isEmpty()) << c.arguments.join(u' ').toStdString();
    }
}

TEST_F(ZvkToolTest, StatsPrintsTheBandTableWithTheScoreLineAndWritesTheCharts)
{
    QProcess tool;
    // The table is read from the program's standard output as UTF-8, unlike the reports above,
    // which are cp1252.
    tool.start(QStringLiteral(ZVK_TOOL_PATH), statsArguments("charts"));
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    // A row is printed for each of the five bands, also for those without a QSO. The Total row
    // adds them up: 2 + 2 QSOs, 1 duplicate, 5 + 22 points and 1 + 1 multipliers.
    EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()), QStringLiteral("Bande\tQSO\tDoublons\tPoints\tMultis\n"
                                                                              "80 m\t2\t1\t5\t1\n"
                                                                              "40 m\t2\t0\t22\t1\n"
                                                                              "20 m\t0\t0\t0\t0\n"
                                                                              "15 m\t0\t0\t0\t0\n"
                                                                              "10 m\t0\t0\t0\t0\n"
                                                                              "Total\t4\t1\t27\t2\n"
                                                                              "  27 pts  x  2 multis  = 54\n"));
    for (const char *chart : {"charts/qso_par_heure.png", "charts/score.png"}) {
        // A chart that was not written loads as a null image, whose size is 0 x 0, and so fails
        // the size check.
        const QImage image(path(chart));
        EXPECT_EQ(image.size(), QSize(1000, 600)) << chart;
    }

    // A folder that cannot be made is said, after the table.
    TestFiles::write(path("file"), "x");
    tool.start(QStringLiteral(ZVK_TOOL_PATH), statsArguments("file/charts"));
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(tool.readAllStandardError().contains("n'a pas pu"));
}

// Uses no fixture, as none of these commands needs a log. One QProcess serves for the three runs,
// each started after the one before has finished.
TEST(ZvkToolProgram, RunsAsACommand)
{
    QProcess tool;
    tool.start(QStringLiteral(ZVK_TOOL_PATH), {QStringLiteral("--help")});
    ASSERT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitCode(), 0);
    EXPECT_TRUE(tool.readAllStandardOutput().contains("dump FICHIER.ZVK"));

    tool.start(QStringLiteral(ZVK_TOOL_PATH), {QStringLiteral("--version")});
    ASSERT_TRUE(tool.waitForFinished(10000));
    EXPECT_EQ(tool.exitCode(), 0);
    // ZVK_VERSION is joined to the text when the test is compiled, so the tool and the test must
    // be built with the same version.
    EXPECT_EQ(tool.readAllStandardOutput(), QByteArray("zvk-tool " ZVK_VERSION "\n"));

    tool.start(QStringLiteral(ZVK_TOOL_PATH), {QStringLiteral("dump"), QStringLiteral("/nonexistent.ZVK")});
    ASSERT_TRUE(tool.waitForFinished(10000));
    // The code that the command returns must come out as the exit code of the process.
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(tool.readAllStandardOutput().isEmpty());
}

}
