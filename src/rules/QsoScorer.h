#pragma once

#include "QsoPoints.h"

#include <QString>

#include <optional>

class CountryResolver;
class LogModel;
class UserDialogs;
struct StationData;

inline const QString kDupeMark = QStringLiteral("*** DUPE ***");
inline const QString kNoMultiplierMark = QStringLiteral("          ");

// The contest's rules for one row of the log: is it a duplicate, does it
// earn a multiplier, how many points does it score.
class QsoScorer {
public:
    QsoScorer(LogModel &log, CountryResolver &countries, const StationData &station,
              UserDialogs &dialogs);

    // Writes the duplicate or multiplier mark of `row` (column 9).
    void CheckDuplicate(const QString &call, const QString &band, int row);
    // Writes the points of `row` (column 8) from the mark CheckDuplicate left.
    void ScoreQso(const QString &call, int row);

    // The earliest earlier row that `row` repeats, found by scanning every
    // row above it.
    std::optional<int> findEarlierDuplicate(const QString &call, const QString &band, int row) const;
    // Writes the verdict once the repeated row (if any) is known; shared by
    // the scan above and the indexed search of the full recalculation.
    void markRow(const QString &call, const QString &band, int row, std::optional<int> repeatedRow);
    // ScoreQso with the country resolved from memory, for the recalculation.
    void scoreRowFromMemory(const QString &call, int row);

    // Two calls are the same station on a band when one contains the other
    // and either holds a "/" or they are equal.
    static bool isRepeat(const QString &earlierCall, const QString &call);
    // " M - - - -" for "80" ... " - - - - M" for "10"; empty for other bands.
    static QString multiplierMark(const QString &band);
    // One of the five bands of the contest: a QSO anywhere else scores
    // nothing and gives no multiplier.
    static bool isContestBand(const QString &band);
    // The status line for a QSO outside them.
    static QString outOfBandText(const QString &call, const QString &band);

private:
    template <typename Resolve>
    void score(const QString &call, int row, Resolve resolveCountry);

    LogModel &m_log;
    CountryResolver &m_countries;
    const StationData &m_station;
    UserDialogs &m_dialogs;
};
