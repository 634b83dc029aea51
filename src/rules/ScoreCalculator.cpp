#include "ScoreCalculator.h"

#include "CountryResolver.h"
#include "DuplicateIndex.h"
#include "QsoScorer.h"
#include "log/LogModel.h"
#include "platform/UserDialogs.h"

ScoreCalculator::ScoreCalculator(LogModel &log, QsoScorer &scorer, CountryResolver &countries,
                                 UserDialogs &dialogs)
    : m_log(log), m_scorer(scorer), m_countries(countries), m_dialogs(dialogs)
{
}

void ScoreCalculator::RecomputeAllQsos()
{
    m_totalPoints = 0;
    m_totalMultipliers = 0;
    m_countries.refreshTable();
    DuplicateIndex earlierCalls;
    earlierCalls.reserve(m_log.rowCount());
    // What is typed on the entry row scores once it is logged: a half-typed
    // call is no QSO of the score.
    for (int row = 1; row < m_log.lastRow(); ++row) {
        const QString call = m_log.cells(ColCall, row);
        if (call.isEmpty())
            continue;
        const QString band = m_log.cells(ColBand, row);
        m_scorer.markRow(call, band, row, earlierCalls.earliestRepeat(call, band));
        m_scorer.scoreRowFromMemory(call, row);
        earlierCalls.add(call, band, row);
        m_totalPoints += m_log.cells(ColPoints, row).toInt();
        if (m_log.cells(ColMultiplier, row).contains(u'M'))
            ++m_totalMultipliers;
    }
    m_countries.showLastFound();
    m_dialogs.setStatusLine(QString());
}

QString ScoreCalculator::RecalculateScore()
{
    RecomputeAllQsos();
    return scoreText(m_totalPoints, m_totalMultipliers);
}

QString ScoreCalculator::scoreText(int points, int multipliers)
{
    return QStringLiteral("  %1 pts  x  %2 multis  = %3")
        .arg(points)
        .arg(multipliers)
        .arg(qint64(points) * multipliers);
}
