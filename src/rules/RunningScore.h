#pragma once

#include "CallRowIndex.h"

#include <QObject>
#include <QString>

#include <deque>
#include <vector>

class LogModel;
class QsoScorer;

// The marks, points and totals of the logged QSOs kept in step with the log
// QSO by QSO, so that logging one costs the same in a long log as in a short
// one. It follows every change of the log's rows and of the cells the score
// depends on, and rescoring then touches only the rows changed and the later
// rows whose duplicate status they can change (deleting the first QSO with a
// call on a band makes the next one the multiplier). After update() the log
// reads as after a full recount of the same cells.
class RunningScore : public QObject {
    Q_OBJECT
public:
    RunningScore(LogModel &log, QsoScorer &scorer, QObject *parent = nullptr);

    // Marks and scores every logged QSO anew, in log order.
    void recountAll();
    // Rescores what changed since the last recount or update.
    void update();

    int points() const { return m_points; }
    int multipliers() const { return m_multipliers; }

    // The duplicate check of the row being typed or corrected, looked up
    // among the logged QSOs above it; a row above it changed and not yet
    // rescored is read from the log instead.
    void CheckDuplicate(const QString &call, const QString &band, int row);

private:
    // What a row counts for: the call and band it is filed under, and what
    // it adds to the totals.
    struct Counted {
        QString call;
        QString band;
        int points = 0;
        bool multiplier = false;
    };

    void cellChanged(int col, int row);
    void rowInserted(int row);
    void rowRemoved(int row);
    void forgetAll();
    // The row's call or band may have changed: refiled, rescored, and the
    // later rows it may repeat or have repeated rescored too.
    void refile(int row);
    void rescore(int row);
    void count(const Counted &counted, int sign);
    void shiftPending(int from, int delta);

    LogModel &m_log;
    QsoScorer &m_scorer;
    CallRowIndex m_index;
    // By log row, the entry row included. A deque, so that a long log never
    // moves all its rows to make room for one more.
    std::deque<Counted> m_rows;
    std::vector<int> m_pending;  // rows whose cells changed since
    bool m_stale = true;         // nothing counted yet, or the rows were replaced
    bool m_writing = false;      // our own marks and points are no change
    int m_points = 0;
    int m_multipliers = 0;
};
