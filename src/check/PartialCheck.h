#pragma once

#include <QString>
#include <QVector>

class KnownCallIndex;
class LogCallIndex;

// Where a known call comes from, best first.
enum class CallSource { Member, Log, Other };

struct KnownCall {
    QString call;
    CallSource source = CallSource::Other;
    bool worked = false; // already worked on the band of the row being typed

    bool operator==(const KnownCall &) const = default;
};

// What the operator is shown for a typed call: the known calls holding it,
// best first (members, then calls of the log, then the others; within each,
// those starting with the text first, then in call order), how many more
// there are, and the calls one character away from it ("N+1": one changed,
// one missing or one extra) that do not hold it.
struct CallCheckResult {
    QVector<KnownCall> calls;
    int moreCount = 0;
    QVector<KnownCall> nearCalls;

    bool operator==(const CallCheckResult &) const = default;
};

// Looks `typed` up (nothing below two characters). `known` may be null while
// the known calls are being read: the log alone answers then. At most
// `maxListed` calls are listed, the rest counted.
CallCheckResult checkPartialCall(const KnownCallIndex *known, const LogCallIndex &log, const QString &typed,
                                 const QString &band, int maxListed);
