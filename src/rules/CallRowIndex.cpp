/*
 * Files row numbers per band under two kinds of key, whole calls and the pieces of calls holding a
 * "/", to tell which rows repeat a call. add() and remove() keep both tables in step, and both
 * queries go through forEachRelated(). The binary searches rely on row lists that ascend without
 * duplicates. remove() needs the call, band and row as they are filed at that moment, after any
 * shiftRows().
 */
#include "CallRowIndex.h"

#include "CallPieces.h"

#include <algorithm>
#include <utility>

namespace {

// A call can hold the same piece twice, as "F1/G1" holds "1", so a row already present is left
// alone.
void insertRow(std::vector<int> &rows, int row)
{
    // Logging appends: the new row is nearly always the last one.
    if (rows.empty() || rows.back() < row) {
        rows.push_back(row);
        return;
    }
    const auto at = std::lower_bound(rows.begin(), rows.end(), row);
    if (at == rows.end() || *at != row)
        rows.insert(at, row);
}

// A piece met a second time finds its row or key already gone and changes nothing.
template <typename Map>
void eraseRow(Map &map, QStringView key, int row)
{
    const auto found = map.find(key);
    if (found == map.end())
        return;
    std::vector<int> &rows = found->second;
    const auto at = std::lower_bound(rows.begin(), rows.end(), row);
    if (at != rows.end() && *at == row)
        rows.erase(at);
    if (rows.empty())
        map.erase(found);
}

}

template <typename Visit>
void CallRowIndex::forEachRelated(const QString &call, const QString &band, Visit visit) const
{
    const BandIndex *index = call.isEmpty() ? nullptr : findBand(band);
    if (!index)
        return;
    const auto lookUp = [&visit](const RowsOf &map, QStringView key) {
        const auto found = map.find(key);
        if (found != map.end())
            visit(found->second);
    };
    // "F/G1A" finds a logged "G1A" through its own pieces, while "G1A" finds a logged "F/G1A" in
    // slashCallPieces. A "/" call logged before in the same form hits both tables, so a row can be
    // visited twice.
    if (call.contains(u'/'))
        forEachSubstring(call, [&](QStringView piece) { lookUp(index->calls, piece); });
    else
        lookUp(index->calls, call);
    lookUp(index->slashCallPieces, call);
}

std::optional<int> CallRowIndex::earliestRepeat(const QString &call, const QString &band, int row) const
{
    std::optional<int> best;
    forEachRelated(call, band, [&](const Rows &rows) {
        // The front is the smallest row of its list, and the strict comparison keeps a row from
        // repeating itself.
        if (!rows.empty() && rows.front() < row && (!best || rows.front() < *best))
            best = rows.front();
    });
    return best;
}

void CallRowIndex::appendRepeatsBelow(const QString &call, const QString &band, int row,
                                      std::vector<int> &rows) const
{
    forEachRelated(call, band, [&](const Rows &related) {
        rows.insert(rows.end(), std::upper_bound(related.begin(), related.end(), row), related.end());
    });
}

void CallRowIndex::add(const QString &call, const QString &band, int row)
{
    if (call.isEmpty())
        return;
    BandIndex &index = bandIndex(band);
    insertRow(index.calls[call], row);
    if (call.contains(u'/'))
        forEachSubstring(call, [&](QStringView piece) {
            auto found = index.slashCallPieces.find(piece);
            if (found == index.slashCallPieces.end())
                found = index.slashCallPieces.emplace(piece.toString(), Rows{}).first;
            insertRow(found->second, row);
        });
}

void CallRowIndex::remove(const QString &call, const QString &band, int row)
{
    // findBand() rather than bandIndex(), so that removing from an unknown band creates nothing.
    BandIndex *found = call.isEmpty() ? nullptr : const_cast<BandIndex *>(std::as_const(*this).findBand(band));
    if (!found)
        return;
    BandIndex &index = *found;
    eraseRow(index.calls, call, row);
    if (call.contains(u'/'))
        forEachSubstring(call, [&](QStringView piece) { eraseRow(index.slashCallPieces, piece, row); });
}

// To delete row 5, remove() it before shiftRows(6, -1), or {4, 5, 6} becomes {4, 5, 5}. To insert
// at row 5, shiftRows(5, 1) comes before add().
void CallRowIndex::shiftRows(int from, int delta)
{
    const auto shift = [from, delta](RowsOf &map) {
        for (auto &[key, rows] : map) {
            for (auto at = std::lower_bound(rows.begin(), rows.end(), from); at != rows.end(); ++at)
                *at += delta;
        }
    };
    for (auto &[name, index] : m_bands) {
        shift(index.calls);
        shift(index.slashCallPieces);
    }
}

const CallRowIndex::BandIndex *CallRowIndex::findBand(const QString &band) const
{
    for (const auto &[name, index] : m_bands) {
        if (name == band)
            return &index;
    }
    return nullptr;
}

CallRowIndex::BandIndex &CallRowIndex::bandIndex(const QString &band)
{
    for (auto &[name, index] : m_bands) {
        if (name == band)
            return index;
    }
    BandIndex &added = m_bands.emplace_back(band, BandIndex{}).second;
    // After reserve(200) this makes room for 164 calls; bands that already exist keep the size
    // they have.
    added.calls.reserve(size_t(m_rowsPerBand));
    return added;
}
