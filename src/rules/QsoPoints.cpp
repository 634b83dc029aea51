/*
 * Scores a QSO in two steps, so that the continent is needed only when the first step gives no
 * answer; the multiplier is decided apart from the points.
 */
#include "QsoPoints.h"

#include "MemberDatabase.h"

bool isContestBandName(const QString &band)
{
    return band == QLatin1String("80") || band == QLatin1String("40") || band == QLatin1String("20")
           || band == QLatin1String("15") || band == QLatin1String("10");
}

std::optional<int> pointsWithoutContinent(const QString &member, const QString &band, bool duplicate)
{
    if (duplicate || member == kDeceased || !isContestBandName(band))
        return 0;
    return std::nullopt;
}

int pointsOnContinent(const QString &call, const QString &member, bool sameContinent)
{
    // Tested before the club's call, so that call logged with "NM" earns 1 or 2 points, not 20.
    if (member == kNonMember)
        return sameContinent ? 1 : 2;
    if (member == kListeRouge)
        return 0;
    if (call == kClubStationCall)
        return 20;
    return sameContinent ? 5 : 10;
}

bool earnsMultiplier(const QString &member, const QString &band, bool duplicate)
{
    return !duplicate && isContestBandName(band) && member != kNonMember && member != kDeceased
           && member != kListeRouge;
}
