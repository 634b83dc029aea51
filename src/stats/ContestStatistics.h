#pragma once

#include <QString>
#include <QtGlobal>

#include <vector>

class LogModel;

// How the contest went, read from the points and marks of a scored log: per
// band, per hour and over time. The rows counted are those the score counts
// (every row with a call), so the totals are the score line's.
struct ContestStatistics {
    struct Band {
        QString name; // "80" ... "10", then any other band text met
        int qsos = 0;
        int duplicates = 0;
        int points = 0;
        int multipliers = 0;
    };
    struct ScoreAt {
        qint64 utcMinutes;
        qint64 score;
    };

    std::vector<Band> bands; // the five contest bands always, others as met
    Band total;
    // The UTC hours shown (hours since 1970): every hour from the first QSO
    // to the last, or only the hours with QSOs when they spread over more
    // than four days (a mistyped date).
    std::vector<qint64> hours;
    // QSOs per band (same order as `bands`) and per hour (same order as `hours`).
    std::vector<std::vector<int>> qsosPerHour;
    // The score after each QSO, in time order.
    std::vector<ScoreAt> scoreOverTime;

    qint64 score() const { return qint64(total.points) * total.multipliers; }

    static ContestStatistics of(const LogModel &log);
};
