#pragma once

#include "RunningScore.h"

#include <QString>

class CountryResolver;
class LogModel;
class QsoScorer;
class UserDialogs;

// The score of the log as the log window shows it: recounted from scratch
// on request ("Calcul", a loaded log), and otherwise kept running, QSO by
// QSO, by rescoring only what each change can reach.
class ScoreCalculator {
public:
    ScoreCalculator(LogModel &log, QsoScorer &scorer, CountryResolver &countries,
                    UserDialogs &dialogs);

    // Rewrites points and marks of every logged QSO (the rows with a call
    // above the entry row), in log order, and sets the totals.
    void RecomputeAllQsos();
    // RecomputeAllQsos and the score text of the log window.
    QString RecalculateScore();
    // The same score, brought up to date with the QSOs logged, corrected,
    // inserted or deleted since it was last shown.
    QString updateScore();

    RunningScore &running() { return m_running; }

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
    // The totals, the country last found and the warning on the last QSO,
    // once its rows are scored.
    void showTotals();

    LogModel &m_log;
    CountryResolver &m_countries;
    UserDialogs &m_dialogs;
    RunningScore m_running;
    int m_totalPoints = 0;
    int m_totalMultipliers = 0;
};
