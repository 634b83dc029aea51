#pragma once

#include "StringKeyHash.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// The rows of the logged QSOs filed by band and call, for the running score:
// unlike DuplicateIndex it forgets a row, follows rows moved by an insertion
// or a deletion, and finds the later rows a call repeats, so that changing
// one QSO rescores only the QSOs it can change. The same three lookups as
// DuplicateIndex find the related calls (the relation is symmetric): the call
// itself, its substrings when it holds a "/", and the "/" calls containing it.
class CallRowIndex {
public:
    void clear() { m_bands.clear(); }
    // Room for the calls of a log of `rows` rows and as many more, so that
    // the tables seldom regrow (each time, all their calls move at once).
    void reserve(int rows) { m_rowsPerBand = rows / 2 + 64; }
    void add(const QString &call, const QString &band, int row);
    void remove(const QString &call, const QString &band, int row);
    // The earliest row above `row` that `call` repeats on `band`.
    std::optional<int> earliestRepeat(const QString &call, const QString &band, int row) const;
    // Appends the rows below `row` whose calls repeat `call` on `band`
    // (possibly more than once).
    void appendRepeatsBelow(const QString &call, const QString &band, int row, std::vector<int> &rows) const;
    // Every row from `from` on moves by `delta`.
    void shiftRows(int from, int delta);

private:
    using Rows = std::vector<int>; // ascending
    using RowsOf = StringKeyMap<Rows>;
    struct BandIndex {
        RowsOf calls;            // whole calls
        RowsOf slashCallPieces;  // every substring of the calls holding a "/"
    };

    template <typename Visit>
    void forEachRelated(const QString &call, const QString &band, Visit visit) const;
    BandIndex &bandIndex(const QString &band);
    const BandIndex *findBand(const QString &band) const;

    // A log has a handful of band names; a short list beats a table.
    std::vector<std::pair<QString, BandIndex>> m_bands;
    int m_rowsPerBand = 0;
};
