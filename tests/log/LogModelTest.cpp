#include "log/LogModel.h"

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

}
