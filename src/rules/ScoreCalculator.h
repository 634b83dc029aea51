#pragma once

#include <QString>

class CountryResolver;
class LogModel;
class QsoScorer;
class UserDialogs;

// Rescores the whole log from scratch: a deletion or an edit can change the
// duplicate status of any later QSO, so no running score is kept.
class ScoreCalculator {
public:
    ScoreCalculator(LogModel &log, QsoScorer &scorer, CountryResolver &countries,
                    UserDialogs &dialogs);

    // Rewrites points and marks of every logged QSO (the rows with a call
    // above the entry row), in log order, and sets the totals.
    void RecomputeAllQsos();
    // RecomputeAllQsos and the score text of the log window.
    QString RecalculateScore();

    struct Totals {
        int points = 0;
        int multipliers = 0;
        qint64 score() const { return qint64(points) * multipliers; }
    };
    // What rows 1..lastRow with a call add up to, as their cells stand.
    static Totals totalsOf(const LogModel &log, int lastRow);

    int TotalPoints() const { return m_totalPoints; }
    int TotalMultipliers() const { return m_totalMultipliers; }

    static QString scoreText(int points, int multipliers);

private:
    LogModel &m_log;
    QsoScorer &m_scorer;
    CountryResolver &m_countries;
    UserDialogs &m_dialogs;
    int m_totalPoints = 0;
    int m_totalMultipliers = 0;
};
