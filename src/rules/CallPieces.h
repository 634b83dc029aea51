#pragma once

#include <QStringView>

// Every substring of `text`, shortest first: the keys under which a call
// holding a "/" repeats the calls it contains.
template <typename Visit>
void forEachSubstring(QStringView text, Visit visit)
{
    for (qsizetype length = 1; length <= text.size(); ++length) {
        for (qsizetype start = 0; start + length <= text.size(); ++start)
            visit(text.mid(start, length));
    }
}
