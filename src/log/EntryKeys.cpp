/*
 * Turns keystrokes in the log grid into filled cells, checks and cursor moves on the session's
 * current row. GrilleKeyPress sees a key before it is typed and hands space and Return to their
 * own methods, which look up the call, score the row and may log it. GrilleSetEditText checks a
 * date or time once its mask is full. The methods share no state but the session's: its log cells
 * and its cursor, which they read afresh on entry.
 */
#include "EntryKeys.h"

#include "LogBook.h"
#include "LogColumns.h"
#include "LogFormatSettings.h"
#include "LogModel.h"
#include "LogSession.h"
#include "files/WorkFileInfo.h"
#include "platform/UserDialogs.h"
#include "rules/MemberDatabase.h"
#include "rules/QsoScorer.h"
#include "station/StationData.h"

namespace {

constexpr QChar kReturn = u'\r';
constexpr QChar kSpace = u' ';
constexpr QChar kEscape = u'\x1b';
constexpr int kEarlyMatchLength = 10;

void emptyCells(LogModel &log, int row, std::initializer_list<int> cols)
{
    for (const int col : cols)
        log.setCell(col, row, QString());
}

}

QString EntryKeys::GrilleGetEditMask(int col, int row)
{
    if (row < 1)
        return {};
    if (col == ColDate)
        return QStringLiteral("00/00/00;*");
    if (col == ColTime)
        return QStringLiteral("00:00;_");
    return {};
}

// A ten-character date is shortened to fit the eight-character mask: 14/07/2024 is edited as
// 14/07/24. Text that does not parse as a date is shown as it stands.
QString EntryKeys::editTextOf(int col, const QString &cell)
{
    if (col == ColDate && cell.size() == 10 && LogFormatSettings::parseDate(cell))
        return cell.left(6) + cell.right(2);
    return cell;
}

// `key` goes both ways: a null QChar on return means that nothing is to be typed. The order of the
// tests matters, since the call column's early match sees each key but Return before space and
// ordinary keys are handled.
void EntryKeys::GrilleKeyPress(QChar &key)
{
    LogModel &log = m_session.log();
    const int row = m_session.row();
    const int startCol = m_session.col();

    if (key >= u'a' && key <= u'z')
        key = key.toUpper();

    // The plus logs the QSO and Escape stops the keyer: neither is typed,
    // and neither is a change of the call that would undo what it filled in.
    if (key == u'+' || key == kEscape) {
        key = QChar();
        return;
    }

    // On a match the key is still typed, but the method must return here: the clearing at its end
    // would wipe the name and member number just copied.
    if (startCol == ColCall && key != kReturn) {
        bool handled = false;
        earlyCallMatch(key, handled);
        if (handled)
            return;
    }

    if (key == kSpace) {
        space(startCol);
        // Digits only in the date and time masks, no space in a call (the
        // station's own call leaves the cursor on it), and a space that moved
        // the cursor is typed nowhere.
        if (startCol == ColDate || startCol == ColTime || startCol == ColCall || m_session.col() != startCol)
            key = QChar();
        return;
    }
    if (key == kReturn) {
        returnKey();
        key = QChar();
        return;
    }
    // Any other key changes the call, so what was derived from the old one no longer holds.
    if (startCol == ColCall) {
        emptyCells(log, row, {ColMember, ColPoints, ColMultiplier, ColFirstName});
        m_session.dialogs().setStatusLine(QString());
    }
}

// Once the call typed so far is a whole earlier call, the QSO is filled in
// from it and a duplicate shows before the operator has finished typing.
void EntryKeys::earlyCallMatch(QChar key, bool &handled)
{
    LogModel &log = m_session.log();
    const int row = m_session.row();
    // The cell does not hold the new key yet, so it is appended: two characters plus the key make
    // three, the fewest looked up. Past ten characters only the first ten are compared, and an
    // earlier call must equal them exactly.
    const QString typed = (log.cells(ColCall, row) + key).left(kEarlyMatchLength);
    if (typed.size() < 3)
        return;
    // The search runs from the oldest row and stops at the first match, whose name and number are
    // the ones copied.
    for (int earlier = 1; earlier < row; ++earlier) {
        if (log.cells(ColCall, earlier) != typed)
            continue;
        log.setCell(ColFirstName, row, log.cells(ColFirstName, earlier));
        log.setCell(ColMember, row, log.cells(ColMember, earlier));
        log.setCell(ColRstReceived, row, kDefaultRst);
        log.setCell(ColRstSent, row, kDefaultRst);
        m_session.parts().scorer.CheckDuplicate(typed, log.cells(ColBand, row), row);
        handled = true;
        return;
    }
    emptyCells(log, row, {ColPoints, ColMultiplier});
}

void EntryKeys::space(int startCol)
{
    LogModel &log = m_session.log();
    const int row = m_session.row();
    // Space on a row marked DUPE drops the marking and returns to the call. The switch below still
    // runs on the column where the key was pressed, so it can move the cursor again; from a column
    // it does not list, the cursor stays on the call.
    if (log.cells(ColMultiplier, row).contains(QStringLiteral("DUPE"))) {
        emptyCells(log, row, {ColMember, ColPoints, ColMultiplier, ColFirstName});
        m_session.dialogs().setStatusLine(QString());
        m_session.setCol(ColCall);
    }
    switch (startCol) {
    case ColDate:
        // Row 1 has no QSO above to copy from, so the cursor stays on the date.
        if (row != 1) {
            log.setCell(ColDate, row, log.cells(ColDate, row - 1));
            log.setCell(ColTime, row, log.cells(ColTime, row - 1));
            m_session.setCol(ColTime);
        }
        break;
    case ColTime:
        m_session.setCol(ColCall);
        break;
    case ColCall:
        spaceOnCall();
        break;
    // The number in the cell may have been typed by hand: it is not reconciled with the member
    // database here, as spaceOnCall does, but the row is checked and scored again.
    case ColMember: {
        m_session.setCol(m_session.RealTimeMode() ? ColCall : ColDate);
        const QString call = log.cells(ColCall, row);
        m_session.parts().scorer.CheckDuplicate(call, log.cells(ColBand, row), row);
        m_session.parts().scorer.ScoreQso(call, row);
        break;
    }
    default:
        break;
    }
}

// True tells the caller to stop; the beep, the message and the cursor move are done already. The
// comparison is exact, so callers trim the call first.
bool EntryKeys::isStationCall(const QString &call)
{
    if (call != m_session.parts().station.StationCall)
        return false;
    m_session.dialogs().beep(400, 1);
    m_session.dialogs().setStatusLine(kStationCallMessage);
    m_session.setCol(ColCall);
    return true;
}

void EntryKeys::spaceOnCall()
{
    LogModel &log = m_session.log();
    const int row = m_session.row();
    const QString call = log.cells(ColCall, row).trimmed();
    log.setCell(ColCall, row, call);
    if (isStationCall(call))
        return;
    if (call.isEmpty()) {
        emptyCells(log, row, {ColMultiplier, ColPoints, ColMember});
        m_session.setCol(ColMember);
        return;
    }
    LogSession::Parts &parts = m_session.parts();
    m_session.reconcileMemberNumber(row, parts.members.MemberNumberOf(call), false);
    parts.scorer.CheckDuplicate(call, log.cells(ColBand, row), row);
    parts.scorer.ScoreQso(call, row);
    // The member cell is read only now, after reconcileMemberNumber has run, because a kListeRouge
    // mark in it keeps the first name out of the log.
    log.setCell(ColFirstName, row,
                log.cells(ColMember, row).contains(kListeRouge) ? QString() : parts.members.MemberFirstNameOf(call));
    m_session.setCol(ColMember);
    if (log.cells(ColMultiplier, row).contains(QStringLiteral("DUPE")))
        emit m_session.repaintRequested();
}

void EntryKeys::returnKey()
{
    LogModel &log = m_session.log();
    LogSession::Parts &parts = m_session.parts();
    const int row = m_session.row();
    const QString call = log.cells(ColCall, row).trimmed();
    log.setCell(ColCall, row, call);
    if (isStationCall(call))
        return;
    // Typing a call empties the member cell unless an earlier row matches, so Return goes no
    // further until that cell is filled.
    if (call.isEmpty() || log.cells(ColMember, row).isEmpty())
        return;

    const QString number = parts.members.MemberNumberOf(call);
    if (number != kNonMember)
        parts.info.WorkedClub = QStringLiteral("ZVK");
    m_session.reconcileMemberNumber(row, number, false);
    parts.scorer.CheckDuplicate(call, log.cells(ColBand, row), row);
    parts.scorer.ScoreQso(call, row);

    // Return on a row above the last corrects an existing QSO: it is scored again, but nothing is
    // added and its time is not stamped.
    if (row != log.lastRow()) {
        m_session.setCursor(row + 1, ColCall);
        return;
    }
    if (!m_session.RealTimeMode()) {
        logDeferredQso();
        return;
    }
    m_session.stampNow(row);
    parts.book.Ajouter1Click();
    m_session.dialogs().setStatusLine(QString());
    // lastRow() is asked again because Ajouter1Click may have changed it; `row` still means the
    // QSO just logged.
    m_session.setCursor(log.lastRow(), ColCall);
    m_session.CalculClick();
    m_session.openEditor();
}

void EntryKeys::logDeferredQso()
{
    LogModel &log = m_session.log();
    const int row = m_session.row();
    // The date of the row above replaces whatever this row holds; the time is not copied and must
    // have been entered.
    if (log.rowCount() > 2)
        log.setCell(ColDate, row, log.cells(ColDate, row - 1));
    const auto date = LogFormatSettings::parseDate(log.cells(ColDate, row));
    const auto time = LogFormatSettings::parseTime(log.cells(ColTime, row));
    // 00:00 counts as a missing time, as it always has in deferred entry.
    const bool complete = date && time && *time != QTime(0, 0);
    if (complete) {
        m_session.parts().book.Ajouter1Click();
        m_session.dialogs().setStatusLine(QString());
        m_session.setCursor(log.lastRow(), ColCall);
        m_session.CalculClick();
    }
    // This reads the old `row` even after a QSO was logged and the cursor moved on. A logged QSO
    // has both cells filled, so the new row starts at its date. A time of 00:00 is not logged and
    // also leads to the date; an empty date or time leads to the time.
    const bool dated = !log.cells(ColDate, row).isEmpty() && !log.cells(ColTime, row).isEmpty();
    m_session.setCol(dated ? ColDate : ColTime);
}

// `value` serves only to tell that the entry is full, 8 characters for 14/07/24 or 5 for 12:34.
// The checks read the log cell, which must already hold the new text.
void EntryKeys::GrilleSetEditText(int, int row, const QString &value, bool typedToEnd)
{
    // The current column decides, not the cell reported: closing the editor
    // by a move reports the old cell once more, which must not be checked
    // a second time.
    const int col = m_session.col();
    if (value.contains(u' ') || !typedToEnd)
        return;
    if (col == ColDate && value.size() == 8)
        checkDate(row);
    else if (col == ColTime && value.size() == 5)
        checkTime(row);
}

// Only the row directly above is compared, and an equal date passes. The cursor moves on to the
// time only when every check has passed.
void EntryKeys::checkDate(int row)
{
    LogModel &log = m_session.log();
    UserDialogs &dialogs = m_session.dialogs();
    const auto date = LogFormatSettings::parseDate(log.cells(ColDate, row));
    if (!date) {
        dialogs.beep(800, 1);
        dialogs.error(kInvalidDateMessage);
        return;
    }
    if (row > 1) {
        const QString aboveText = log.cells(ColDate, row - 1);
        const auto above = LogFormatSettings::parseDate(aboveText);
        if (!above) {
            dialogs.error(QStringLiteral("La date du QSO précédent (« %1 ») n'est pas une date valide.").arg(aboveText));
            return;
        }
        if (*date < *above) {
            dialogs.beep(800, 1);
            dialogs.error(kEarlierDateMessage);
            m_session.setCol(ColDate);
            return;
        }
    }
    m_session.setCol(ColTime);
}

void EntryKeys::checkTime(int row)
{
    LogModel &log = m_session.log();
    UserDialogs &dialogs = m_session.dialogs();
    const auto time = LogFormatSettings::parseTime(log.cells(ColTime, row));
    if (!time) {
        dialogs.beep(800, 1);
        dialogs.error(kInvalidTimeMessage);
        return;
    }
    if (row > 1) {
        const QString aboveText = log.cells(ColTime, row - 1);
        const auto above = LogFormatSettings::parseTime(aboveText);
        if (!above) {
            dialogs.error(QStringLiteral("L'heure du QSO précédent (« %1 ») n'est pas une heure valide.").arg(aboveText));
            return;
        }
        const QDate date = LogFormatSettings::parseDate(log.cells(ColDate, row)).value_or(QDate());
        const QDate aboveDate = LogFormatSettings::parseDate(log.cells(ColDate, row - 1)).value_or(QDate());
        // A time earlier than the one above is accepted only with a later date: 00:03 may follow
        // 23:58 on the next day. If neither date can be read, both are the same null QDate and the
        // earlier time is refused.
        if (*time < *above && !(date > aboveDate)) {
            dialogs.beep(800, 1);
            dialogs.error(kEarlierTimeMessage);
            m_session.setCol(ColTime);
            return;
        }
    }
    m_session.setCol(ColCall);
}
