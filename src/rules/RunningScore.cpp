#include "RunningScore.h"

#include "QsoScorer.h"
#include "model/LogModel.h"

#include <algorithm>

RunningScore::RunningScore(LogModel &log, QsoScorer &scorer, QObject *parent)
    : QObject(parent), m_log(log), m_scorer(scorer)
{
    connect(&log, &LogModel::cellChanged, this, &RunningScore::cellChanged);
    connect(&log, &LogModel::rowInserted, this, &RunningScore::rowInserted);
    connect(&log, &LogModel::rowRemoved, this, &RunningScore::rowRemoved);
    connect(&log, &LogModel::rowsReset, this, &RunningScore::forgetAll);
}

void RunningScore::recountAll()
{
    m_index.clear();
    m_index.reserve(m_log.rowCount());
    m_rows.assign(size_t(m_log.rowCount()), Counted{});
    m_pending.clear();
    m_points = 0;
    m_multipliers = 0;
    m_stale = false;
    // What is typed on the entry row scores once it is logged: a half-typed
    // call is no QSO of the score.
    for (int row = 1; row < m_log.lastRow(); ++row) {
        Counted &counted = m_rows[size_t(row)];
        counted.call = m_log.cells(ColCall, row);
        counted.band = m_log.cells(ColBand, row);
        m_index.add(counted.call, counted.band, row);
        rescore(row);
    }
}

void RunningScore::update()
{
    if (m_stale) {
        recountAll();
        return;
    }
    std::sort(m_pending.begin(), m_pending.end());
    m_pending.erase(std::unique(m_pending.begin(), m_pending.end()), m_pending.end());
    // Rescoring a row never marks another as changed: the list stays put.
    const std::vector<int> pending = std::move(m_pending);
    m_pending.clear();
    for (const int row : pending)
        refile(row);
}

void RunningScore::CheckDuplicate(const QString &call, const QString &band, int row)
{
    const bool current = !m_stale && std::none_of(m_pending.begin(), m_pending.end(),
                                                  [row](int changed) { return changed < row; });
    if (current)
        m_scorer.markRow(call, band, row, m_index.earliestRepeat(call, band, row));
    else
        m_scorer.CheckDuplicate(call, band, row);
}

void RunningScore::refile(int row)
{
    if (row < 1 || row >= int(m_rows.size()))
        return;
    Counted &counted = m_rows[size_t(row)];
    const bool logged = row < m_log.lastRow() && !m_log.cells(ColCall, row).isEmpty();
    const QString call = logged ? m_log.cells(ColCall, row) : QString();
    const QString band = logged ? m_log.cells(ColBand, row) : QString();
    std::vector<int> below;
    if (call != counted.call || band != counted.band) {
        m_index.remove(counted.call, counted.band, row);
        m_index.appendRepeatsBelow(counted.call, counted.band, row, below);
        counted.call = call;
        counted.band = band;
        m_index.add(call, band, row);
        m_index.appendRepeatsBelow(call, band, row, below);
    }
    rescore(row);
    std::sort(below.begin(), below.end());
    below.erase(std::unique(below.begin(), below.end()), below.end());
    for (const int later : below)
        rescore(later);
}

void RunningScore::rescore(int row)
{
    Counted &counted = m_rows[size_t(row)];
    count(counted, -1);
    counted.points = 0;
    counted.multiplier = false;
    // A row without a call is no QSO: its cells are left as they are.
    if (counted.call.isEmpty())
        return;
    m_writing = true;
    m_scorer.markRow(counted.call, counted.band, row, m_index.earliestRepeat(counted.call, counted.band, row));
    m_scorer.scoreRowFromMemory(counted.call, row);
    m_writing = false;
    counted.points = m_log.cells(ColPoints, row).toInt();
    counted.multiplier = m_log.cells(ColMultiplier, row).contains(u'M');
    count(counted, 1);
}

void RunningScore::count(const Counted &counted, int sign)
{
    m_points += sign * counted.points;
    m_multipliers += sign * (counted.multiplier ? 1 : 0);
}

void RunningScore::cellChanged(int col, int row)
{
    if (m_stale || m_writing || row < 1 || row >= int(m_rows.size()) - 1)
        return;
    // The cells a row's score is made of, and the score itself when someone
    // else wrote it (a correction given back restores its old marks).
    if (col == ColCall || col == ColBand || col == ColMember || col == ColPoints || col == ColMultiplier)
        m_pending.push_back(row);
}

void RunningScore::rowInserted(int row)
{
    if (m_stale)
        return;
    m_rows.insert(m_rows.begin() + row, Counted{});
    if (row == m_log.lastRow()) {
        // A new entry row: the row above it is a logged QSO now.
        m_pending.push_back(row - 1);
        return;
    }
    m_index.shiftRows(row, 1);
    shiftPending(row, 1);
}

void RunningScore::rowRemoved(int row)
{
    if (m_stale)
        return;
    const Counted removed = m_rows[size_t(row)];
    count(removed, -1);
    m_index.remove(removed.call, removed.band, row);
    std::vector<int> below;
    m_index.appendRepeatsBelow(removed.call, removed.band, row, below);
    m_rows.erase(m_rows.begin() + row);
    m_index.shiftRows(row + 1, -1);
    m_pending.erase(std::remove(m_pending.begin(), m_pending.end(), row), m_pending.end());
    shiftPending(row + 1, -1);
    for (const int later : below)
        m_pending.push_back(later - 1);
    // The entry row itself may have gone: the row that took its place is
    // counted no more.
    m_pending.push_back(m_log.lastRow());
}

void RunningScore::shiftPending(int from, int delta)
{
    for (int &row : m_pending) {
        if (row >= from)
            row += delta;
    }
}

void RunningScore::forgetAll()
{
    m_stale = true;
    m_rows.clear();
    m_pending.clear();
}
