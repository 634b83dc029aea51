/*
 * Runs the built tool's stats command as a separate process on a small saved log, and checks the
 * table it prints, the charts it writes and its exit code. The log and the members file are made
 * first in a temporary folder, which also receives the charts. A second run gives a chart folder
 * that cannot be made and expects failure.
 */
#include "files/WorkFile.h"
#include "support/LogBuilder.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The real command, as the committee runs it on a log it received.
TEST(StatsCommand, PrintsTheBandTableWithTheScoreLineAndWritesTheCharts)
{
    QTemporaryDir dir;
    const auto path = [&](const char *name) { return dir.filePath(QString::fromLatin1(name)); };
    StationData station;
    station.StationCall = QStringLiteral("F6QQQ");
    LogModel log;
    // On 80 m, F5AAA/P counts as a duplicate of F5AAA, which leaves 2 QSOs, 1 duplicate, 5 points
    // and 1 multiplier. On 40 m the two QSOs bring 22 points and 1 multiplier. The total is 5 + 22
    // = 27 points, times 2 multipliers, 54.
    fillLog(log, {{"80", "F5AAA", "12", "10:00"},
                  {"80", "F5AAA/P", "12", "10:03"},
                  {"40", "W1AW", "NM", "11:07"},
                  {"40", "F8ZVK", "1", "11:09"}});
    WorkFileInfo info;
    Bands bands;
    RigState rig;
    RecordingDialogs dialogs;
    ASSERT_TRUE(WorkFile({log, station, info, bands, rig, dialogs}).SaveWorkFile(path("log.ZVK")));
    TestFiles::writeCp1252(path("members.csv"), QStringLiteral("F5AAA;12;Paul;\n"));

    QProcess tool;
    tool.start(QStringLiteral(ZVK_TOOL_PATH), {"stats", path("log.ZVK"), "--cty", TestFiles::shipped("cty_wt.dat"),
                                               "--members", path("members.csv"), "--png", path("charts")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    // The text after << is evaluated only when the check fails, so the error output is read just
    // for the message.
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()), QStringLiteral("Bande\tQSO\tDoublons\tPoints\tMultis\n"
                                                                              "80 m\t2\t1\t5\t1\n"
                                                                              "40 m\t2\t0\t22\t1\n"
                                                                              "20 m\t0\t0\t0\t0\n"
                                                                              "15 m\t0\t0\t0\t0\n"
                                                                              "10 m\t0\t0\t0\t0\n"
                                                                              "Total\t4\t1\t27\t2\n"
                                                                              "  27 pts  x  2 multis  = 54\n"));
    for (const char *chart : {"charts/qso_par_heure.png", "charts/score.png"}) {
        // An image that is missing or cannot be read loads as a null one of size 0 x 0, so the
        // size check covers that too.
        const QImage image(path(chart));
        EXPECT_EQ(image.size(), QSize(1000, 600)) << chart;
    }

    // A folder that cannot be made is said, after the table.
    TestFiles::write(path("file"), "x");
    tool.start(QStringLiteral(ZVK_TOOL_PATH), {"stats", path("log.ZVK"), "--cty", TestFiles::shipped("cty_wt.dat"),
                                               "--members", path("members.csv"), "--png", path("file/charts")});
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 1);
    EXPECT_TRUE(tool.readAllStandardError().contains("n'a pas pu"));
}

}
