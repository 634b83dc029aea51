#include "app/LogEngine.h"
#include "log/LogGrid.h"
#include "log/TForm_main.h"

#include "support/ManualClock.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// The real window, offscreen, with keys typed as the operator types them:
// each key goes to whatever has the focus (the grid, then its cell editor).
class MainWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        QDir(folders.ConfigDir).mkpath(QStringLiteral("."));
        QFile::copy(TestFiles::shipped(QStringLiteral("cty_wt.dat")),
                    QDir(folders.ConfigDir).filePath(QStringLiteral("cty_wt.dat")));
        TestFiles::writeCp1252(QDir(folders.DatabaseDir).filePath(QStringLiteral("ZVK_mini_2021.csv")),
                               QStringLiteral("F6QQQ;1234;Jean;\nF5ABC;77;Hélène;\n"));
        ASSERT_TRUE(engine.countries.BuildCountryTable());
        engine.station.StationCall = QStringLiteral("F5XYZ");
        engine.station.StationContinent = QStringLiteral("EU");
        engine.info.WorkFileName = QDir(folders.ContestFilesDir).filePath(QStringLiteral("TEST.ZVK"));
        engine.info.WorkFileTitle = QStringLiteral("TEST.ZVK");
        engine.book.ResetLogGrid();
        window.show();
        window.startLogging();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void type(const QString &text)
    {
        for (const QChar c : text) {
            if (c == u'\r')
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            else
                QTest::keyClicks(QApplication::focusWidget(), QString(c));
            QCoreApplication::processEvents();
        }
    }

    QString cell(int col, int row) const { return engine.log.cells(col, row); }

    QTemporaryDir dir;
    ProgramFolders folders = ProgramFolders::under(dir.path());
    RecordingDialogs dialogs;
    ManualClock clock;
    LogEngine engine{folders, dialogs, clock, QStringLiteral("V0")};
    TForm_main window{engine};
};

TEST_F(MainWindowTest, TypesARealTimeQsoIntoTheGrid)
{
    type(QStringLiteral("f6qqq \r"));
    EXPECT_EQ(cell(ColCall, 1), QStringLiteral("F6QQQ"));
    EXPECT_EQ(cell(ColMember, 1), QStringLiteral("1234"));
    EXPECT_EQ(cell(ColFirstName, 1), QStringLiteral("Jean"));
    EXPECT_EQ(cell(ColDate, 1), QStringLiteral("14/03/2026"));
    EXPECT_EQ(cell(ColTime, 1), QStringLiteral("10:05"));
    EXPECT_EQ(engine.log.rowCount(), 3);
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("(2 QSO)")));
    EXPECT_EQ(window.scoreLabel()->text(), QStringLiteral("  5 pts  x  1 multis  = 5"));
    EXPECT_EQ(QFileInfo(engine.info.WorkFileName).size(), 3 * 328);

    type(QStringLiteral("f6qqq/p "));
    EXPECT_EQ(cell(ColMultiplier, 2), QStringLiteral("*** DUPE ***"));
    EXPECT_EQ(engine.session.row(), 2);
    EXPECT_EQ(engine.session.col(), ColMember);
}

TEST_F(MainWindowTest, TypesADeferredQsoThroughTheMasks)
{
    window.findChild<QToolButton *>(QStringLiteral("SpeedButton_differe"))->click();
    EXPECT_EQ(window.modeLabel()->text(), QStringLiteral("   Saisie en temps différé   "));
    EXPECT_EQ(cell(ColTime, 1), QString());
    // Space on the member column sends the cursor to the date column.
    engine.session.setCursor(1, ColDate);
    window.Grille()->followSession(true);
    type(QStringLiteral("140326"));
    EXPECT_EQ(cell(ColDate, 1), QStringLiteral("14/03/26"));
    EXPECT_EQ(engine.session.col(), ColTime);
    type(QStringLiteral("1015"));
    EXPECT_EQ(cell(ColTime, 1), QStringLiteral("10:15"));
    EXPECT_EQ(engine.session.col(), ColCall);
    type(QStringLiteral("f5abc \r"));
    EXPECT_EQ(engine.log.rowCount(), 3);
    EXPECT_EQ(cell(ColMember, 1), QStringLiteral("77"));
    EXPECT_EQ(engine.session.row(), 2);
    EXPECT_EQ(engine.session.col(), ColDate);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

}
