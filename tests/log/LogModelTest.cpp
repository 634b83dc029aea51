#include "model/LogModel.h"

#include <gtest/gtest.h>

namespace {

// A cursor left behind by a shorter log, or a column off by one, must never
// reach memory outside the rows.
TEST(LogModel, CellsOutsideTheLogReadEmptyAndTakeNoText)
{
    LogModel log;
    log.setCell(ColCall, 1, QStringLiteral("F5AAA"));
    int changes = 0;
    QObject::connect(&log, &LogModel::cellChanged, [&changes] { ++changes; });

    const std::pair<int, int> outside[] = {{ColCall, 2}, {ColCall, -1}, {-1, 1}, {kLogColumnCount, 1}, {0, 1000}};
    for (const auto &[col, row] : outside) {
        EXPECT_TRUE(log.cells(col, row).isEmpty()) << col << ',' << row;
        log.setCell(col, row, QStringLiteral("X"));
        EXPECT_TRUE(log.row(row)[ColCall].isEmpty() || row == 1) << col << ',' << row;
    }
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(log.rowCount(), 2);
    EXPECT_EQ(log.cells(ColCall, 1), QStringLiteral("F5AAA"));
    EXPECT_TRUE(log.cells(ColCall, 2).isEmpty());
}

// The working file is encoded on another thread from a copy of the rows
// taken when the QSO was logged: whatever the log does afterwards (over
// several chunks of rows), the copy reads as the log did, and the log as it
// should.
TEST(LogModel, ACopyOfTheRowsKeepsTheLogAsItWasWhenTaken)
{
    LogModel log;
    const int qsos = 300;
    log.setRowCount(qsos + 2);
    for (int row = 1; row <= qsos; ++row)
        log.setCell(ColCall, row, QStringLiteral("F%1").arg(row));
    const LogRows taken = log.rows();

    log.setCell(ColCall, 5, QStringLiteral("CHANGED"));
    log.insertRow(10);
    log.removeRow(200);
    log.appendRow();
    log.setCell(ColCall, log.lastRow(), QStringLiteral("NEW"));

    ASSERT_EQ(taken.size(), qsos + 2);
    for (int row = 1; row <= qsos; ++row)
        ASSERT_EQ(taken[row][ColCall], QStringLiteral("F%1").arg(row)) << row;
    EXPECT_EQ(taken[0][ColCall], log.cells(ColCall, 0)); // the header
    EXPECT_EQ(log.rowCount(), qsos + 3);
    EXPECT_EQ(log.cells(ColCall, 5), QStringLiteral("CHANGED"));
    EXPECT_TRUE(log.cells(ColCall, 10).isEmpty());
    EXPECT_EQ(log.cells(ColCall, 11), QStringLiteral("F10"));
    EXPECT_EQ(log.cells(ColCall, 199), QStringLiteral("F198"));
    EXPECT_EQ(log.cells(ColCall, 200), QStringLiteral("F200"));
    EXPECT_EQ(log.cells(ColCall, qsos), QStringLiteral("F300"));
    EXPECT_TRUE(log.cells(ColCall, qsos + 1).isEmpty());
    EXPECT_EQ(log.cells(ColCall, qsos + 2), QStringLiteral("NEW"));

    // Shrinking and growing again gives empty rows, not old ones.
    log.setRowCount(3);
    log.setRowCount(qsos);
    EXPECT_EQ(log.cells(ColCall, 2), QStringLiteral("F2"));
    EXPECT_TRUE(log.cells(ColCall, 3).isEmpty());
    EXPECT_TRUE(log.cells(ColCall, qsos - 1).isEmpty());
}

}
