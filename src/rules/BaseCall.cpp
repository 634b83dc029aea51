/*
 * Both functions share one cut: a listed suffix found anywhere removes the text from the last "/"
 * on, then everything through the first remaining "/" goes too.
 */
#include "BaseCall.h"

#include <array>

namespace {

template <size_t N>
QString baseCallWith(const QString &call, const std::array<QString, N> &suffixes)
{
    QString s = call;
    for (const QString &suffix : suffixes) {
        if (s.contains(suffix)) {
            // "F6QQQ/MM" already matches "/M" but loses all of "/MM", as the cut is at the last
            // slash; "EA/F6QQQ/P" becomes "EA/F6QQQ", then "F6QQQ".
            s.truncate(s.lastIndexOf(u'/'));
            break;
        }
    }
    const qsizetype slash = s.indexOf(u'/');
    if (slash >= 0)
        s = s.mid(slash + 1);
    return s;
}

}

QString BaseCall(const QString &call)
{
    static const std::array<QString, 6> suffixes = {
        QStringLiteral("/A"), QStringLiteral("/P"),   QStringLiteral("/M"),
        QStringLiteral("/MM"), QStringLiteral("/QRP"), QStringLiteral("/N"),
    };
    return baseCallWith(call, suffixes);
}

QString OperatorBaseCall(const QString &call)
{
    static const std::array<QString, 5> suffixes = {
        QStringLiteral("/A"), QStringLiteral("/P"), QStringLiteral("/M"), QStringLiteral("/MM"), QStringLiteral("/QRP"),
    };
    return baseCallWith(call, suffixes);
}
