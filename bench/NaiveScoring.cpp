/*
 * Scores a whole log while reading the country table from disk again for each prefix tried. Each
 * row with a call goes through the scorer's duplicate check, then pointsOf, which looks up the
 * country and compares its continent with the station's. The continent travels through the state
 * of NaiveCountryLookup rather than a return value, so it must be read straight after the lookup.
 */
#include "NaiveScoring.h"

#include "files/Cp1252.h"
#include "model/LogModel.h"
#include "model/StationData.h"
#include "rules/CountryResolver.h"
#include "rules/CountryTable.h"
#include "rules/MemberDatabase.h"
#include "rules/QsoScorer.h"

#include <QFile>

namespace {

QString withoutLineEnd(QString line)
{
    while (line.endsWith(u'\n') || line.endsWith(u'\r'))
        line.chop(1);
    return line;
}

// The points rule of the scorer, with the continent found by the file scan.
QString pointsOf(const LogModel &log, int row, NaiveCountryLookup &countries,
                 const StationData &station)
{
    const QString &call = log.cells(ColCall, row);
    const QString &member = log.cells(ColMember, row);
    // Settled before the lookup, so these rows cost no file scan.
    if (log.cells(ColMultiplier, row) == kDupeMark || member == kDeceased)
        return QStringLiteral("0");
    // Called for its side effect on LastContinent(); a call without a country leaves that empty,
    // which differs from a station continent such as EU and earns the higher points.
    countries.CountryOfCall(call);
    const bool sameContinent = countries.LastContinent() == station.StationContinent;
    if (member == kNonMember)
        return sameContinent ? QStringLiteral("1") : QStringLiteral("2");
    if (member == kListeRouge)
        return QStringLiteral("0");
    if (call == kClubStationCall)
        return QStringLiteral("20");
    return sameContinent ? QStringLiteral("5") : QStringLiteral("10");
}

}

QString NaiveCountryLookup::LookupPrefix(const QString &key)
{
    QFile file(m_tablePath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    while (!file.atEnd()) {
        const QString text = withoutLineEnd(Cp1252::decode(file.readLine()));
        // Without a comma indexOf gives -1 and left(-1) keeps the whole line as the prefix.
        if (text.left(text.indexOf(u',')) != key)
            continue;
        const auto line = CountryTable::parseLine(text);
        if (!line)
            continue;
        m_lastContinent = line->continent;
        return line->primary;
    }
    return {};
}

QString NaiveCountryLookup::CountryOfCall(const QString &call)
{
    // Returns with the previous call's continent still in place; the recalculation skips rows
    // without a call.
    if (call.isEmpty())
        return {};
    for (const QStringView key : CountryResolver::prefixTries(call)) {
        const QString primary = LookupPrefix(key.toString());
        if (!primary.isEmpty())
            return primary;
    }
    // Forgets the continent of an earlier call, which would otherwise score this one.
    m_lastContinent.clear();
    return {};
}

ScoreTotals naiveRecomputeAllQsos(LogModel &log, QsoScorer &scorer, NaiveCountryLookup &countries,
                                  const StationData &station)
{
    ScoreTotals totals;
    for (int row = 1; row < log.rowCount(); ++row) {
        const QString call = log.cells(ColCall, row);
        if (call.isEmpty())
            continue;
        // Must precede pointsOf, which reads the duplicate mark from the multiplier column.
        scorer.CheckDuplicate(call, log.cells(ColBand, row), row);
        log.setCell(ColPoints, row, pointsOf(log, row, countries, station));
        totals.points += log.cells(ColPoints, row).toInt();
        if (log.cells(ColMultiplier, row).contains(u'M'))
            ++totals.multipliers;
    }
    return totals;
}
