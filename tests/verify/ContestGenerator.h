#pragma once

#include "verify/ContestVerifier.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <set>
#include <utility>
#include <vector>

// Makes a contest from a known truth: N stations working each other, each
// QSO written into both logs, then faults injected with a seed. It knows what
// the check must find: the verdict of every QSO not valid, the files that
// must be refused, and the score of every station from the rules applied to
// the truth (its own small table of points, not the program's).
struct ContestFaults {
    int bustedCalls = 0;  // a call logged one character off
    int wrongNumbers = 0; // a member number copied wrong
    int missingQsos = 0;  // a QSO left out of the other station's log
    int clockOffsets = 0; // a log whose clock is off by 15 to 60 minutes
    int uniques = 0;      // a call nobody else worked, not a member
    int duplicates = 0;   // a QSO logged again later on the same band
    int outOfBand = 0;    // a QSO on 160 m
    int corruptFiles = 0; // a station whose file is not a log
};

struct GeneratedContest {
    struct File {
        QString name;
        QByteArray bytes;
    };
    std::vector<File> files;
    QString memberList;                                // the club's list, "CALL;NUMBER;NAME;" lines
    std::map<std::pair<QString, int>, Verdict> faults; // (station, line) -> verdict, for every QSO not valid
    std::set<QString> refusedFiles;
    std::map<QString, qint64> expectedScore;           // per station that sent a log, uniques kept
    std::map<QString, int> clockOffset;                // stations whose clock was put off
};

GeneratedContest generateContest(int stations, int qsosPerStation, unsigned seed, const ContestFaults &faults);

// The call of station `index`: a prefix, a digit and three letters, the last
// a check letter, so that no two stations' calls are one character apart.
QString generatedCall(int index);
