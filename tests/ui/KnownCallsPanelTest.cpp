/*
 * Types calls into the real log window and compares what the panel of known calls shows after each
 * step. open() must come first in each test: it writes the call list, waits for it to be read,
 * logs two QSOs and puts the cursor on the entry row. The tests then cover matching and near
 * calls, a call taken by double click, a missing call list, and the totals of the statistics
 * window.
 */
#include "LogWindowFixture.h"

#include "support/TestFiles.h"
#include "windows/KnownCallsPanel.h"
#include "windows/LogGrid.h"
#include "windows/TForm_statistiques.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

// The log window with the partial-call check reading a small contest call
// list and the member list, two QSOs logged on 20 m, and the operator typing
// on the entry row, also on 20 m.
class KnownCallsPanelTest : public LogWindowFixture {
protected:
    // The path is a parameter so that a test can name a file that does not exist; MASTER.SCP is
    // written either way. An ASSERT in here only leaves this helper, which is why callers wrap it
    // in ASSERT_NO_FATAL_FAILURE.
    void open(const QString &callList)
    {
        TestFiles::write(dir.filePath(QStringLiteral("MASTER.SCP")), "F5BMI\nF5BZZ\nDF5BX\nK1ABC\n");
        engine.callCheck.setSources(
            {callList, QDir(folders.DatabaseDir).filePath(QStringLiteral("ZVK_mini_2021.csv"))});
        // Without this wait the first keys could be looked up before the lists are in.
        engine.callCheck.waitForReading();
        engine.bands.CurrentBand = 3; // 20 m
        startWith({{"20", "F5BZZ", "NM", "10:01"}, {"20", "F6QQQ", "1234", "10:03"}});
        engine.log.setCell(ColBand, engine.log.lastRow(), QStringLiteral("20"));
        panel = window.findChild<KnownCallsPanel *>();
        ASSERT_TRUE(panel);
        clickCell(engine.log.lastRow(), ColCall);
    }

    KnownCallsPanel *panel = nullptr;
};

TEST_F(KnownCallsPanelTest, ShowsTheKnownCallsAsTheCallIsTypedAndTypesTheOneDoubleClicked)
{
    ASSERT_NO_FATAL_FAILURE(open(dir.filePath(QStringLiteral("MASTER.SCP"))));
    const int entry = engine.log.lastRow();
    type(QStringLiteral("f"));
    // One letter is too short to list anything.
    EXPECT_EQ(panel->shownCalls(), QStringList());

    type(QStringLiteral("5"));
    // The letters may stand anywhere in the call, so DF5BX matches "F5" while K1ABC does not.
    // F5ABC comes from the member list alone.
    EXPECT_EQ(panel->shownCalls(), (QStringList{"F5ABC", "F5BZZ", "F5BMI", "DF5BX"}));
    EXPECT_TRUE(panel->isShownWorked(QStringLiteral("F5BZZ")));
    EXPECT_FALSE(panel->isShownWorked(QStringLiteral("F5ABC")));
    EXPECT_EQ(panel->note(), QString());

    // Advice only: the grid holds what was typed and nothing else.
    type(QStringLiteral("bmj"));
    EXPECT_EQ(engine.log.cells(ColCall, entry), QStringLiteral("F5BMJ"));
    EXPECT_EQ(panel->shownCalls(), QStringList());
    // No known call contains F5BMJ, but F5BMI differs from it by one letter, so it is offered as a
    // near call.
    EXPECT_EQ(panel->shownNearCalls(), QStringList{QStringLiteral("F5BMI")});

    // An empty rectangle would put the double click below on no call at all.
    const QRect chip = panel->rectOf(QStringLiteral("F5BMI"));
    ASSERT_FALSE(chip.isEmpty());
    QTest::mouseDClick(panel, Qt::LeftButton, {}, chip.center());
    QCoreApplication::processEvents();
    EXPECT_EQ(engine.log.cells(ColCall, entry), QStringLiteral("F5BMI"));
    // The open editor must take the call along with the log cell, because the next keys go on from
    // its text.
    EXPECT_EQ(window.Grille()->editor()->text(), QStringLiteral("F5BMI"));
    EXPECT_EQ(panel->shownCalls(), QStringList{QStringLiteral("F5BMI")});

    // Logged as usual; the new entry row starts with an empty panel.
    type(QStringLiteral(" \r"));
    EXPECT_EQ(engine.log.cells(ColCall, entry), QStringLiteral("F5BMI"));
    EXPECT_EQ(engine.log.lastRow(), entry + 1);
    EXPECT_EQ(panel->shownCalls(), QStringList());
    type(QStringLiteral("f5bm"));
    EXPECT_EQ(panel->shownCalls(), QStringList{QStringLiteral("F5BMI")});
    // F5BMI was known before but not worked; logging it a moment ago is what marks it.
    EXPECT_TRUE(panel->isShownWorked(QStringLiteral("F5BMI")));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

TEST_F(KnownCallsPanelTest, WithoutTheCallListThePanelSaysSoAndStillAnswers)
{
    ASSERT_NO_FATAL_FAILURE(open(dir.filePath(QStringLiteral("absent/MASTER.SCP"))));
    type(QStringLiteral("f5"));
    // F5ABC is found in the member list and F5BZZ in the log, as neither needs the absent file.
    EXPECT_EQ(panel->shownCalls(), (QStringList{"F5ABC", "F5BZZ"}));
    EXPECT_EQ(panel->note(), QStringLiteral("Fichier SCP absent (paquet hamradio-files)"));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

TEST_F(KnownCallsPanelTest, TheStatisticsWindowAddsUpToTheScoreLine)
{
    ASSERT_NO_FATAL_FAILURE(open(dir.filePath(QStringLiteral("MASTER.SCP"))));
    window.findChild<QToolButton *>(QStringLiteral("SpeedButton_statistiques"))->click();
    auto *statistics = window.findChild<TForm_statistiques *>();
    ASSERT_TRUE(statistics);
    EXPECT_TRUE(statistics->isVisible());
    const QTableWidget *table = statistics->table();
    // The last row holds the total, so the index follows the number of rows above it.
    const int total = table->rowCount() - 1;
    EXPECT_EQ(table->item(total, 0)->text(), QStringLiteral("Total"));
    EXPECT_EQ(table->item(2, 1)->text(), QStringLiteral("2")); // 20 m
    EXPECT_EQ(statistics->scoreLabel()->text(), QStringLiteral("Score :") + window.scoreLabel()->text());
}

}
