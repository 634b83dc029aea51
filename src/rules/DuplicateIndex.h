#pragma once

#include "StringKeyHash.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

// Finds, for the rows of a log taken in order, the earliest earlier row that
// a call repeats on the same band, without comparing it with every earlier
// row. "Repeats" means: one call contains the other, and either holds a "/"
// or they are equal. So an earlier call repeats `call` when it is
//  - equal to it;
//  - a substring of it, if `call` holds a "/";
//  - a call holding a "/" that contains it.
// The first two are exact lookups of `call` and of its substrings among the
// earlier calls; the third is a lookup of `call` among the substrings of the
// earlier calls that hold a "/". Calls are short, so each row costs a few
// dozen hash lookups whatever the length of the log.
class DuplicateIndex {
public:
    // Room for the calls of a log of `rows` rows, so the tables never regrow.
    void reserve(int rows);
    std::optional<int> earliestRepeat(const QString &call, const QString &band) const;
    void add(const QString &call, const QString &band, int row);

private:
    using FirstRowOf = StringKeyMap<int>;
    struct BandIndex {
        FirstRowOf calls;            // whole calls
        FirstRowOf slashCallPieces;  // every substring of the calls holding a "/"
    };

    BandIndex *findBand(const QString &band);
    const BandIndex *findBand(const QString &band) const;

    // A log has a handful of band names; a short list beats a table.
    std::vector<std::pair<QString, BandIndex>> m_bands;
    int m_rowsPerBand = 0;
};
