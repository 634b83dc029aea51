#include "app/LogEngine.h"
#include "check/KnownCallsPanel.h"
#include "log/LogGrid.h"
#include "log/TForm_main.h"
#include "stats/TForm_statistiques.h"

#include "support/LogBuilder.h"
#include "support/ManualClock.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The log window with the partial-call check reading a small contest call
// list and member list, two QSOs already logged on 20 m, and the operator
// typing on the entry row, also on 20 m.
class KnownCallsPanelTest : public testing::Test {
protected:
    void open(const QString &callList)
    {
        TestFiles::writeCp1252(memberList(), QStringLiteral("F5BAA;77;Paul;\nF6QQQ;1234;Jean;\n"));
        TestFiles::write(dir.filePath(QStringLiteral("MASTER.SCP")), "F5BMI\nF5BZZ\nDF5BX\nK1ABC\n");
        QDir(folders.ConfigDir).mkpath(QStringLiteral("."));
        QFile::copy(TestFiles::shipped(QStringLiteral("cty_wt.dat")),
                    QDir(folders.ConfigDir).filePath(QStringLiteral("cty_wt.dat")));
        ASSERT_TRUE(engine.countries.BuildCountryTable());
        engine.station.StationCall = QStringLiteral("F5XYZ");
        engine.station.StationContinent = QStringLiteral("EU");
        engine.info.WorkFileName = QDir(folders.ContestFilesDir).filePath(QStringLiteral("TEST.ZVK"));
        engine.bands.CurrentBand = 3; // 20 m
        fillLog(engine.log, {{"20", "F5BZZ", "NM", "10:01"}, {"20", "F6QQQ", "1234", "10:03"}});
        engine.log.setCell(ColBand, engine.log.lastRow(), QStringLiteral("20"));
        engine.session.CalculClick();
        engine.callCheck.setSources({callList, memberList()});
        engine.callCheck.waitForReading();

        window.show();
        window.startLogging();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        panel = window.findChild<KnownCallsPanel *>();
        ASSERT_TRUE(panel);
    }
    QString memberList() const { return QDir(folders.DatabaseDir).filePath(QStringLiteral("ZVK_mini_2021.csv")); }

    void type(const QString &text)
    {
        QTest::keyClicks(QApplication::focusWidget(), text);
        QCoreApplication::processEvents();
    }

    QTemporaryDir dir;
    ProgramFolders folders = ProgramFolders::under(dir.path());
    RecordingDialogs dialogs;
    ManualClock clock;
    LogEngine engine{folders, dialogs, clock, QStringLiteral("V0")};
    TForm_main window{engine};
    KnownCallsPanel *panel = nullptr;
};

TEST_F(KnownCallsPanelTest, ShowsTheKnownCallsAsTheCallIsTypedAndTypesTheOneDoubleClicked)
{
    ASSERT_NO_FATAL_FAILURE(open(dir.filePath(QStringLiteral("MASTER.SCP"))));
    const int entry = engine.log.lastRow();
    type(QStringLiteral("f"));
    EXPECT_EQ(panel->shownCalls(), QStringList());

    type(QStringLiteral("5b"));
    EXPECT_EQ(panel->shownCalls(), (QStringList{"F5BAA", "F5BZZ", "F5BMI", "DF5BX"}));
    EXPECT_TRUE(panel->isShownWorked(QStringLiteral("F5BZZ")));
    EXPECT_FALSE(panel->isShownWorked(QStringLiteral("F5BAA")));
    EXPECT_EQ(panel->note(), QString());

    // Advice only: the grid holds what was typed and nothing else.
    type(QStringLiteral("mj"));
    EXPECT_EQ(engine.log.cells(ColCall, entry), QStringLiteral("F5BMJ"));
    EXPECT_EQ(panel->shownCalls(), QStringList());
    EXPECT_EQ(panel->shownNearCalls(), QStringList{QStringLiteral("F5BMI")});

    const QRect chip = panel->rectOf(QStringLiteral("F5BMI"));
    ASSERT_FALSE(chip.isEmpty());
    QTest::mouseDClick(panel, Qt::LeftButton, {}, chip.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(engine.log.cells(ColCall, entry), QStringLiteral("F5BMI"));
    EXPECT_EQ(window.Grille()->editor()->text(), QStringLiteral("F5BMI"));
    EXPECT_EQ(panel->shownCalls(), QStringList{QStringLiteral("F5BMI")});

    // Logged as usual; the new entry row starts with an empty panel.
    type(QStringLiteral(" \r"));
    EXPECT_EQ(engine.log.cells(ColCall, entry), QStringLiteral("F5BMI"));
    EXPECT_EQ(engine.log.lastRow(), entry + 1);
    EXPECT_EQ(panel->shownCalls(), QStringList());
    type(QStringLiteral("f5bm"));
    EXPECT_EQ(panel->shownCalls(), QStringList{QStringLiteral("F5BMI")});
    EXPECT_TRUE(panel->isShownWorked(QStringLiteral("F5BMI")));
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(KnownCallsPanelTest, WithoutTheCallListThePanelSaysSoAndStillAnswers)
{
    ASSERT_NO_FATAL_FAILURE(open(dir.filePath(QStringLiteral("absent/MASTER.SCP"))));
    type(QStringLiteral("f5b"));
    EXPECT_EQ(panel->shownCalls(), (QStringList{"F5BAA", "F5BZZ"}));
    EXPECT_EQ(panel->note(), QStringLiteral("Fichier SCP absent"));
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(KnownCallsPanelTest, TheStatisticsWindowAddsUpToTheScoreLine)
{
    ASSERT_NO_FATAL_FAILURE(open(dir.filePath(QStringLiteral("MASTER.SCP"))));
    window.findChild<QToolButton *>(QStringLiteral("SpeedButton_statistiques"))->click();
    auto *statistics = window.findChild<TForm_statistiques *>();
    ASSERT_TRUE(statistics);
    EXPECT_TRUE(statistics->isVisible());
    const QTableWidget *table = statistics->table();
    const int total = table->rowCount() - 1;
    EXPECT_EQ(table->item(total, 0)->text(), QStringLiteral("Total"));
    EXPECT_EQ(table->item(2, 1)->text(), QStringLiteral("2")); // 20 m
    EXPECT_EQ(statistics->scoreLabel()->text(), QStringLiteral("Score :") + window.scoreLabel()->text());
}

}
