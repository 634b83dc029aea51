#pragma once

#include "CabrilloLog.h"

#include <QString>

#include <vector>

class CountryResolver;
class MemberListIndex;

// What the check says of one QSO.
enum class Verdict {
    Valid,          // the other log holds it, exchange included
    Nil,            // the other station sent a log without it
    BustedCall,     // the other log shows it under a call one character away
    BustedExchange, // matched, but the member number copied is not the one sent
    Unique,         // a call nobody else worked, not in the member list
    Duplicate,      // a repeat on the same band
    OutOfBand,      // outside the contest's five bands
};

// "valide", "nil", "indicatif_errone"... as the result files write them.
QString verdictName(Verdict verdict);
// The same in words, for the participants' reports.
QString verdictText(Verdict verdict);

struct VerifyOptions {
    int windowMinutes = 10;  // largest time difference between the two logs of a QSO
    bool keepUniques = true; // a unique still scores
    int penalty = 0;         // extra points removed, times the QSO's points, for each busted call
};

struct QsoCheck {
    Verdict verdict = Verdict::Valid;
    QString detail;          // what the other log holds, in French; empty when there is nothing to say
    bool kept = false;       // counted in the checked score
    bool noted = false;      // valid, but the other station copied our call wrong: worth telling
    int claimedPoints = 0;   // the rules applied to the QSO as logged
    bool claimedMultiplier = false;
};

struct CheckTotals {
    qint64 points = 0;
    int multipliers = 0;
    qint64 score() const { return points * multipliers; }
};

struct LogCheck {
    int logIndex = 0;              // into the logs checked
    std::vector<QsoCheck> qsos;    // one per QSO of the log, in its order
    int clockOffset = 0;           // minutes the log's clock was ahead of the others'
    CheckTotals claimed;           // the rules applied to every QSO as logged
    qint64 claimedScore = 0;       // CLAIMED-SCORE: when the log says it, else claimed.score()
    int validQsos = 0;             // QSOs kept
    CheckTotals checked;           // the kept QSOs, penalty taken off the points
    qint64 penaltyPoints = 0;
    int rank = 0;                  // within the category and power, from 1
};

// Cross-checks the logs of a contest against each other: each QSO is looked
// up in the other station's log by call and band within the time window,
// after each log's clock offset has been measured on the QSOs both logs
// agree on. The logs are indexed once, so a contest costs a sort of its QSOs
// and a few binary searches per QSO.
class ContestVerifier {
public:
    // `members` must have been refreshed by the caller.
    ContestVerifier(CountryResolver &countries, const MemberListIndex &members, VerifyOptions options);

    std::vector<LogCheck> check(const std::vector<CabrilloLog> &logs);

private:
    CountryResolver &m_countries;
    const MemberListIndex &m_members;
    VerifyOptions m_options;
};

// Two calls one substitution, insertion or deletion apart.
bool oneCharacterApart(QStringView a, QStringView b);
