/*
 * Checks how the log grid grows: a reset gives a header and one entry row, and a new row is added
 * only under a complete QSO. The fixture wires a LogBook to a real log, bands and working file in
 * a temporary folder, with recorded dialogs in place of windows. Each successful append also saves
 * the file and announces a new title, so the tests look at the grid, the disk and the signal
 * together.
 */
#include "entry/LogBook.h"

#include "files/WorkFile.h"
#include "model/LogModel.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class LogBookTest : public testing::Test {
protected:
    void SetUp() override
    {
        info.WorkFileName = dir.filePath(QStringLiteral("ZVK2026.ZVK"));
        info.WorkFileTitle = QStringLiteral("ZVK2026.ZVK");
        book.ResetLogGrid();
    }

    QTemporaryDir dir;
    RecordingDialogs dialogs;
    LogModel log;
    StationData station;
    WorkFileInfo info;
    Bands bands;
    RigState rig;
    // These last three are built from the members above them, and members are built in the order
    // they are declared, so they must stay below.
    QsoChange change{log};
    WorkFile workFile{{log, change, station, info, bands, rig, dialogs}};
    LogBook book{log, bands, workFile, info, QStringLiteral("V1.0")};
};

TEST_F(LogBookTest, AFreshLogHasItsHeaderAndOneEntryRow)
{
    ASSERT_EQ(log.rowCount(), 2);
    EXPECT_EQ(log.cells(ColCall, 0), QStringLiteral("      Indicatif "));
    EXPECT_EQ(log.cells(ColFirstName, 0), QStringLiteral("      Prénom"));
    EXPECT_EQ(log.cells(ColNr, 1), QStringLiteral("1"));
    EXPECT_EQ(log.cells(ColBand, 1), QStringLiteral("80"));
    EXPECT_EQ(log.cells(ColRstReceived, 1), QStringLiteral("599"));
    EXPECT_EQ(log.cells(ColRstSent, 1), QStringLiteral("599"));
    EXPECT_TRUE(book.title().endsWith(QStringLiteral("(0 QSO)")));
}

TEST_F(LogBookTest, AppendsOnlyUnderACompleteQso)
{
    log.setCell(ColCall, 1, QStringLiteral("F6QQQ"));
    EXPECT_FALSE(book.Ajouter1Click()); // no member number yet
    EXPECT_EQ(log.rowCount(), 2);
    EXPECT_FALSE(QFileInfo::exists(info.WorkFileName));

    // NM is enough to make the QSO complete; the cell need not hold a number.
    log.setCell(ColMember, 1, QStringLiteral("NM"));
    // Changed after row 1 got its band, so only the row about to be added is on 20.
    bands.CurrentBand = 3;
    QStringList titles;
    QObject::connect(&book, &LogBook::titleChanged, [&](const QString &t) { titles << t; });
    EXPECT_TRUE(book.Ajouter1Click());

    ASSERT_EQ(log.rowCount(), 3);
    EXPECT_EQ(log.cells(ColNr, 2), QStringLiteral("2"));
    EXPECT_EQ(log.cells(ColBand, 2), QStringLiteral("20"));
    EXPECT_EQ(log.cells(ColRstReceived, 2), QStringLiteral("599"));
    EXPECT_EQ(log.cells(ColCall, 2), QString());
    EXPECT_EQ(book.QsoCount(), 1);
    EXPECT_EQ(titles, QStringList{QStringLiteral("Kalmorinde ZVK-HF  V1.0 : Fichier ZVK2026.ZVK (1 QSO)")});
    // Every logged QSO is on disk at once.
    EXPECT_EQ(QFileInfo(info.WorkFileName).size(), 3 * 328);

    // The rig outside the bands: the next row is on "X", a band the entry
    // row can be logged on, not the table's "0".
    log.setCell(ColCall, 2, QStringLiteral("F5ABC"));
    log.setCell(ColMember, 2, QStringLiteral("NM"));
    bands.CurrentBand = 0;
    EXPECT_TRUE(book.Ajouter1Click());
    EXPECT_EQ(log.cells(ColBand, 3), QStringLiteral("X"));
}

}
