#pragma once

#include <QString>

#include <optional>

// The contest's points and multipliers for one QSO, from what the log holds
// for it (call, member number received, band, duplicate or not), with no log
// or window around: the log window and the committee's check both score
// through these.

// The member-number words that score apart, and the club's own station.
inline const QString kClubStationCall = QStringLiteral("F8ZVK");
inline const QString kDeceased = QStringLiteral("DCD");
inline const QString kListeRouge = QStringLiteral("Liste Rouge");

// One of the five bands of the contest ("80" ... "10"): a QSO anywhere else
// scores nothing and gives no multiplier.
bool isContestBandName(const QString &band);

// The points that do not depend on the continent: 0 for a duplicate, a QSO
// outside the contest's bands or a "DCD" number. Nothing when the continent
// must be known, so that the country of such a QSO is never resolved.
std::optional<int> pointsWithoutContinent(const QString &member, const QString &band, bool duplicate);

// The points of a QSO for which pointsWithoutContinent gave nothing: 1 or 2
// for a non-member, 0 for "Liste Rouge", 20 for the club's station, 5 or 10
// for a member.
int pointsOnContinent(const QString &call, const QString &member, bool sameContinent);

// A member worked on a contest band, not as a duplicate: "NM", "DCD" and
// "Liste Rouge" give none; any other number, a starred or an empty one, does.
bool earnsMultiplier(const QString &member, const QString &band, bool duplicate);
