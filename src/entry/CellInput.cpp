/*
 * Judges text typed into a log cell, column by column, and lets unfinished values through: the
 * start of a band name or of a member word passes as well as the whole. verdictFor tries a key
 * after the cell's text by way of fits and, for some columns, then tries the key alone as a new
 * text. Whether a value is finished is a separate question, answered by isLoggedBand and
 * memberNumberOf. Nothing here changes a cell; callers act on the answer.
 */
#include "CellInput.h"

#include "model/Bands.h"
#include "model/LogColumns.h"
#include "rules/QsoScorer.h"

#include <QStringList>

namespace {

constexpr int kMaxMemberDigits = 4;
constexpr int kMaxRstDigits = 3;
constexpr int kBandNameLength = 2;

const QStringList &memberWords()
{
    static const QStringList words{QStringLiteral("NM"), kDeceased, kListeRouge};
    return words;
}

bool allDigits(const QString &text)
{
    for (const QChar c : text) {
        // isDigit also accepts the digits of other scripts, hence the ASCII bound. An empty text
        // passes, which lets a report be cleared.
        if (!c.isDigit() || c.unicode() > 0x7f)
            return false;
    }
    return true;
}

bool isBandPrefix(const QString &text)
{
    if (text.size() > kBandNameLength)
        return false;
    for (int band = LowestBand; band <= BandCount; ++band) {
        if (Bands::defaultBandTable()[size_t(band)].Name.startsWith(text))
            return true;
    }
    return false;
}

bool isMemberText(const QString &text)
{
    // Digits are settled here: "1234" passes, "12345" is refused without trying the words. An
    // empty text goes on to the words and passes as the start of the first.
    if (!text.isEmpty() && allDigits(text))
        return text.size() <= kMaxMemberDigits;
    for (const QString &word : memberWords()) {
        if (word.startsWith(text, Qt::CaseInsensitive))
            return true;
    }
    // The program marks a number that differs from the list's.
    return text.endsWith(u'*') && allDigits(text.chopped(1)) && text.size() <= kMaxMemberDigits + 1;
}

bool isCallCharacter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'/';
}

}

namespace CellInput {

bool isCall(const QString &call)
{
    if (call.isEmpty() || call.size() > kMaxCallLength)
        return false;
    for (const QChar c : call) {
        if (!isCallCharacter(c))
            return false;
    }
    return true;
}

bool fits(int col, const QString &text)
{
    switch (col) {
    case ColBand:
        return isBandPrefix(text);
    case ColNr:
    case ColPoints:
    case ColMultiplier:
        return false;
    case ColCall:
        return text.isEmpty() || isCall(text);
    case ColMember:
        return isMemberText(text);
    case ColRstReceived:
    case ColRstSent:
        return allDigits(text) && text.size() <= kMaxRstDigits;
    case ColFirstName:
        return text.size() <= kMaxFirstNameLength;
    default:
        return true; // date and time: their masks hold them
    }
}

Verdict verdictFor(int col, const QString &cell, QChar key)
{
    // Backspace is checked by what it leaves, like any edit.
    if (key == u'\b')
        return col == ColNr || col == ColPoints || col == ColMultiplier ? Verdict::Refuse : Verdict::Accept;
    if (col == ColDate || col == ColTime)
        return key.isDigit() ? Verdict::Accept : Verdict::Refuse;
    if (col == ColFirstName)
        return key.isPrint() && cell.size() < kMaxFirstNameLength ? Verdict::Accept : Verdict::Refuse;
    if (fits(col, cell + key))
        return Verdict::Accept;
    // A band goes into the log whole only, so it is never emptied to start
    // anew; a band selected whole is replaced by the editor itself.
    if (col != ColCall && col != ColBand && fits(col, QString(key)))
        return Verdict::ReplaceAndType;
    return Verdict::Refuse;
}

bool isLoggedBand(const QString &band)
{
    return BandIndexOfName(band) > 0 || band == QStringLiteral("X");
}

QString memberNumberOf(const QString &typed)
{
    // Numbers, marked numbers and an empty text come back as typed. Of the words, "nm" becomes
    // "NM", while "N" matches none whole and gives an empty string.
    if (allDigits(typed) || typed.endsWith(u'*'))
        return typed;
    for (const QString &word : memberWords()) {
        if (word.compare(typed, Qt::CaseInsensitive) == 0)
            return word;
    }
    return {};
}

}
