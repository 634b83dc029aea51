// The commands that change the log's rows: delete and insert a QSO, open
// another working file.

#include "support/LogEngineFixture.h"
#include "support/TestFiles.h"

#include "entry/LogCommands.h"
#include "rules/QsoScorer.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kDeleteQuestion = QStringLiteral("Voulez-vous réellement supprimer ce QSO ?");

class LogCommandsTest : public LogEngineFixture {
protected:
    // Types each call as the operator would: the space leaves the call cell and Return logs the
    // row. The cursor must already be on the call of the entry row.
    void logQsos(const QStringList &calls)
    {
        for (const QString &call : calls)
            keys.type(call + QStringLiteral(" \r"));
    }

    // Row 0 is the header and is skipped; the entry row is included, so the list is one longer
    // than the count of QSOs.
    QStringList numbers() const
    {
        QStringList list;
        for (int row = 1; row < log.rowCount(); ++row)
            list << log.cells(ColNr, row);
        return list;
    }
};

TEST_F(LogCommandsTest, DeletingAQsoRenumbersAndRescoresTheLog)
{
    // QSO 8 repeats QSO 3 on the same band.
    logQsos({"F6QQQ", "JA1XYZ", "F5ABC", "F4AAA", "F4BBB", "W1AW", "F4CCC", "F5ABC", "F4DDD", "F8ZVK"});
    // Ten QSOs, the header and the entry row.
    ASSERT_EQ(log.rowCount(), 12);
    ASSERT_EQ(log.cells(ColMultiplier, 8), kDupeMark);
    ASSERT_TRUE(engine.book.title().endsWith(QStringLiteral("(10 QSO)")));

    keys.moveTo(3, ColMember);
    engine.commands.SupprimerClick(3);

    EXPECT_EQ(dialogs.questions, QStringList{kDeleteQuestion});
    ASSERT_EQ(log.rowCount(), 11);
    // The numbers close up behind the deleted row, and the entry row goes from 11 to 10.
    EXPECT_EQ(numbers(), QString("1 2 3 4 5 6 7 8 9 10").split(u' '));
    EXPECT_EQ(log.cells(ColCall, 3), QStringLiteral("F4AAA"));
    EXPECT_EQ(cursorOf(session), (Cell{3, ColCall}));
    EXPECT_TRUE(engine.book.title().endsWith(QStringLiteral("(9 QSO)")));
    // The repeat is now the first QSO with F5ABC on 80.
    EXPECT_EQ(log.cells(ColCall, 7), QStringLiteral("F5ABC"));
    // QSO 8 has moved up to row 7. It was a dupe only because of the deleted QSO 3, so the rows
    // below a deletion have to be scored again: it now earns its points and a multiplier.
    EXPECT_EQ(log.cells(ColMultiplier, 7), QStringLiteral(" M - - - -"));
    EXPECT_EQ(log.cells(ColPoints, 7), QStringLiteral("5"));
    EXPECT_EQ(session.scoreText(), QStringLiteral("  46 pts  x  4 multis  = 184"));
}

TEST_F(LogCommandsTest, NothingIsDeletedOnTheEntryRowOrWhenTheOperatorCancels)
{
    startWith({{"80", "F6QQQ", "1234"}, {"80", "F5ABC", "456"}});
    const int rows = log.rowCount();

    engine.commands.SupprimerClick(log.lastRow());
    EXPECT_TRUE(dialogs.questions.isEmpty()); // not even asked
    EXPECT_EQ(log.rowCount(), rows);

    // The question is asked this time, but the answer is no, so the rows must stay as they are.
    dialogs.answerOk = false;
    keys.moveTo(1, ColCall);
    engine.commands.SupprimerClick(1);
    EXPECT_EQ(dialogs.questions, QStringList{kDeleteQuestion});
    EXPECT_EQ(log.rowCount(), rows);
    EXPECT_EQ(log.cells(ColCall, 1), QStringLiteral("F6QQQ"));
}

TEST_F(LogCommandsTest, TheCaptionCountsTheRowsAsTheyStand)
{
    startWith({{"80", "F6QQQ", "1234"}, {"80", "F5ABC", "456"}});
    keys.moveTo(1, ColCall);
    // Puts an empty row above F6QQQ. The caption counts rows, not complete QSOs: five rows less
    // the header and the entry row make 3.
    engine.commands.InsererClick();
    EXPECT_TRUE(engine.book.title().endsWith(QStringLiteral("(3 QSO)")));
    keys.moveTo(2, ColCall); // the empty row goes again
    // Leaving the empty row has removed it, so row 1 is F6QQQ again when the deletion comes. Three
    // rows are left: the header, F5ABC and the entry row.
    engine.commands.SupprimerClick(1);
    EXPECT_EQ(log.rowCount(), 3);
    EXPECT_TRUE(engine.book.title().endsWith(QStringLiteral("(1 QSO)")));
}

TEST_F(LogCommandsTest, AnInsertedRowTakesTheBandAboveIt)
{
    struct Case {
        int row;
        const char *band;
    };
    // Row 1 has only the header above it and gets 80, although the QSO it pushes down is on 40.
    // Row 2 takes the 40 of the QSO above, not the 20 of the one it pushes down.
    for (const Case &c : {Case{1, "80"}, Case{2, "40"}}) {
        SCOPED_TRACE(c.row);
        startWith({{"40", "F6QQQ", "1234"}, {"20", "F5ABC", "456"}});
        keys.moveTo(c.row, ColMember);
        engine.commands.InsererClick();

        ASSERT_EQ(log.rowCount(), 5);
        const LogModel::Row inserted = log.row(c.row);
        EXPECT_EQ(inserted[ColBand], QString::fromUtf8(c.band));
        EXPECT_EQ(inserted[ColRstReceived], QStringLiteral("599"));
        EXPECT_EQ(inserted[ColRstSent], QStringLiteral("599"));
        EXPECT_EQ(inserted[ColCall], QString());
        EXPECT_EQ(inserted[ColDate], QString());
        // The QSO that stood on this row is now one lower, with its contents unchanged.
        EXPECT_EQ(log.cells(ColCall, c.row + 1), c.row == 1 ? QStringLiteral("F6QQQ") : QStringLiteral("F5ABC"));
        EXPECT_EQ(numbers(), QString("1 2 3 4").split(u' '));
        EXPECT_EQ(cursorOf(session), (Cell{c.row, ColCall}));
    }
}

TEST_F(LogCommandsTest, AnOpenedFileBecomesTheWorkingFile)
{
    // Another log, kept in another folder.
    const QString otherFolder = dir.filePath(QStringLiteral("Archives"));
    ASSERT_TRUE(QDir().mkpath(otherFolder));
    const QString other = QDir(otherFolder).filePath(QStringLiteral("ZVK_B.ZVK"));
    startWith({{"40", "F5ABC", "456"}, {"40", "JA1XYZ", "789"}});
    // Writes the log of two QSOs under the other name, to be opened further down.
    ASSERT_TRUE(engine.workFile.SaveWorkFile(other));

    engine.book.ResetLogGrid();
    // Typing goes where the cursor is, and the grid has just been reset to one entry row, so the
    // cursor is put on its call by hand.
    session.setCursor(1, ColCall);
    logQsos({"F6QQQ"});
    ASSERT_EQ(QFileInfo(workFilePath()).size(), 3 * 328);
    const QString firstFile = workFilePath();
    // Read before the file is opened, because opening moves ContestFilesDir to the folder of the
    // chosen file. The file dialog must still have started in the old one.
    const QString contestFolder = engine.folders.ContestFilesDir;

    dialogs.chosenFile = other;
    engine.commands.Ouvrir1Click();
    EXPECT_EQ(dialogs.fileDialogFolders, QStringList{contestFolder});
    EXPECT_EQ(engine.info.WorkFileName, other);
    EXPECT_EQ(engine.info.WorkFileTitle, QStringLiteral("ZVK_B.ZVK"));
    EXPECT_EQ(engine.folders.ContestFilesDir, otherFolder);
    // Two QSOs and the entry row, counted as a log typed here would be.
    EXPECT_TRUE(engine.book.title().endsWith(QStringLiteral("Fichier ZVK_B.ZVK (2 QSO)")));
    ASSERT_EQ(log.rowCount(), 4);
    EXPECT_EQ(log.cells(ColCall, 1), QStringLiteral("F5ABC"));
    // The score comes from the rows read in, and nothing of the earlier F6QQQ is left in it: 15 x
    // 2 = 30.
    EXPECT_EQ(session.scoreText(), QStringLiteral("  15 pts  x  2 multis  = 30"));
    EXPECT_EQ(cursorOf(session), (Cell{3, ColCall}));

    // The next QSO goes into the opened file; the first file is left alone.
    logQsos({"F6QQQ"});
    // Header, three QSOs and the entry row make five records. The first file keeps its three,
    // which shows that saving has moved to the new name.
    EXPECT_EQ(QFileInfo(other).size(), 5 * 328);
    EXPECT_EQ(QFileInfo(firstFile).size(), 3 * 328);
    // The entry row came from the opened file with its band, so the QSO typed on it is on 40.
    EXPECT_EQ(log.cells(ColBand, 3), QStringLiteral("40"));
    EXPECT_TRUE(engine.book.title().endsWith(QStringLiteral("(3 QSO)")));

    // Nothing chosen: nothing changes.
    dialogs.chosenFile.clear();
    engine.commands.Ouvrir1Click();
    EXPECT_EQ(engine.info.WorkFileName, other);
    EXPECT_EQ(log.rowCount(), 5);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

}
