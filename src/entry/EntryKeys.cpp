#include "EntryKeys.h"

#include "CellInput.h"
#include "LogBook.h"
#include "LogSession.h"
#include "files/WorkFileInfo.h"
#include "model/LogColumns.h"
#include "model/LogFormatSettings.h"
#include "model/LogModel.h"
#include "model/StationData.h"
#include "platform/UserDialogs.h"
#include "rules/MemberDatabase.h"
#include "rules/QsoScorer.h"
#include "rules/ScoreCalculator.h"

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

QString EntryKeys::editTextOf(int col, const QString &cell)
{
    if (col == ColDate && cell.size() == 10 && LogFormatSettings::parseDate(cell))
        return cell.left(6) + cell.right(2);
    return cell;
}

void EntryKeys::GrilleKeyPress(QChar &key)
{
    LogModel &log = m_session.log();
    const int row = m_session.row();
    const int startCol = m_session.col();
    const bool entryRow = m_session.onEntryRow();

    if (key >= u'a' && key <= u'z')
        key = key.toUpper();

    // The plus logs the QSO and Escape stops the keyer: neither is typed,
    // and neither is a change of the call that would undo what it filled in.
    if (key == u'+' || key == kEscape) {
        key = QChar();
        return;
    }
    if (key != kSpace && key != kReturn && !takesKey(key)) {
        key = QChar();
        return;
    }

    // A logged QSO keeps its number, points and first name until its
    // change is validated; only the QSO being typed is filled in as it goes.
    if (entryRow && startCol == ColCall && key != kReturn) {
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
    if (entryRow && startCol == ColCall) {
        emptyCells(log, row, {ColMember, ColPoints, ColMultiplier, ColFirstName});
        m_session.dialogs().setStatusLine(QString());
    }
}

bool EntryKeys::takesKey(QChar key)
{
    LogModel &log = m_session.log();
    const int row = m_session.row();
    const int col = m_session.col();
    switch (CellInput::verdictFor(col, log.cells(col, row), key)) {
    case CellInput::Verdict::Accept:
        return true;
    case CellInput::Verdict::ReplaceAndType:
        log.setCell(col, row, QString());
        return true;
    case CellInput::Verdict::Refuse:
        break;
    }
    m_session.dialogs().beep(400, 1);
    return false;
}

// Once the call typed so far is a whole earlier call, the QSO is filled in
// from it and a duplicate shows before the operator has finished typing.
void EntryKeys::earlyCallMatch(QChar key, bool &handled)
{
    LogModel &log = m_session.log();
    const int row = m_session.row();
    const QString typed = (log.cells(ColCall, row) + key).left(kEarlyMatchLength);
    if (typed.size() < 3)
        return;
    for (int earlier = 1; earlier < row; ++earlier) {
        if (log.cells(ColCall, earlier) != typed)
            continue;
        log.setCell(ColFirstName, row, log.cells(ColFirstName, earlier));
        log.setCell(ColMember, row, log.cells(ColMember, earlier));
        log.setCell(ColRstReceived, row, kDefaultRst);
        log.setCell(ColRstSent, row, kDefaultRst);
        m_session.parts().calculator.running().CheckDuplicate(typed, log.cells(ColBand, row), row);
        handled = true;
        return;
    }
    emptyCells(log, row, {ColPoints, ColMultiplier});
}

void EntryKeys::space(int startCol)
{
    LogModel &log = m_session.log();
    const int row = m_session.row();
    if (log.cells(ColMultiplier, row).contains(QStringLiteral("DUPE"))) {
        emptyCells(log, row, {ColMember, ColPoints, ColMultiplier, ColFirstName});
        m_session.dialogs().setStatusLine(QString());
        m_session.setCol(ColCall);
    }
    switch (startCol) {
    case ColDate:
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
    case ColMember: {
        m_session.setCol(m_session.RealTimeMode() ? ColCall : ColDate);
        const QString call = log.cells(ColCall, row);
        m_session.parts().calculator.running().CheckDuplicate(call, log.cells(ColBand, row), row);
        m_session.parts().scorer.ScoreQso(call, row);
        break;
    }
    default:
        break;
    }
}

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
    m_session.recheckRow(row);
    m_session.setCol(ColMember);
    if (log.cells(ColMultiplier, row).contains(QStringLiteral("DUPE")))
        emit m_session.repaintRequested();
}

void EntryKeys::returnKey()
{
    LogModel &log = m_session.log();
    LogSession::Parts &parts = m_session.parts();
    const int row = m_session.row();
    // A logged QSO being corrected: its change ends here, and the next call
    // heard goes to the entry row, never over another logged QSO.
    if (row != log.lastRow()) {
        if (m_session.validateChange()) {
            m_session.setCursor(log.lastRow(), ColCall);
            m_session.openEditor();
        }
        return;
    }

    const QString call = log.cells(ColCall, row).trimmed();
    log.setCell(ColCall, row, call);
    if (isStationCall(call) || call.isEmpty())
        return;
    // Return straight after the call looks it up first, as Space would; a
    // duplicate whose number Space emptied stays unlogged.
    if (log.cells(ColMember, row).isEmpty()) {
        if (log.cells(ColMultiplier, row).contains(QStringLiteral("DUPE")))
            return;
        spaceOnCall();
    }
    if (!CellInput::isLoggedBand(log.cells(ColBand, row))) {
        parts.dialogs.beep(800, 1);
        parts.dialogs.setStatusLine(QStringLiteral("Bande du QSO invalide"));
        m_session.setCol(ColBand);
        return;
    }
    log.setCell(ColMember, row, CellInput::memberNumberOf(log.cells(ColMember, row)));
    if (m_session.recheckRow(row) != kNonMember)
        parts.info.WorkedClub = QStringLiteral("ZVK");

    if (!m_session.RealTimeMode()) {
        logDeferredQso();
        return;
    }
    m_session.stampNow(row);
    parts.book.Ajouter1Click();
    m_session.dialogs().setStatusLine(QString());
    m_session.qsoLogged();
    m_session.openEditor();
}

void EntryKeys::logDeferredQso()
{
    LogModel &log = m_session.log();
    const int row = m_session.row();
    // The QSO takes the date of the one above unless the operator typed one.
    if (log.rowCount() > 2 && !LogFormatSettings::parseDate(log.cells(ColDate, row)))
        log.setCell(ColDate, row, log.cells(ColDate, row - 1));
    const auto date = LogFormatSettings::parseDate(log.cells(ColDate, row));
    const auto time = LogFormatSettings::parseTime(log.cells(ColTime, row));
    // 00:00 counts as a missing time, as it always has in deferred entry.
    const bool complete = date && time && *time != QTime(0, 0);
    if (complete) {
        m_session.parts().book.Ajouter1Click();
        m_session.dialogs().setStatusLine(QString());
        m_session.qsoLogged();
    }
    const bool dated = !log.cells(ColDate, row).isEmpty() && !log.cells(ColTime, row).isEmpty();
    m_session.setCol(dated ? ColDate : ColTime);
}

bool EntryKeys::GrilleSetEditText(int col, int row, const QString &value, bool typedToEnd)
{
    LogModel &log = m_session.log();
    if (col == ColDate || col == ColTime) {
        // Half-typed: the cell keeps what it had until the mask is whole.
        // The current column decides, so a report of a cell already left
        // is not checked once more.
        if (!value.contains(u' ') && m_session.col() == col) {
            if (col == ColDate && value.size() == 8)
                checkDate(row, value, typedToEnd);
            else if (col == ColTime && value.size() == 5)
                checkTime(row, value, typedToEnd);
        }
        return true;
    }
    if (!CellInput::fits(col, value)) {
        m_session.dialogs().beep(400, 1);
        return false;
    }
    // A band goes in whole: "4" on the way to "40" is no band.
    if (col != ColBand || CellInput::isLoggedBand(value))
        log.setCell(col, row, value);
    return true;
}

// A date or a time goes into the log whole and valid, never half-typed or
// failing its check; the box comes once, when the last place has just been
// typed, and the operator types it again over what he sees.
void EntryKeys::checkDate(int row, const QString &value, bool typedToEnd)
{
    if (!typedToEnd)
        return;
    LogModel &log = m_session.log();
    UserDialogs &dialogs = m_session.dialogs();
    const auto date = LogFormatSettings::parseDate(value);
    if (!date) {
        dialogs.beep(800, 1);
        dialogs.error(kInvalidDateMessage);
        return;
    }
    log.setCell(ColDate, row, value);
    // Earlier than the QSO above is only a warning: a paper log is not
    // always in order.
    const auto above = row > 1 ? LogFormatSettings::parseDate(log.cells(ColDate, row - 1)) : std::nullopt;
    if (above && *date < *above) {
        dialogs.beep(800, 1);
        dialogs.error(kEarlierDateMessage);
    }
    m_session.setCol(ColTime);
}

const QString *EntryKeys::timeRefusal(int row, const QString &value) const
{
    const LogModel &log = m_session.log();
    const auto time = LogFormatSettings::parseTime(value);
    if (!time)
        return &kInvalidTimeMessage;
    if (row == 1)
        return nullptr;
    // Only the same day orders the times.
    const auto above = LogFormatSettings::parseTime(log.cells(ColTime, row - 1));
    const auto date = LogFormatSettings::parseDate(log.cells(ColDate, row));
    const auto aboveDate = LogFormatSettings::parseDate(log.cells(ColDate, row - 1));
    if (above && date && aboveDate && *date == *aboveDate && *time < *above)
        return &kEarlierTimeMessage;
    return nullptr;
}

void EntryKeys::checkTime(int row, const QString &value, bool typedToEnd)
{
    if (!typedToEnd)
        return;
    if (const QString *refusal = timeRefusal(row, value)) {
        m_session.dialogs().beep(800, 1);
        m_session.dialogs().error(*refusal);
        return;
    }
    m_session.log().setCell(ColTime, row, value);
    m_session.setCol(ColCall);
}

void EntryKeys::takeWholeEdit(int col, int row, const QString &value)
{
    if (value.contains(u' '))
        return;
    LogModel &log = m_session.log();
    if (col == ColDate && value.size() == 8 && LogFormatSettings::parseDate(value))
        log.setCell(ColDate, row, value);
    else if (col == ColTime && value.size() == 5 && !timeRefusal(row, value))
        log.setCell(ColTime, row, value);
}
