/*
 * Moves the grid's cursor and guards the correction of logged QSOs. Landing on a logged row opens
 * a change; leaving it goes through settleChange, while Return goes through validateChange. Both
 * ask refusalOf whether the QSO can stand and hand a good one to commitChange, which rechecks,
 * announces, rescores and saves it. At most one change is open at a time, so code that removes
 * rows must settle it first or allow for the row numbers that shift.
 */
#include "LogSession.h"

#include "CellInput.h"
#include "files/WorkFile.h"
#include "files/WorkFileInfo.h"
#include "model/LogColumns.h"
#include "model/LogFormatSettings.h"
#include "model/LogModel.h"
#include "model/StationData.h"
#include "platform/Clock.h"
#include "platform/UserDialogs.h"
#include "rules/MemberDatabase.h"
#include "rules/QsoScorer.h"
#include "rules/ScoreCalculator.h"

namespace {

const QString kNoCall = QStringLiteral("QSO sans indicatif");
const QString kBadCall = QStringLiteral("Indicatif invalide");
const QString kBadDate = QStringLiteral("Date du QSO invalide ou absente");
const QString kBadTime = QStringLiteral("Heure du QSO invalide ou absente");
const QString kBadBand = QStringLiteral("Bande du QSO invalide");
// Follows one of the reasons above, as in "Bande du QSO invalide : QSO 12 rendu tel qu'il était".
const QString kGivenBack = QStringLiteral(" : QSO %1 rendu tel qu'il était");
const QString kInsertedRemoved = QStringLiteral(" : ligne insérée retirée");

}

LogSession::LogSession(Parts parts, QObject *parent)
    : QObject(parent), m_parts(parts), m_change(parts.change)
{
}

void LogSession::setCursor(int row, int col)
{
    LogModel &log = m_parts.log;
    row = qBound(1, row, log.lastRow());
    if (m_change.isOpen() && m_change.row() != row) {
        const int removed = settleChange();
        // Settling can remove an inserted row above the target: going from inserted row 3 to row
        // 7, the wanted QSO is now in row 6.
        if (removed && removed < row)
            --row;
        row = qBound(1, row, log.lastRow());
    }
    const bool moved = row != m_row || col != m_col;
    m_row = row;
    m_col = col;
    // Opened before the signal, so a listener already finds the change of the new row.
    ensureChange();
    if (moved)
        emit cursorChanged(m_row, m_col);
}

bool LogSession::onEntryRow() const
{
    return m_row == m_parts.log.lastRow();
}

void LogSession::ensureChange()
{
    if (!m_change.isOpen() && !onEntryRow())
        m_change.begin(m_row);
}

void LogSession::setRealTimeMode(bool realTime)
{
    m_realTimeMode = realTime;
    emit realTimeModeChanged(realTime);
}

void LogSession::CalculClick()
{
    m_scoreText = m_parts.calculator.RecalculateScore();
    emit scoreChanged(m_scoreText);
    // Comes last because leaving a corrected QSO settles it, which may commit it and show a newer
    // score.
    setCursor(m_parts.log.lastRow(), ColCall);
}

void LogSession::updateScore()
{
    m_scoreText = m_parts.calculator.updateScore();
    emit scoreChanged(m_scoreText);
}

// Does not save, unlike logChanged: Ajouter1Click has already saved the file when it logged the
// QSO.
void LogSession::qsoLogged()
{
    updateScore();
    setCursor(m_parts.log.lastRow(), ColCall);
}

void LogSession::logChanged()
{
    updateScore();
    m_parts.workFile.saveAfterQso(m_parts.info.WorkFileName);
}

// Must run before the cursor moves to the row, or ensureChange would open it as an ordinary logged
// QSO and it would not be removed when left empty.
void LogSession::beginInsertedRow(int row)
{
    m_change.begin(row, true);
}

// The first failing check wins, in the order call, date, time, band. The column goes with the
// reason so that validateChange can put the cursor on the cell at fault. The member number never
// causes a refusal.
std::optional<LogSession::Refusal> LogSession::refusalOf(int row) const
{
    const LogModel &log = m_parts.log;
    const QString &call = log.cells(ColCall, row);
    if (call.isEmpty())
        return Refusal{kNoCall, ColCall};
    if (!CellInput::isCall(call))
        return Refusal{kBadCall, ColCall};
    if (call == m_parts.station.StationCall)
        return Refusal{kStationCallMessage, ColCall};
    if (!LogFormatSettings::parseDate(log.cells(ColDate, row)))
        return Refusal{kBadDate, ColDate};
    if (!LogFormatSettings::parseTime(log.cells(ColTime, row)))
        return Refusal{kBadTime, ColTime};
    if (!CellInput::isLoggedBand(log.cells(ColBand, row)))
        return Refusal{kBadBand, ColBand};
    return std::nullopt;
}

void LogSession::refuse(const QString &reason)
{
    m_parts.dialogs.beep(800, 1);
    m_parts.dialogs.setStatusLine(reason);
}

QString LogSession::recheckRow(int row)
{
    LogModel &log = m_parts.log;
    const QString call = log.cells(ColCall, row);
    const QString number = m_parts.members.MemberNumberOf(call);
    // Comes before the scoring, which depends on the member number in the cell.
    reconcileMemberNumber(row, number, false);
    m_parts.calculator.running().CheckDuplicate(call, log.cells(ColBand, row), row);
    m_parts.scorer.ScoreQso(call, row);
    log.setCell(ColFirstName, row,
                log.cells(ColMember, row) == kListeRouge ? QString() : m_parts.members.MemberFirstNameOf(call));
    // This is the list's number, not the cell's: with "123" typed and "456" in the list, the cell
    // ends as "123*" and "456" is returned.
    return number;
}

bool LogSession::validateChange()
{
    // After a successful Return the change is closed but the cursor may still be on the row; a new
    // one is opened here. On the entry row none opens, and there is nothing to validate.
    ensureChange();
    if (!m_change.isOpen())
        return true;
    LogModel &log = m_parts.log;
    const int row = m_change.row();
    log.setCell(ColCall, row, log.cells(ColCall, row).trimmed());
    // An inserted row validated without a call goes, as when it is left.
    if (m_change.inserted() && log.cells(ColCall, row).isEmpty()) {
        settleChange();
        return true;
    }
    if (!m_change.changed()) {
        m_change.end();
        return true;
    }
    if (const auto refusal = refusalOf(row)) {
        refuse(refusal->reason);
        // Same row as the change, so this only moves the column and does not settle what the
        // operator still has to correct.
        setCursor(row, refusal->col);
        return false;
    }
    commitChange();
    return true;
}

void LogSession::commitChange()
{
    LogModel &log = m_parts.log;
    const int row = m_change.row();
    // A number the operator left as it was belonged to the call he
    // corrected: the list's number for the new call replaces it.
    const LogModel::Row &before = m_change.before();
    QString member = CellInput::memberNumberOf(log.cells(ColMember, row));
    // Compares the cell as the operator left it, so it must run before the cleaned number is
    // written back. Emptying the number makes reconcileMemberNumber take the list's one; a number
    // retyped along with the call is kept and checked.
    if (log.cells(ColCall, row) != before[ColCall] && log.cells(ColMember, row) == before[ColMember])
        member.clear();
    log.setCell(ColMember, row, member);
    // A member logged makes the log one with the club, as a new QSO does.
    if (recheckRow(row) != kNonMember)
        m_parts.info.WorkedClub = QStringLiteral("ZVK");
    // Closed before the signal and the save, so neither finds a correction still open on this row.
    m_change.end();
    emit qsoValidated(row);
    logChanged();
    // The rescore cleared the status line; the warning on the corrected
    // number stays shown.
    if (log.cells(ColMember, row).endsWith(u'*'))
        sayMemberMismatch(row);
}

void LogSession::sayMemberMismatch(int row)
{
    m_parts.dialogs.setStatusLine(m_parts.log.cells(ColCall, row) + QStringLiteral(" : Nr ZVK non conforme à la BD"));
}

// Leaves the change open. A second Escape with no edit in between gets false, and FunctionKeys
// then moves to the entry row.
bool LogSession::giveBackChange()
{
    if (!m_change.changed())
        return false;
    m_change.giveBack();
    m_parts.dialogs.setStatusLine(QString());
    // "Calcul" may have counted the QSO as it was being changed.
    updateScore();
    return true;
}

// Has three outcomes: an inserted row that cannot stand is removed, a corrected QSO that cannot
// stand gets its old content back, and anything else is committed, or just closed if unchanged. It
// does not move the cursor; callers use the returned row to adjust their own row numbers.
int LogSession::settleChange()
{
    if (!m_change.isOpen())
        return 0;
    LogModel &log = m_parts.log;
    const int row = m_change.row();
    // Trimmed first, so a call made only of spaces counts as empty below.
    log.setCell(ColCall, row, log.cells(ColCall, row).trimmed());
    const std::optional<Refusal> refusal = m_change.changed() ? refusalOf(row) : std::nullopt;
    if (m_change.inserted() && (refusal || log.cells(ColCall, row).isEmpty())) {
        m_change.end();
        log.removeRow(row);
        log.renumberRows();
        updateScore();
        // Said after the rescore, which clears the status line. A row refused for its call goes
        // without a message; one refused for its date, time or band is explained.
        if (refusal && refusal->col != ColCall)
            refuse(refusal->reason + kInsertedRemoved);
        return row;
    }
    if (refusal) {
        // The old content has to be put back while the change is still open.
        m_change.giveBack();
        m_change.end();
        updateScore();
        refuse(refusal->reason + kGivenBack.arg(log.cells(ColNr, row)));
        return 0;
    }
    if (m_change.changed())
        commitChange();
    else
        m_change.end();
    return 0;
}

void LogSession::reconcileMemberNumber(int row, const QString &number, bool beepWhenDiffering)
{
    LogModel &log = m_parts.log;
    const QString typed = log.cells(ColMember, row);
    // A starred number was already found to differ, so the next check replaces it: "123" against
    // "456" first becomes "123*", then "456".
    if (typed.isEmpty() || typed.contains(u'*')) {
        log.setCell(ColMember, row, number);
        return;
    }
    // "DCD" and "Liste Rouge" are the operator's word on the QSO: with a
    // "*" they would score as a member.
    if (typed == number || typed == kDeceased || typed == kListeRouge)
        return;
    if (beepWhenDiffering)
        m_parts.dialogs.beep(800, 1);
    sayMemberMismatch(row);
    log.setCell(ColMember, row, typed + u'*');
}

void LogSession::stampNow(int row)
{
    // The QSO's date is the UTC date that goes with its UTC time.
    const QDateTime now = m_parts.clock.utcNow();
    m_parts.log.setCell(ColDate, row, LogFormatSettings::dateText(now.date()));
    m_parts.log.setCell(ColTime, row, LogFormatSettings::timeText(now.time()));
}

// Band, reports, date and time stay. The row is expected to be the cursor's, since the column is
// set on the current row.
void LogSession::wipeQso(int row)
{
    for (const int col : {ColCall, ColMember, ColPoints, ColMultiplier, ColFirstName})
        m_parts.log.setCell(col, row, QString());
    m_parts.dialogs.setStatusLine(QString());
    setCol(ColCall);
}

void LogSession::followRemoteRow(int row, int delta)
{
    // With the cursor on row 5, a QSO inserted at 5 pushes it to 6 and one removed at 4 pulls it
    // to 4; a removal at 5 leaves the number alone.
    if (delta > 0 ? row > m_row : row >= m_row)
        return;
    // Set directly, because setCursor would take the new number for a move to another row and
    // could settle the open change.
    m_row = qBound(1, m_row + delta, m_parts.log.lastRow());
    emit cursorChanged(m_row, m_col);
}

QString LogSession::utcTimeText() const
{
    return UtcTimeText(m_parts.clock);
}
