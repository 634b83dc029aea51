#pragma once

#include <QString>

class LogModel;
class QsoScorer;
struct StationData;

// The country lookup as the program first did it: every prefix tried reads
// the table file DXCC.CSV again from its first line. Kept only to show what
// the in-memory table saves.
class NaiveCountryLookup {
public:
    explicit NaiveCountryLookup(QString tablePath) : m_tablePath(std::move(tablePath)) {}

    // The primary prefix of the first line whose prefix is `key`.
    QString LookupPrefix(const QString &key);
    // Tries the same prefixes, in the same order, as CountryResolver.
    QString CountryOfCall(const QString &call);

    const QString &LastContinent() const { return m_lastContinent; }

private:
    QString m_tablePath;
    QString m_lastContinent;
};

struct ScoreTotals {
    int points = 0;
    int multipliers = 0;
};

// The full recalculation as the program first did it: each row is checked
// against every row above it, and its country is found by scanning the file.
ScoreTotals naiveRecomputeAllQsos(LogModel &log, QsoScorer &scorer, NaiveCountryLookup &countries,
                                  const StationData &station);
