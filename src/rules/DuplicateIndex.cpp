#include "DuplicateIndex.h"

namespace {

void keepEarliest(std::optional<int> &best, const QHash<QString, int> &rows, const QString &key)
{
    const auto it = rows.constFind(key);
    if (it != rows.constEnd() && (!best || it.value() < *best))
        best = it.value();
}

template <typename Visit>
void forEachSubstring(const QString &text, Visit visit)
{
    for (qsizetype length = 1; length <= text.size(); ++length) {
        for (qsizetype start = 0; start + length <= text.size(); ++start)
            visit(text.mid(start, length));
    }
}

}

std::optional<int> DuplicateIndex::earliestRepeat(const QString &call, const QString &band) const
{
    if (call.isEmpty())
        return std::nullopt;
    const auto bandIt = m_bands.constFind(band);
    if (bandIt == m_bands.constEnd())
        return std::nullopt;
    const BandIndex &index = bandIt.value();

    std::optional<int> best;
    if (call.contains(u'/'))
        forEachSubstring(call, [&](const QString &piece) { keepEarliest(best, index.calls, piece); });
    else
        keepEarliest(best, index.calls, call);
    keepEarliest(best, index.slashCallPieces, call);
    return best;
}

void DuplicateIndex::add(const QString &call, const QString &band, int row)
{
    if (call.isEmpty())
        return;
    BandIndex &index = m_bands[band];
    if (!index.calls.contains(call))
        index.calls.insert(call, row);
    if (call.contains(u'/')) {
        forEachSubstring(call, [&](const QString &piece) {
            if (!index.slashCallPieces.contains(piece))
                index.slashCallPieces.insert(piece, row);
        });
    }
}
