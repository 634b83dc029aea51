/*
 * Looks up the dot-and-dash pattern of a single character in a fixed table. MorsePatternOf first
 * has KeyableCharacter reduce the character to a table key, then reads the pattern under that key.
 */
#include "MorseTable.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<char, const char *>, 43> kTable{{
    {'A', "PT"},     {'B', "TPPP"},   {'C', "TPTP"},   {'D', "TPP"},    {'E', "P"},
    {'F', "PPTP"},   {'G', "TTP"},    {'H', "PPPP"},   {'I', "PP"},     {'J', "PTTT"},
    {'K', "TPT"},    {'L', "PTPP"},   {'M', "TT"},     {'N', "TP"},     {'O', "TTT"},
    {'P', "PTTP"},   {'Q', "TTPT"},   {'R', "PTP"},    {'S', "PPP"},    {'T', "T"},
    {'U', "PPT"},    {'V', "PPPT"},   {'W', "PTT"},    {'X', "TPPT"},   {'Y', "TPTT"},
    {'Z', "TTPP"},   {'0', "TTTTT"},  {'1', "PTTTT"},  {'2', "PPTTT"},  {'3', "PPPTT"},
    {'4', "PPPPT"},  {'5', "PPPPP"},  {'6', "TPPPP"},  {'7', "TTPPP"},  {'8', "TTTPP"},
    {'9', "TTTTP"},  {'+', "PTPTP"},  {',', "TTPPTT"}, {'.', "PTPTPT"}, {'/', "TPPTP"},
    {'=', "TPPPT"},  {'?', "PPTTPP"}, {' ', "E"},
}};

const char *patternOfKeyable(char ch)
{
    for (const auto &[key, pattern] : kTable)
        if (key == ch)
            return pattern;
    return nullptr;
}

} // namespace

QChar KeyableCharacter(QChar ch)
{
    QChar base = ch;
    if (ch.unicode() > 0x7f) {
        // "é" decomposes into "e" and a combining accent; the letter is kept.
        const QString decomposed = ch.decomposition();
        // Compatibility forms decompose too: "½" begins with the digit "1" and is refused as no
        // letter, while "ø" has no decomposition and is refused as empty.
        if (decomposed.isEmpty() || decomposed.at(0).unicode() > 0x7f || !decomposed.at(0).isLetter())
            return {};
        base = decomposed.at(0);
    }
    if (base >= u'a' && base <= u'z')
        base = QChar(base.unicode() - u'a' + u'A');
    if (!patternOfKeyable(char(base.unicode())))
        return {};
    return base;
}

QString MorsePatternOf(QChar ch)
{
    const QChar keyable = KeyableCharacter(ch);
    if (keyable.isNull())
        return {};
    // KeyableCharacter returns a non-null character only after finding it in the table, so this
    // second lookup cannot give nullptr.
    return QString::fromLatin1(patternOfKeyable(char(keyable.unicode())));
}
