#pragma once

#include <QString>
#include <QStringView>

#include <string_view>
#include <unordered_map>

// Hash for the lookup tables of the rules. Qt 6.4's seeded QString hash
// leaves the wide vector registers dirty on some CPUs, which slows every
// instruction after it down by an order of magnitude; the recalculation of a
// long log does tens of thousands of lookups, so it hashes through the
// standard library instead. The keys come from our own files, so a fixed
// hash is no flooding risk. Lookups take a QStringView, so trying a prefix or
// a piece of a call allocates nothing.
struct StringKeyHash {
    using is_transparent = void;

    size_t operator()(QStringView key) const noexcept
    {
        return std::hash<std::u16string_view>{}(
            std::u16string_view(reinterpret_cast<const char16_t *>(key.utf16()), size_t(key.size())));
    }
};

struct StringKeyEqual {
    using is_transparent = void;

    bool operator()(QStringView a, QStringView b) const noexcept { return a == b; }
};

template <typename Value>
using StringKeyMap = std::unordered_map<QString, Value, StringKeyHash, StringKeyEqual>;
