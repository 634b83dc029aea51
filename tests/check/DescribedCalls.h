#pragma once

#include "check/PartialCheck.h"

#include <QStringList>

// "F5BZZ L*": the call, where it comes from (Member, Log, Other), and "*"
// when it was worked on the band already.
inline QStringList described(const QVector<KnownCall> &calls)
{
    QStringList lines;
    for (const KnownCall &call : calls) {
        lines.append(call.call + u' ' + QChar(u"MLO"[int(call.source)])
                     + (call.worked ? QStringLiteral("*") : QString()));
    }
    return lines;
}
