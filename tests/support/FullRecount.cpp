/*
 * Scores a copy of the rows with a scorer and calculator built for it, so the result does not lean
 * on the caller's running count, then compares the cells first and the totals last. The log passed
 * in is only read.
 */
#include "FullRecount.h"

#include "RecordingDialogs.h"
#include "model/LogModel.h"
#include "rules/QsoScorer.h"

#include <gtest/gtest.h>

void expectMatchesFullRecount(const LogModel &log, CountryResolver &countries, const StationData &station,
                              ScoreCalculator::Totals shown, const QString &step)
{
    LogModel copy;
    QVector<LogModel::Row> rows;
    // Row 0 is left out, while the entry row goes along with the QSOs.
    for (int row = 1; row < log.rowCount(); ++row)
        rows.append(log.row(row));
    copy.replaceRows(rows);
    RecordingDialogs dialogs;
    QsoScorer scorer(copy, countries, station, dialogs);
    ScoreCalculator full(copy, scorer, countries, dialogs);
    full.RecomputeAllQsos();
    const std::string where = step.toStdString();
    // ASSERT_EQ leaves this function at the first mismatch, but not the test that called it.
    for (int row = 1; row < log.rowCount(); ++row) {
        ASSERT_EQ(log.cells(ColMultiplier, row), copy.cells(ColMultiplier, row)) << where << ", row " << row;
        ASSERT_EQ(log.cells(ColPoints, row), copy.cells(ColPoints, row)) << where << ", row " << row;
    }
    // The totals the cells add up to, summed apart from any score keeping.
    const ScoreCalculator::Totals cells = ScoreCalculator::totalsOf(copy, copy.lastRow() - 1);
    ASSERT_EQ(shown.points, cells.points) << where;
    ASSERT_EQ(shown.multipliers, cells.multipliers) << where;
}
