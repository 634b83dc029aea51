#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// Where the macros of a message take their text from. `memory(n)` is memory
// n (2..7) as it is sent, upper-cased.
struct MacroSources {
    QString stationCall;  // $MYCALL
    QString memberNumber; // $MYNRZVK
    QString firstName;    // $NAME: the first-name cell of the grid's current row
    std::function<QString(int)> memory;
};

// Memories may name each other ($F2 inside memory 3 inside memory 2...).
// A memory already being expanded further out is a cycle: its token is
// dropped instead of inserted again, so "CQ $F2" in memory 2 sends "CQ" once.
// Chains without a cycle stop at kMaxMacroDepth nested memories, and an
// insertion that would make the message longer than kMaxExpandedLength is
// dropped too: several memories each naming the next one twice would
// otherwise double the message at every level.
inline constexpr int kMaxMacroDepth = 6;
inline constexpr int kMaxExpandedLength = 1000;

// Shown in Panel1 when a memory was dropped for one of these limits.
inline const QString kMacroLoopNotice = QStringLiteral("Mémoires en boucle : la suite est ignorée");

// Replaces every macro of `message` in place, first "$" first. A token runs
// from its "$" up to the next space (excluded) or the end of the message, so
// "$MYCALL," is one unknown token; unknown tokens vanish. $LOGGEDCALL becomes
// the placeholder '"', resolved only when the keying reaches it. Inserted
// texts are not upper-cased, except the memories. Returns false when a memory
// was dropped for the limits above.
bool ExpandCwMacros(QString &message, const MacroSources &sources);

// `message` about a QSO the log has already moved past: its '"',
// $LOGGEDCALL and $NAME become that QSO's call and first name now, where the
// keyer would otherwise read them from the row the cursor is on by then.
// Other macros stay for ExpandCwMacros, and so do those of the memories it
// brings in.
QString BindCwMessageToQso(QString message, const QString &call, const QString &firstName);

// The text of the "Macros" button of the interface window: the macros the
// expansion knows, and no other.
extern const QString kMacroHelpText;

// The words of `message` that look like macros but are none; the expansion
// drops them, so the interface window points them out as the memory is
// typed. Each once, in order.
QStringList UnknownCwMacros(const QString &message);

// Blanks and control characters off both ends, as in a first-name cell.
QString TrimControls(const QString &text);
