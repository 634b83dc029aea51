/*
 * Turns the running count into the totals and the score text shown to the operator. A full recount
 * and an incremental update both end in showTotals(), which copies the counts of m_running into
 * the cached totals, so the accessors keep the last shown state until one of the two runs again.
 * totalsOf() stands apart: it adds up the cells of the log it is given and changes nothing.
 */
#include "ScoreCalculator.h"

#include "CountryResolver.h"
#include "QsoScorer.h"
#include "model/LogModel.h"
#include "platform/UserDialogs.h"

ScoreCalculator::ScoreCalculator(LogModel &log, QsoScorer &scorer, CountryResolver &countries,
                                 UserDialogs &dialogs)
    : m_log(log), m_countries(countries), m_dialogs(dialogs), m_running(log, scorer)
{
}

ScoreCalculator::Totals ScoreCalculator::totalsOf(const LogModel &log, int lastRow)
{
    Totals totals;
    for (int row = 1; row <= lastRow; ++row) {
        if (log.cells(ColCall, row).isEmpty())
            continue;
        totals.points += log.cells(ColPoints, row).toInt();
        // The cell only has to contain an M, so other marks beside it do not matter.
        if (log.cells(ColMultiplier, row).contains(u'M'))
            ++totals.multipliers;
    }
    return totals;
}

void ScoreCalculator::RecomputeAllQsos()
{
    m_countries.refreshTable();
    m_running.recountAll();
    showTotals();
}

QString ScoreCalculator::updateScore()
{
    m_running.update();
    showTotals();
    return scoreText(m_totalPoints, m_totalMultipliers);
}

void ScoreCalculator::showTotals()
{
    m_totalPoints = m_running.points();
    m_totalMultipliers = m_running.multipliers();
    m_countries.showLastFound();
    // The QSO just logged outside the contest's bands is told at once, not
    // only when the report is written.
    const int lastQso = m_log.lastRow() - 1;
    const QString lastBand = m_log.cells(ColBand, lastQso);
    const bool outOfBand = lastQso >= 1 && !m_log.cells(ColCall, lastQso).isEmpty()
                           && !QsoScorer::isContestBand(lastBand);
    m_dialogs.setStatusLine(outOfBand ? QsoScorer::outOfBandText(m_log.cells(ColCall, lastQso), lastBand)
                                      : QString());
}

QString ScoreCalculator::RecalculateScore()
{
    RecomputeAllQsos();
    return scoreText(m_totalPoints, m_totalMultipliers);
}

QString ScoreCalculator::scoreText(int points, int multipliers)
{
    // The product is taken in 64 bits, so a large score cannot overflow int. For example, 120
    // points and 15 multipliers end in "= 1800".
    return QStringLiteral("  %1 pts  x  %2 multis  = %3")
        .arg(points)
        .arg(multipliers)
        .arg(qint64(points) * multipliers);
}
