// Correcting logged QSOs in the real log window, typed as the operator types
// them: each correction is one change of its QSO, saved and scored when it
// is validated, and the next call heard always goes to the entry row.

#include "LogWindowFixture.h"

#include "files/WorkFileFormat.h"
#include "reports/AdifWriter.h"
#include "reports/CabrilloWriter.h"
#include "windows/LogGrid.h"
#include "windows/LogTableModel.h"

#include "support/TestFiles.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTest>
#include <QToolButton>

namespace {

class CorrectionTest : public LogWindowFixture {
protected:
    void SetUp() override
    {
        LogWindowFixture::SetUp();
        startLog();
    }

    void startLog()
    {
        engine.log.clearRows();
        startWith({{"80", "F6QQQ", "1234", "10:10"}, {"80", "F8DBF", "NM", "10:20"}, {"80", "F5ABC", "77", "10:30"}});
    }

    void click(const QString &button)
    {
        window.findChild<QToolButton *>(button)->click();
        QCoreApplication::processEvents();
    }

    QStringList calls() const
    {
        QStringList shown;
        for (int row = 1; row < engine.log.lastRow(); ++row)
            shown << cell(ColCall, row);
        return shown;
    }

    // The working file holds the log as shown, and the score line is what a
    // full recalculation gives.
    void expectSavedAndScored()
    {
        const auto saved = WorkFileFormat::decode(TestFiles::read(engine.info.WorkFileName));
        ASSERT_TRUE(saved);
        ASSERT_EQ(saved->rows.size(), engine.log.lastRow());
        for (int row = 1; row < engine.log.lastRow(); ++row) {
            for (const int col : {ColDate, ColTime, ColBand, ColCall, ColMember}) {
                const QString shown = col == ColDate ? LogTableModel::shownText(col, cell(col, row)) : cell(col, row);
                EXPECT_EQ(saved->rows[row - 1][size_t(col)], shown) << "row " << row << ", column " << col;
            }
        }
        const QString shown = window.scoreLabel()->text();
        EXPECT_EQ(shown, engine.calculator.RecalculateScore());
    }
};

// The next station heard, typed after a correction, is a new QSO.
TEST_F(CorrectionTest, TheNextCallAfterACorrectionIsANewQso)
{
    struct Case {
        const char *name;
        bool deferred; // corrected in deferred entry, then back to real time
        const char *correction;
    };
    const Case cases[] = {
        {"Space then Return", false, "f6qqr \r"},
        {"Return without Space", false, "\r"},
        {"deferred, then real time", true, "\r"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        engine.session.setRealTimeMode(true);
        startLog();
        if (c.deferred)
            setDeferred();
        clickCell(1, ColCall);
        type(QString::fromUtf8(c.correction));
        if (c.deferred)
            click(QStringLiteral("SpeedButton_direct"));
        type(QStringLiteral("ha5xx \r"));

        const QString first = c.correction[0] == 'f' ? QStringLiteral("F6QQR") : QStringLiteral("F6QQQ");
        EXPECT_EQ(calls(), (QStringList{first, QStringLiteral("F8DBF"), QStringLiteral("F5ABC"),
                                        QStringLiteral("HA5XX")}));
        EXPECT_EQ(cell(ColMember, 2), QStringLiteral("NM"));
        EXPECT_EQ(engine.session.row(), 5);
        expectSavedAndScored();
    }
}

TEST_F(CorrectionTest, ACorrectionKeepsTheQsoUntilItIsValidatedOrGivenBack)
{
    const LogModel::Row before = engine.log.row(1);
    doubleClickCell(1, ColCall);
    press(Qt::Key_End);
    type(QStringLiteral("x"));
    // Number, points and first name wait for the validation.
    EXPECT_EQ(cell(ColCall, 1), QStringLiteral("F6QQQX"));
    EXPECT_EQ(cell(ColMember, 1), QStringLiteral("1234"));
    EXPECT_EQ(cell(ColPoints, 1), QStringLiteral("5"));
    press(Qt::Key_Escape);
    EXPECT_EQ(engine.log.row(1), before);

    // Left by a click: validated as Return would, the new call looked up.
    type(QStringLiteral("x"));
    clickCell(3, ColMember);
    EXPECT_EQ(cell(ColCall, 1), QStringLiteral("F6QQQX"));
    EXPECT_EQ(cell(ColMember, 1), QStringLiteral("NM"));
    EXPECT_EQ(cell(ColPoints, 1), QStringLiteral("1"));
    expectSavedAndScored();

    // A call wiped and left empty gives the QSO back, and says why.
    clickCell(2, ColCall);
    press(Qt::Key_W, Qt::AltModifier);
    EXPECT_EQ(cell(ColCall, 2), QString());
    clickCell(3, ColCall);
    EXPECT_EQ(cell(ColCall, 2), QStringLiteral("F8DBF"));
    EXPECT_EQ(cell(ColMember, 2), QStringLiteral("NM"));
    EXPECT_TRUE(window.findChild<QLabel *>(QStringLiteral("Statictext1"))->text().contains(QStringLiteral("rendu")));
    expectSavedAndScored();
}

TEST_F(CorrectionTest, AnInvalidDateOrTimeNeverReachesTheLog)
{
    doubleClickCell(2, ColTime);
    press(Qt::Key_Home);
    type(QStringLiteral("2561"));
    EXPECT_EQ(boxes.texts, QStringList{kInvalidTimeMessage});
    type(QStringLiteral("\r"));
    EXPECT_EQ(cell(ColTime, 2), QStringLiteral("10:20"));
    EXPECT_EQ(engine.session.row(), 4);

    doubleClickCell(2, ColDate);
    press(Qt::Key_Home);
    type(QStringLiteral("321326"));
    EXPECT_EQ(boxes.texts.size(), 2);
    clickCell(1, ColCall);
    EXPECT_EQ(cell(ColDate, 2), QStringLiteral("14/03/2026"));

    // In deferred entry a date before the QSO above is a warning only.
    setDeferred();
    doubleClickCell(4, ColDate);
    press(Qt::Key_Home);
    type(QStringLiteral("130326"));
    EXPECT_EQ(boxes.texts.last(), kEarlierDateMessage);
    type(QStringLiteral("0905f4aaa \r"));
    ASSERT_EQ(calls().size(), 4);
    EXPECT_EQ(cell(ColDate, 4), QStringLiteral("13/03/26"));
    EXPECT_EQ(cell(ColTime, 4), QStringLiteral("09:05"));
    expectSavedAndScored();
}

TEST_F(CorrectionTest, InsertionsAndDeletionsAreSavedAtOnce)
{
    clickCell(2, ColCall);
    click(QStringLiteral("SpeedButton_inserer"));
    // Left empty, by a click or by Return: the row goes again, and no
    // report ever sees it.
    clickCell(1, ColCall);
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("F6QQQ"), QStringLiteral("F8DBF"), QStringLiteral("F5ABC")}));
    EXPECT_EQ(cell(ColNr, 3), QStringLiteral("3"));
    click(QStringLiteral("SpeedButton_inserer"));
    type(QStringLiteral("\r"));
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("F6QQQ"), QStringLiteral("F8DBF"), QStringLiteral("F5ABC")}));
    EXPECT_EQ(engine.session.row(), 4);

    // Filled: a QSO needs its date and time before it is logged.
    clickCell(2, ColCall);
    click(QStringLiteral("SpeedButton_inserer"));
    type(QStringLiteral("dl1abc\r"));
    EXPECT_EQ(engine.session.col(), ColDate);
    type(QStringLiteral("1403261015"));
    type(QStringLiteral("\r"));
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("F6QQQ"), QStringLiteral("DL1ABC"), QStringLiteral("F8DBF"),
                                    QStringLiteral("F5ABC")}));
    EXPECT_EQ(cell(ColNr, 4), QStringLiteral("4"));
    expectSavedAndScored();

    clickCell(3, ColCall);
    click(QStringLiteral("SpeedButton_supprimer"));
    EXPECT_EQ(calls(), (QStringList{QStringLiteral("F6QQQ"), QStringLiteral("DL1ABC"), QStringLiteral("F5ABC")}));
    expectSavedAndScored();
    // The keys are back in the grid, not on the tool bar.
    type(QStringLiteral("f5a"));
    EXPECT_EQ(cell(ColCall, 3), QStringLiteral("F5ABCF5A"));
    press(Qt::Key_Escape);
    EXPECT_EQ(cell(ColCall, 3), QStringLiteral("F5ABC"));
}

// A command chosen from the keyboard leaves the menu bar with the keys; its
// box closed, they go back to the grid, not to the menu bar.
TEST_F(CorrectionTest, AfterAMenuCommandAndItsBoxTheKeysAreTheGrids)
{
    QAction *deferred = nullptr;
    for (QAction *action : window.findChildren<QAction *>()) {
        if (action->text() == QStringLiteral("Temps différé"))
            deferred = action;
    }
    ASSERT_NE(deferred, nullptr);
    window.menuBar()->setFocus(Qt::MenuBarFocusReason);
    deferred->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Vous passez maintenant en saisie en temps différé")});
    type(QStringLiteral("f5a"));
    EXPECT_EQ(cell(ColCall, 4), QStringLiteral("F5A"));
}

TEST_F(CorrectionTest, AnInsertedRowLeftEmptyIsNeverReported)
{
    clickCell(2, ColCall);
    click(QStringLiteral("SpeedButton_inserer"));
    const CabrilloWriter cabrillo(engine.log, engine.station, QStringLiteral("V0"));
    const QStringList qsoLines = cabrillo.Lines({}).filter(QStringLiteral("QSO:"));
    EXPECT_EQ(qsoLines.size(), 3);
    AdifWriter adif(engine.log, engine.station, engine.members, engine.countries, QStringLiteral("V0"));
    EXPECT_EQ(adif.Lines().filter(QStringLiteral("<CALL:")).size(), 3);
}

TEST_F(CorrectionTest, TheCallCellTakesOnlyWhatACallHolds)
{
    press(Qt::Key_Minus, Qt::KeypadModifier);
    press(Qt::Key_Asterisk, Qt::KeypadModifier);
    press(Qt::Key_Slash, Qt::KeypadModifier);
    EXPECT_EQ(cell(ColCall, 4), QStringLiteral("/"));
    press(Qt::Key_Backspace);
    type(QStringLiteral("dl1abcdefghijklmnopqrstuvwxyz0123456"));
    EXPECT_EQ(cell(ColCall, 4), QStringLiteral("DL1ABCDEFGHIJKL"));

    // Return straight after the call looks it up, then logs.
    press(Qt::Key_W, Qt::AltModifier);
    type(QStringLiteral("f6qqq\r"));
    EXPECT_EQ(cell(ColMember, 4), QStringLiteral("1234"));
    EXPECT_EQ(cell(ColMultiplier, 4), QStringLiteral("*** DUPE ***"));
    EXPECT_EQ(engine.session.row(), 5);
    expectSavedAndScored();
}

// No key goes round between the grid and its editor, and none of those the
// grid does not use changes a cell.
TEST_F(CorrectionTest, KeysTheGridDoesNotUseGoNowhere)
{
    const QVector<LogModel::Row> before = [this] {
        QVector<LogModel::Row> rows;
        for (int row = 1; row <= engine.log.lastRow(); ++row)
            rows << engine.log.row(row);
        return rows;
    }();
    const Qt::KeyboardModifiers modifiers[] = {Qt::ControlModifier, Qt::AltModifier,
                                               Qt::ControlModifier | Qt::ShiftModifier};
    for (const int row : {2, 4}) {
        for (int col = 0; col < kLogColumnCount; ++col) {
            clickCell(row, col);
            for (const Qt::KeyboardModifiers modifier : modifiers) {
                for (int key = Qt::Key_0; key <= Qt::Key_Z; ++key) {
                    if (key > Qt::Key_9 && key < Qt::Key_A)
                        continue;
                    // Alt+W wipes the QSO: a key the grid uses.
                    if (modifier == Qt::AltModifier && key == Qt::Key_W)
                        continue;
                    QTest::keyClick(keysTarget(), Qt::Key(key), modifier);
                }
            }
        }
    }
    QCoreApplication::processEvents();
    for (int row = 1; row <= engine.log.lastRow(); ++row)
        EXPECT_EQ(engine.log.row(row), before[row - 1]) << "row " << row;
}

}
