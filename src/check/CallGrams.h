#pragma once

#include <QStringView>

#include <cstdint>

// Calls are indexed by their pairs and triples of consecutive characters
// ("grams"). A call holds a typed text only if it holds every gram of it, so
// the calls listed under the text's rarest gram are the only ones to check.
// Characters are folded to 6-bit codes; all unusual characters share one
// code, so a text holding one must still be checked character by character.
namespace CallGrams {

inline constexpr int kOtherCode = 38;
inline constexpr uint32_t kPairCount = 64 * 64;
inline constexpr uint32_t kTripleCount = 64 * 64 * 64;
// Longer texts are no calls: they are left out of the indexes.
inline constexpr qsizetype kMaxCallLength = 32;

inline int charCode(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'A' && u <= u'Z')
        return 1 + (u - u'A');
    if (u >= u'0' && u <= u'9')
        return 27 + (u - u'0');
    if (u == u'/')
        return 37;
    return kOtherCode;
}

// Gram `n` characters long starting at `at`.
inline uint32_t gramAt(QStringView text, qsizetype at, int n)
{
    uint32_t key = 0;
    for (int i = 0; i < n; ++i)
        key = key * 64 + uint32_t(charCode(text[at + i]));
    return key;
}

// Pairs for a two-character text, triples beyond.
inline int gramLengthFor(QStringView text)
{
    return text.size() >= 3 ? 3 : 2;
}

// Every distinct gram of `call` (at most kMaxCallLength long), each once.
template <typename Visit>
void forEachGram(QStringView call, int n, Visit visit)
{
    uint32_t seen[kMaxCallLength];
    int seenCount = 0;
    for (qsizetype at = 0; at + n <= call.size(); ++at) {
        const uint32_t key = gramAt(call, at, n);
        bool repeated = false;
        for (int i = 0; i < seenCount && !repeated; ++i)
            repeated = seen[i] == key;
        if (repeated)
            continue;
        seen[seenCount++] = key;
        visit(key);
    }
}

// A typed text whose grams may match calls that do not contain it: longer
// than one gram, or holding a character that shares its code.
inline bool needsCheck(QStringView text)
{
    if (text.size() > gramLengthFor(text))
        return true;
    for (QChar c : text) {
        if (charCode(c) == kOtherCode)
            return true;
    }
    return false;
}

}

namespace CallGrams {

// The shortest list of call numbers among those of the grams of `text` (at
// least two characters): `postingOf(key, n)` gives the numbers of the calls
// holding gram `key` of length `n`.
template <typename PostingOf>
auto rarestPosting(QStringView text, PostingOf postingOf)
{
    const int n = gramLengthFor(text);
    auto best = postingOf(gramAt(text, 0, n), n);
    for (qsizetype at = 1; at + n <= text.size() && !best.empty(); ++at) {
        const auto posting = postingOf(gramAt(text, at, n), n);
        if (posting.size() < best.size())
            best = posting;
    }
    return best;
}

}
