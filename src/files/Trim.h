#pragma once

#include <QString>

// Removes spaces and control characters (everything up to U+0020) at both
// ends, which is what every lookup of the lists and tables means by "trim".
inline QString trimBlanks(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= u' ')
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= u' ')
        --end;
    return text.mid(begin, end - begin);
}
