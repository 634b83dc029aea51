/*
 * Compares the logs of a contest QSO by QSO and turns the outcome into verdicts, scores and ranks.
 * check reduces calls to numbers, sets aside duplicates and QSOs off the bands, estimates clock
 * offsets, then pairs QSOs in two passes: first those both logs hold, then those that fit if a
 * call was logged one character wrong. What stays unpaired is judged by the other station's log,
 * the member list and how many logs have the call. The passes share one flat array whose partner
 * field keeps paired QSOs out of later passes, so their order matters. Scoring and ranking read
 * the final verdicts.
 */
#include "ContestVerifier.h"

#include "CabrilloReader.h"

#include "rules/BaseCall.h"
#include "rules/CountryResolver.h"
#include "rules/DuplicateIndex.h"
#include "rules/MemberListIndex.h"
#include "rules/QsoPoints.h"
#include "rules/StringKeyHash.h"
#include "files/Trim.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <tuple>

namespace {

// Clocks further apart than this are not one station's clock being off:
// such QSOs are simply not found.
constexpr int kLargestClockOffset = 240;
// An offset is read from this many QSOs both logs agree on, at least.
constexpr int kMatchesForOffset = 3;
// Both logs write whole minutes, each its own way: a difference of a minute
// or two is the rounding, not a clock, and the window covers it.
constexpr int kRoundingMinutes = 2;

// Numbers start at 1 so that 0 can stand for a band outside the contest; 5 at most fits the three
// bits pairKey and callKey leave for it.
int bandNumber(const QString &band)
{
    static const QString names[] = {QStringLiteral("80"), QStringLiteral("40"), QStringLiteral("20"),
                                    QStringLiteral("15"), QStringLiteral("10")};
    for (int i = 0; i < 5; ++i) {
        if (band == names[i])
            return i + 1;
    }
    return 0;
}

// The second modulo keeps the result within 0 to 1439 even for a negative minute. Minute 845 of a
// day gives 14:05.
QString timeText(qint64 minute)
{
    const qint64 ofDay = ((minute % 1440) + 1440) % 1440;
    return QStringLiteral("%1:%2").arg(ofDay / 60, 2, 10, QLatin1Char('0')).arg(ofDay % 60, 2, 10, QLatin1Char('0'));
}

// One QSO as the matching sees it: calls reduced to numbers.
struct Qso {
    int log = 0;
    int index = 0;    // within its log
    int own = 0;      // call id of the station that logged it
    int worked = 0;   // call id of the call it logged
    int band = 0;     // 1..5, 0 outside the contest's bands
    qint64 minute = 0; // as logged
    qint64 corrected = 0; // clock offset of its log taken off
    bool eligible = false; // on a band and not a duplicate: may be matched
    int partner = -1; // the QSO of the other log it was matched with
};

// Sorted by key and then minute, so that the entries of one key stand together in time order. The
// QSO's number settles equal times, which leaves nothing in the pairing to the sort's own choice.
struct Entry {
    std::uint64_t key;
    qint64 minute;
    int qso;
    bool operator<(const Entry &other) const
    {
        return std::tie(key, minute, qso) < std::tie(other.key, other.minute, other.qso);
    }
};

// The log takes the upper 32 bits, the call id the bits from 3 up and the band the lowest three.
// Log 2, call 5, band 3 gives 2 * 2^32 + 43. Keys stay distinct while call ids are below 2^29.
std::uint64_t pairKey(int log, int call, int band)
{
    return (std::uint64_t(std::uint32_t(log)) << 32) | (std::uint64_t(std::uint32_t(call)) << 3) | std::uint64_t(band);
}

std::uint64_t callKey(int call, int band)
{
    return (std::uint64_t(std::uint32_t(call)) << 3) | std::uint64_t(band);
}

// The entries of a sorted index with this key.
std::pair<const Entry *, const Entry *> rangeOf(const std::vector<Entry> &index, std::uint64_t key)
{
    const auto low = std::lower_bound(index.begin(), index.end(), key,
                                      [](const Entry &e, std::uint64_t k) { return e.key < k; });
    const auto high = std::upper_bound(low, index.end(), key,
                                       [](std::uint64_t k, const Entry &e) { return k < e.key; });
    return {index.data() + (low - index.begin()), index.data() + (high - index.begin())};
}

// Reorders values and needs at least one; check calls it with kMatchesForOffset samples or more.
// For an even count it takes the upper of the two middle ones: 1, 3, 5, 9 gives 5.
qint64 median(std::vector<qint64> &values)
{
    const auto middle = values.begin() + values.size() / 2;
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}

QString verdictName(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Valid: return QStringLiteral("valide");
    case Verdict::Nil: return QStringLiteral("nil");
    case Verdict::BustedCall: return QStringLiteral("indicatif_errone");
    case Verdict::BustedExchange: return QStringLiteral("echange_errone");
    case Verdict::Unique: return QStringLiteral("unique");
    case Verdict::Duplicate: return QStringLiteral("doublon");
    case Verdict::OutOfBand: return QStringLiteral("hors_bande");
    }
    return {};
}

QString verdictText(Verdict verdict)
{
    switch (verdict) {
    case Verdict::Valid: return QStringLiteral("validé");
    case Verdict::Nil: return QStringLiteral("NIL");
    case Verdict::BustedCall: return QStringLiteral("indicatif erroné");
    case Verdict::BustedExchange: return QStringLiteral("numéro reçu erroné");
    case Verdict::Unique: return QStringLiteral("indicatif unique");
    case Verdict::Duplicate: return QStringLiteral("doublon");
    case Verdict::OutOfBand: return QStringLiteral("hors des bandes du concours");
    }
    return {};
}

// True for exactly one character replaced, added or left out; equal texts give false, and so do
// two neighbouring letters swapped, which are two differences.
bool oneCharacterApart(QStringView a, QStringView b)
{
    if (a.size() == b.size()) {
        int differences = 0;
        for (qsizetype i = 0; i < a.size() && differences < 2; ++i)
            differences += a.at(i) != b.at(i);
        return differences == 1;
    }
    if (a.size() < b.size())
        std::swap(a, b);
    if (a.size() != b.size() + 1)
        return false;
    qsizetype i = 0;
    while (i < b.size() && a.at(i) == b.at(i))
        ++i;
    // Past the common start, the longer text must match the shorter once its own character at i is
    // dropped. "Q1ABC" and "Q1AC" part at 3, then "C" equals "C".
    return a.mid(i + 1) == b.mid(i);
}

ContestVerifier::ContestVerifier(CountryResolver &countries, const MemberListIndex &members, VerifyOptions options)
    : m_countries(countries), m_members(members), m_options(options)
{
}

// Results run parallel to the input: results[i] belongs to logs[i], and its qsos to that log's
// qsos, position by position. A QSO no pass marks keeps the verdict QsoCheck starts with.
std::vector<LogCheck> ContestVerifier::check(const std::vector<CabrilloLog> &logs)
{
    const int window = m_options.windowMinutes;
    // Calls as numbers.
    StringKeyMap<int> ids;
    std::vector<QString> callText;
    const auto idOf = [&](const QString &call) {
        // The id offered is the size callText has before the push, so callText[id] gives the text
        // back; ids run from 0 without gaps and can index plain vectors.
        const auto [it, added] = ids.try_emplace(call, int(callText.size()));
        if (added)
            callText.push_back(call);
        return it->second;
    };

    std::vector<Qso> qsos;
    std::vector<int> firstQso(logs.size() + 1, 0);
    std::vector<LogCheck> results(logs.size());
    std::size_t total = 0;
    for (const CabrilloLog &log : logs)
        total += log.qsos.size();
    qsos.reserve(total);
    for (int l = 0; l < int(logs.size()); ++l) {
        firstQso[l] = int(qsos.size());
        results[l].logIndex = l;
        results[l].qsos.resize(logs[l].qsos.size());
        DuplicateIndex duplicates;
        duplicates.reserve(int(logs[l].qsos.size()));
        for (int k = 0; k < int(logs[l].qsos.size()); ++k) {
            const CabrilloQso &in = logs[l].qsos[k];
            Qso q;
            q.log = l;
            q.index = k;
            q.own = idOf(in.ownCall);
            q.worked = idOf(in.call);
            q.band = bandNumber(in.band);
            q.minute = in.minute;
            QsoCheck &check = results[l].qsos[k];
            if (q.band == 0) {
                check.verdict = Verdict::OutOfBand;
                check.detail = in.frequency.isEmpty()
                                   ? QStringLiteral("fréquence absente")
                                   : QStringLiteral("fréquence %1 kHz hors des bandes du concours").arg(in.frequency);
            } else if (const std::optional<int> first = duplicates.earliestRepeat(in.call, in.band)) {
                const CabrilloQso &earlier = logs[l].qsos[*first];
                check.verdict = Verdict::Duplicate;
                check.detail = QStringLiteral("%1 déjà contacté sur %2 m à %3 (ligne %4)")
                                   .arg(earlier.call, earlier.band, timeText(earlier.minute))
                                   .arg(earlier.line);
            } else {
                // k is what earliestRepeat hands back above to find the earlier QSO. Repeats and
                // QSOs off the bands are not added, so the line named in a duplicate's detail is
                // that of an eligible QSO.
                duplicates.add(in.call, in.band, k);
                q.eligible = true;
            }
            qsos.push_back(q);
        }
    }
    firstQso[logs.size()] = int(qsos.size());

    // Which log each call sent: its CALLSIGN and every call its QSOs were
    // sent under. The first log to claim a call keeps it.
    std::vector<int> logOfCall(callText.size(), -1);
    // This pass over the headers comes before the one over the QSOs, so a log's own CALLSIGN wins
    // over another log's QSO sent under the same call.
    for (int l = 0; l < int(logs.size()); ++l) {
        const int id = idOf(logs[l].stationCall);
        // idOf may just have numbered a station call found in no QSO, so the table has to grow
        // before it is indexed.
        logOfCall.resize(callText.size(), -1);
        if (logOfCall[id] < 0)
            logOfCall[id] = l;
    }
    for (const Qso &q : qsos) {
        if (logOfCall[q.own] < 0)
            logOfCall[q.own] = q.log;
    }

    // Each log's QSOs by the call worked and the band, in time order.
    std::vector<Entry> byLog;
    byLog.reserve(qsos.size());
    for (int g = 0; g < int(qsos.size()); ++g) {
        if (qsos[g].eligible)
            byLog.push_back({pairKey(qsos[g].log, qsos[g].worked, qsos[g].band), qsos[g].minute, g});
    }
    std::sort(byLog.begin(), byLog.end());

    // The QSO of `other`'s log with the station of `q`, nearest in time
    // within `limit` minutes (corrected times when `corrected`), unmatched.
    const auto nearestIn = [&](const Qso &q, int other, qint64 limit, bool corrected) {
        // Looks up the other log's QSOs whose worked call is the one q was sent under. Times come
        // from qsos rather than the entries, so this index, sorted before the clock offsets are
        // known, serves the corrected search as well.
        const auto [begin, end] = rangeOf(byLog, pairKey(other, q.own, q.band));
        int best = -1;
        // Starting one past the limit makes a gap of exactly limit acceptable; on equal gaps the
        // earlier entry stays.
        qint64 bestGap = limit + 1;
        const qint64 at = corrected ? q.corrected : q.minute;
        for (const Entry *e = begin; e != end; ++e) {
            const Qso &r = qsos[e->qso];
            if (r.partner >= 0)
                continue;
            const qint64 gap = std::llabs((corrected ? r.corrected : r.minute) - at);
            if (gap < bestGap) {
                bestGap = gap;
                best = e->qso;
            }
        }
        return best;
    };

    // Clock offsets: the time differences of the QSOs two logs agree on,
    // each log's offset the median of its differences from the others'
    // clocks, refined a few times so that one log far off does not move
    // the others.
    struct Difference {
        int log;
        int other;
        qint64 minutes;
    };
    std::vector<Difference> differences;
    for (const Qso &q : qsos) {
        if (!q.eligible)
            continue;
        const int other = logOfCall[q.worked];
        if (other < 0 || other == q.log)
            continue;
        const int r = nearestIn(q, other, kLargestClockOffset, false);
        if (r >= 0)
            differences.push_back({q.log, other, q.minute - qsos[r].minute});
    }
    std::vector<qint64> offset(logs.size(), 0);
    std::vector<std::vector<qint64>> samples(logs.size());
    for (int round = 0; round < 3; ++round) {
        for (auto &s : samples)
            s.clear();
        // d.minutes is the own clock minus the other's, so adding the other's offset estimates the
        // own one. Take one log 10 minutes fast and three exact ones, every two sharing equally
        // many QSOs. Round one gives the fast log 10 and the others 0, the -10 samples being a
        // minority; round two turns those samples into -10 + 10 = 0.
        for (const Difference &d : differences)
            samples[d.log].push_back(d.minutes + offset[d.other]);
        // Offsets are gathered in next and swapped in after the loop, so one round uses a single
        // set of values whatever the order of the logs. Logs with fewer than kMatchesForOffset
        // samples stay at 0.
        std::vector<qint64> next(logs.size(), 0);
        for (int l = 0; l < int(logs.size()); ++l) {
            if (int(samples[l].size()) >= kMatchesForOffset)
                next[l] = median(samples[l]);
        }
        offset.swap(next);
    }
    samples.clear();
    differences.clear();
    differences.shrink_to_fit();
    for (int l = 0; l < int(logs.size()); ++l) {
        if (std::llabs(offset[l]) <= kRoundingMinutes)
            offset[l] = 0;
        results[l].clockOffset = int(offset[l]);
    }
    // A positive offset means a clock ahead: 14:15 in a log 10 minutes fast becomes 14:05.
    for (Qso &q : qsos)
        q.corrected = q.minute - offset[q.log];

    // The QSOs both logs hold.
    for (int g = 0; g < int(qsos.size()); ++g) {
        Qso &q = qsos[g];
        if (!q.eligible || q.partner >= 0)
            continue;
        const int other = logOfCall[q.worked];
        if (other < 0 || other == q.log)
            continue;
        const int r = nearestIn(q, other, window, true);
        if (r < 0)
            continue;
        // Both sides are marked, so neither QSO can be paired twice and r is skipped when the loop
        // reaches it.
        q.partner = r;
        qsos[r].partner = g;
        // The exchange is checked in both directions, and the verdict goes to the log that copied
        // wrongly; the sender's QSO is untouched by the other's mistake.
        for (const auto &[mine, theirs] : {std::pair{g, r}, std::pair{r, g}}) {
            const CabrilloQso &a = logs[qsos[mine].log].qsos[qsos[mine].index];
            const CabrilloQso &b = logs[qsos[theirs].log].qsos[qsos[theirs].index];
            if (a.receivedExchange != b.sentExchange) {
                QsoCheck &check = results[qsos[mine].log].qsos[qsos[mine].index];
                check.verdict = Verdict::BustedExchange;
                check.detail = QStringLiteral("reçu %1, %2 a envoyé %3")
                                   .arg(a.receivedExchange.isEmpty() ? QStringLiteral("rien") : a.receivedExchange,
                                        b.ownCall, b.sentExchange.isEmpty() ? QStringLiteral("rien") : b.sentExchange);
            }
        }
    }

    // Busted calls: a QSO not found under the call logged, where another
    // log shows the same QSO with us at that time and band, sent under a
    // call one character from the one we logged.
    std::vector<Entry> byCall;
    // Keyed by the call worked, with corrected times in the entries so that lower_bound can start
    // at the edge of the window. Built after the first pairing, it holds what that pass left over.
    for (int g = 0; g < int(qsos.size()); ++g) {
        if (qsos[g].eligible && qsos[g].partner < 0)
            byCall.push_back({callKey(qsos[g].worked, qsos[g].band), qsos[g].corrected, g});
    }
    std::sort(byCall.begin(), byCall.end());
    for (int g = 0; g < int(qsos.size()); ++g) {
        Qso &q = qsos[g];
        if (!q.eligible || q.partner >= 0)
            continue;
        const auto [begin, end] = rangeOf(byCall, callKey(q.own, q.band));
        const Entry *from = std::lower_bound(begin, end, q.corrected - window,
                                             [](const Entry &e, qint64 m) { return e.minute < m; });
        int best = -1;
        qint64 bestGap = window + 1;
        for (const Entry *e = from; e != end && e->minute <= q.corrected + window; ++e) {
            const Qso &r = qsos[e->qso];
            // The index is not rebuilt as pairs form, hence the partner test. When r was sent
            // under the very call we logged, the call is right and the QSO is left to the last
            // pass.
            if (r.partner >= 0 || r.log == q.log || r.own == q.worked)
                continue;
            if (!oneCharacterApart(callText[r.own], callText[q.worked]))
                continue;
            const qint64 gap = std::llabs(r.corrected - q.corrected);
            if (gap < bestGap) {
                bestGap = gap;
                best = e->qso;
            }
        }
        if (best < 0)
            continue;
        Qso &r = qsos[best];
        q.partner = best;
        r.partner = g;
        const CabrilloQso &theirs = logs[r.log].qsos[r.index];
        QsoCheck &mine = results[q.log].qsos[q.index];
        mine.verdict = Verdict::BustedCall;
        mine.detail = QStringLiteral("le journal de %1 note %2 à %3 sur %4 m (ligne %5)")
                          .arg(theirs.ownCall, theirs.call, timeText(theirs.minute), theirs.band)
                          .arg(theirs.line);
        QsoCheck &partner = results[r.log].qsos[r.index];
        const CabrilloQso &ours = logs[q.log].qsos[q.index];
        // Their QSO loses nothing through our wrong call; its verdict changes only if the number
        // they copied differs from the one we sent. Otherwise the detail tells them what we wrote.
        if (theirs.receivedExchange != ours.sentExchange) {
            partner.verdict = Verdict::BustedExchange;
            partner.detail = QStringLiteral("reçu %1, %2 a envoyé %3").arg(theirs.receivedExchange, ours.ownCall, ours.sentExchange);
        } else {
            partner.detail = QStringLiteral("%1 a noté %2").arg(ours.ownCall, callText[q.worked]);
            partner.noted = true;
        }
    }
    byCall.clear();
    byCall.shrink_to_fit();

    // How many logs worked each call, for the uniques.
    std::vector<int> workedBy(callText.size(), 0);
    std::vector<int> lastLogWorking(callText.size(), -1);
    for (const Qso &q : qsos) {
        // qsos lie log after log, so comparing with the last log seen counts a log once per call
        // without a set: three QSOs with a call in log 0 and one in log 2 give 2.
        if (lastLogWorking[q.worked] != q.log) {
            lastLogWorking[q.worked] = q.log;
            ++workedBy[q.worked];
        }
    }
    lastLogWorking.clear();

    // The member list's number of a call, or nothing.
    const auto memberNumber = [&](const QString &call) -> std::optional<QString> {
        const auto *entry = m_members.numberOf(trimBlanks(BaseCall(call)));
        if (!entry)
            return std::nullopt;
        return entry->number;
    };

    // What is left: nil when the other station sent a log, otherwise the
    // member list decides.
    for (int g = 0; g < int(qsos.size()); ++g) {
        const Qso &q = qsos[g];
        if (!q.eligible || q.partner >= 0)
            continue;
        const CabrilloQso &in = logs[q.log].qsos[q.index];
        QsoCheck &check = results[q.log].qsos[q.index];
        const int other = logOfCall[q.worked];
        if (other == q.log) {
            check.verdict = Verdict::Nil;
            check.detail = QStringLiteral("QSO avec la station elle-même");
        } else if (other >= 0) {
            check.verdict = Verdict::Nil;
            // This search serves the wording alone, as the verdict is nil either way. It lets the
            // message tell a QSO noted up to kLargestClockOffset minutes away from one not found.
            const int near = nearestIn(q, other, kLargestClockOffset, true);
            if (near >= 0) {
                const CabrilloQso &theirs = logs[other].qsos[qsos[near].index];
                check.detail = QStringLiteral("le journal de %1 note ce QSO à %2 (ligne %3), hors de la fenêtre de %4 min")
                                   .arg(logs[other].stationCall, timeText(theirs.minute))
                                   .arg(theirs.line)
                                   .arg(window);
            } else {
                check.detail = QStringLiteral("absent du journal de %1").arg(logs[other].stationCall);
            }
        } else if (const std::optional<QString> number = memberNumber(in.call)) {
            // The list's number goes through the same normalisation as the copied one, so "0123"
            // in the list equals "123" received.
            const QString listed = normaliseExchange(*number);
            if (in.receivedExchange != listed) {
                check.verdict = Verdict::BustedExchange;
                check.detail = QStringLiteral("reçu %1, la liste des membres donne %2 (pas de journal reçu de %3)")
                                   .arg(in.receivedExchange.isEmpty() ? QStringLiteral("rien") : in.receivedExchange,
                                        listed, in.call);
            } else {
                check.detail = QStringLiteral("pas de journal reçu de %1, membre de la liste").arg(in.call);
            }
        } else if (workedBy[q.worked] <= 1) {
            check.verdict = Verdict::Unique;
            check.detail = QStringLiteral("indicatif absent des autres journaux et de la liste des membres");
        } else {
            check.detail = QStringLiteral("pas de journal reçu de %1").arg(in.call);
        }
    }

    // The scores: the rules applied to each QSO as logged, then to the
    // QSOs kept.
    std::vector<const QString *> continentOf(callText.size(), nullptr);
    static const QString noContinent;
    const auto continent = [&](int id) -> const QString & {
        if (!continentOf[id]) {
            const CountryLine *line = m_countries.resolveQuietly(callText[id]);
            continentOf[id] = line ? &line->continent : &noContinent;
        }
        return *continentOf[id];
    };
    for (int l = 0; l < int(logs.size()); ++l) {
        LogCheck &result = results[l];
        const CabrilloLog &log = logs[l];
        // The station call was given its id above, so idOf adds none here and continentOf keeps
        // the right size.
        const QString stationContinent = continent(idOf(log.stationCall));
        qint64 penalty = 0;
        for (int k = 0; k < int(log.qsos.size()); ++k) {
            const CabrilloQso &in = log.qsos[k];
            const Qso &q = qsos[firstQso[l] + k];
            QsoCheck &check = result.qsos[k];
            const bool duplicate = check.verdict == Verdict::Duplicate;
            const std::optional<int> fixed = pointsWithoutContinent(in.receivedExchange, in.band, duplicate);
            check.claimedPoints = fixed ? *fixed
                                        : pointsOnContinent(in.call, in.receivedExchange,
                                                            continent(q.worked) == stationContinent);
            check.claimedMultiplier = earnsMultiplier(in.receivedExchange, in.band, duplicate);
            check.kept = check.verdict == Verdict::Valid
                         || (check.verdict == Verdict::Unique && m_options.keepUniques);
            // claimed adds up the QSOs whatever their verdict, checked the kept ones, both with
            // the points of the QSO as logged.
            result.claimed.points += check.claimedPoints;
            result.claimed.multipliers += check.claimedMultiplier;
            if (check.kept) {
                ++result.validQsos;
                result.checked.points += check.claimedPoints;
                result.checked.multipliers += check.claimedMultiplier;
            }
            // A busted call is not kept, so it already earns nothing; on top of that, a 3-point
            // QSO with a penalty of 2 costs 6 points.
            if (check.verdict == Verdict::BustedCall)
                penalty += qint64(check.claimedPoints) * m_options.penalty;
        }
        // The penalty cannot take more than the points left: 12 penalty points against 9 leave 0,
        // and penaltyPoints records 9.
        result.penaltyPoints = std::min(penalty, result.checked.points);
        result.checked.points -= result.penaltyPoints;
        result.claimedScore = log.claimedScore.value_or(result.claimed.score());
    }

    // Ranks within each category and power.
    std::map<std::pair<QString, QString>, std::vector<int>> classes;
    for (int l = 0; l < int(logs.size()); ++l)
        classes[{logs[l].category, logs[l].power}].push_back(l);
    for (auto &[name, members] : classes) {
        std::sort(members.begin(), members.end(), [&](int a, int b) {
            const qint64 sa = results[a].checked.score(), sb = results[b].checked.score();
            return sa != sb ? sa > sb : logs[a].stationCall < logs[b].stationCall;
        });
        for (std::size_t i = 0; i < members.size(); ++i) {
            // Scores 500, 400, 400, 300 get ranks 1, 2, 2, 4: a tie copies the rank before it, and
            // the next station counts from its position.
            const bool tie = i > 0 && results[members[i]].checked.score() == results[members[i - 1]].checked.score();
            results[members[i]].rank = tie ? results[members[i - 1]].rank : int(i) + 1;
        }
    }
    return results;
}
