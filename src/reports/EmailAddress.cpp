/*
 * Checks an e-mail address with a small state machine and cuts a short key out of its domain.
 * IsValidEmail feeds the text's Windows bytes one by one to step, which gives the next state or
 * stops the scan, while the count of domain labels travels beside the state. The address passes
 * when the scan ends inside a label and at least two were counted.
 */
#include "EmailAddress.h"

#include "files/Cp1252.h"

#include <optional>

namespace {

enum class State { Begin, Atom, QuotedText, QuotedChar, Quote, LocalPeriod, ExpectingLabel, Label, Hyphen };

// Bytes from 128 up pass as well, so an accented letter is accepted in the local part, though not
// in the domain.
bool isAtomChar(unsigned char c)
{
    static const QByteArray specials = QByteArrayLiteral("\"(),./:;<>@[\\]");
    return c >= 33 && c != 127 && !specials.contains(char(c));
}

bool isQuotedTextChar(unsigned char c)
{
    return c != '"' && c != 13 && c != '\\';
}

bool isLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isLetterOrDigit(unsigned char c)
{
    return isLetter(c) || (c >= '0' && c <= '9');
}

// The next state, or nothing when the character stops the scan.
std::optional<State> step(State state, unsigned char c, int &labels)
{
    switch (state) {
    case State::Begin:
    case State::LocalPeriod:
        if (c == '"')
            return State::QuotedText;
        if (isAtomChar(c))
            return State::Atom;
        return std::nullopt;
    case State::Atom:
        if (c == '@')
            return State::ExpectingLabel;
        if (c == '.')
            return State::LocalPeriod;
        if (isAtomChar(c))
            return State::Atom;
        return std::nullopt;
    case State::QuotedText:
        if (c == '\\')
            return State::QuotedChar;
        if (c == '"')
            return State::Quote;
        if (isQuotedTextChar(c))
            return State::QuotedText;
        return std::nullopt;
    case State::QuotedChar:
        return State::QuotedText;
    case State::Quote:
        if (c == '@')
            return State::ExpectingLabel;
        if (c == '.')
            return State::LocalPeriod;
        return std::nullopt;
    case State::ExpectingLabel:
        return isLetter(c) ? std::optional(State::Label) : std::nullopt;
    case State::Label:
        if (c == '.') {
            ++labels;
            return State::ExpectingLabel;
        }
        if (c == '-')
            return State::Hyphen;
        return isLetterOrDigit(c) ? std::optional(State::Label) : std::nullopt;
    case State::Hyphen:
        if (c == '-')
            return State::Hyphen;
        return isLetterOrDigit(c) ? std::optional(State::Label) : std::nullopt;
    }
    return std::nullopt;
}

}

bool IsValidEmail(const QString &text)
{
    State state = State::Begin;
    int labels = 1;
    for (const char byte : Cp1252::encode(text)) {
        const auto next = step(state, static_cast<unsigned char>(byte), labels);
        if (!next)
            return false;
        state = *next;
    }
    return state == State::Label && labels >= 2;
}

QString mailDomainKey(const QString &address)
{
    // Without "@" indexOf gives -1 and mid starts at 0; without a period left(-1) keeps the whole
    // domain.
    const QString domain = address.mid(address.indexOf(u'@') + 1);
    return domain.left(domain.indexOf(u'.'));
}
