#pragma once

#include <QChar>
#include <QString>

// What each cell of the log can hold, as the operator types it: a call of
// letters, digits and "/" no longer than the working file keeps, a band of
// the contest, reports of digits, a member number or one of the list's
// words. Nr, points and mark are the program's and never typed.
namespace CellInput {

inline constexpr int kMaxCallLength = 15;      // what the working file keeps
inline constexpr int kMaxFirstNameLength = 15; // idem

enum class Verdict {
    Accept,         // typed after the cell's text
    ReplaceAndType, // the key starts the cell anew (a full report or number overtyped)
    Refuse,         // not typed; the beep says so
};

// `key` is already upper case where it is a letter.
Verdict verdictFor(int col, const QString &cell, QChar key);
// The whole text is one the cell can hold (for what comes from elsewhere
// than the keys: a paste, an editor's own editing).
bool fits(int col, const QString &text);

bool isCall(const QString &call);
// A band of the contest, or "X" that the rig writes outside the bands.
bool isLoggedBand(const QString &band);
// The member number as the list writes it: a word typed in any case gets
// its own spelling, a word left half-typed is no number at all (empty).
QString memberNumberOf(const QString &typed);

}
