/*
 * Keeps two maps per band, from whole calls and from pieces of calls holding a "/" to the row that
 * first brought them. Rows must be added in ascending order, since the first one filed under a key
 * stays. A row is queried before it is added, or it could find itself.
 */
#include "DuplicateIndex.h"

#include "CallPieces.h"

namespace {

void keepEarliest(std::optional<int> &best, const StringKeyMap<int> &rows, QStringView key)
{
    const auto it = rows.find(key);
    if (it != rows.end() && (!best || it->second < *best))
        best = it->second;
}

}

std::optional<int> DuplicateIndex::earliestRepeat(const QString &call, const QString &band) const
{
    if (call.isEmpty())
        return std::nullopt;
    const BandIndex *found = findBand(band);
    if (!found)
        return std::nullopt;
    const BandIndex &index = *found;

    // With F6QQQ on row 3, F6QQQ/P finds it through its own piece F6QQQ. With F6QQQ/P on row 2,
    // F6QQQ finds it among the stored pieces. The lower row wins when both maps answer.
    std::optional<int> best;
    if (call.contains(u'/'))
        forEachSubstring(call, [&](QStringView piece) { keepEarliest(best, index.calls, piece); });
    else
        keepEarliest(best, index.calls, call);
    keepEarliest(best, index.slashCallPieces, call);
    return best;
}

void DuplicateIndex::reserve(int rows)
{
    // Most logs spread over the five bands; a busier band just grows once.
    m_rowsPerBand = rows / 4 + 16;
}

void DuplicateIndex::add(const QString &call, const QString &band, int row)
{
    if (call.isEmpty())
        return;
    BandIndex *found = findBand(band);
    if (!found) {
        // Growing the list can move the other bands, so a pointer from findBand must not be kept
        // across calls.
        found = &m_bands.emplace_back(band, BandIndex{}).second;
        found->calls.reserve(size_t(m_rowsPerBand));
    }
    BandIndex &index = *found;
    index.calls.try_emplace(call, row); // an earlier row keeps its place
    if (call.contains(u'/')) {
        forEachSubstring(call, [&](QStringView piece) {
            if (index.slashCallPieces.find(piece) == index.slashCallPieces.end())
                index.slashCallPieces.emplace(piece.toString(), row);
        });
    }
}

const DuplicateIndex::BandIndex *DuplicateIndex::findBand(const QString &band) const
{
    for (const auto &[name, index] : m_bands) {
        if (name == band)
            return &index;
    }
    return nullptr;
}

DuplicateIndex::BandIndex *DuplicateIndex::findBand(const QString &band)
{
    return const_cast<BandIndex *>(std::as_const(*this).findBand(band));
}
