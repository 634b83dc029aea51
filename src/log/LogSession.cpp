/*
 * Holds the grid cursor, entry mode and score text, and carries out the row operations that work
 * on them. Cursor moves go through setCursor, which keeps the row inside the log and signals real
 * moves only. The other methods write to the log's cells and report through the dialogs or
 * signals.
 */
#include "LogSession.h"

#include "LogColumns.h"
#include "LogFormatSettings.h"
#include "LogModel.h"
#include "platform/Clock.h"
#include "platform/UserDialogs.h"
#include "rules/MemberDatabase.h"
#include "rules/QsoScorer.h"
#include "rules/ScoreCalculator.h"

LogSession::LogSession(Parts parts, QObject *parent) : QObject(parent), m_parts(parts) {}

void LogSession::setCursor(int row, int col)
{
    // Row 0 is the header and can't hold the cursor; a row past the end lands on the entry row.
    row = qBound(1, row, m_parts.log.lastRow());
    if (row == m_row && col == m_col)
        return;
    // Both fields are stored before the signal, so a slot that asks for row() or col() gets the
    // new position.
    m_row = row;
    m_col = col;
    emit cursorChanged(m_row, m_col);
}

bool LogSession::onEntryRow() const
{
    return m_row == m_parts.log.lastRow();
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
    setCursor(m_parts.log.lastRow(), ColCall);
}

void LogSession::reconcileMemberNumber(int row, const QString &number, bool beepWhenDiffering)
{
    LogModel &log = m_parts.log;
    const QString typed = log.cells(ColMember, row);
    // An empty cell or one already marked takes the list's number. With 456 in the list, a typed
    // 123 first becomes "123*"; a second call finds the mark and writes 456.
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
    m_parts.dialogs.setStatusLine(log.cells(ColCall, row) + QStringLiteral(" : Nr ZVK non conforme à la BD"));
    log.setCell(ColMember, row, typed + u'*');
}

void LogSession::stampNow(int row)
{
    // The QSO's date is the UTC date that goes with its UTC time.
    const QDateTime now = m_parts.clock.utcNow();
    // Date and time come from a single clock reading; two readings around midnight could pair the
    // old date with the new time.
    m_parts.log.setCell(ColDate, row, LogFormatSettings::dateText(now.date()));
    m_parts.log.setCell(ColTime, row, LogFormatSettings::timeText(now.time()));
}

void LogSession::wipeQso(int row)
{
    // Number, date, time, band and both reports stay, so the row can take another call at once.
    for (const int col : {ColCall, ColMember, ColPoints, ColMultiplier, ColFirstName})
        m_parts.log.setCell(col, row, QString());
    m_parts.dialogs.setStatusLine(QString());
    setCol(ColCall);
}

QString LogSession::utcTimeText() const
{
    return UtcTimeText(m_parts.clock);
}
