#include "FunctionKeys.h"

#include "LogBook.h"
#include "LogSession.h"
#include "keyer/CwMacros.h"
#include "keyer/CwSender.h"
#include "keyer/KeyerState.h"
#include "keyer/MessageMemories.h"
#include "model/LogColumns.h"
#include "model/LogModel.h"
#include "platform/UserDialogs.h"
#include "rig/BandButtons.h"
#include "rules/MemberDatabase.h"
#include "rules/QsoScorer.h"
#include "rules/ScoreCalculator.h"

bool FunctionKeys::GrilleKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    LogSession::Parts &parts = m_session.parts();
    if (key != Qt::Key_F1)
        parts.cw.stopRepetition();
    if (key == Qt::Key_Escape) {
        escape();
        return false; // Escape goes on to the character handler too
    }
    if (m_keysTakenFirst && m_keysTakenFirst(key, modifiers))
        return true;

    const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (held == Qt::AltModifier) {
        if (key == Qt::Key_W)
            m_session.wipeQso(m_session.row());
        else if (key == Qt::Key_F1)
            parts.bandButtons.QRG_DWNClick(m_session.row());
        else if (key == Qt::Key_F2)
            parts.bandButtons.QRG_UPClick(m_session.row());
        return true;
    }

    switch (key) {
    case Qt::Key_Down:
        // The entry row is the last row: Down stays on it.
        return m_session.onEntryRow();
    case Qt::Key_Insert:
        insertKey();
        return true;
    case Qt::Key_Plus:
        if (!(modifiers & Qt::KeypadModifier))
            return false;
        keypadPlus();
        return true;
    case Qt::Key_F1:
        parts.keyer.KeyerAbort = false;
        parts.cw.stopRepetition();
        appendAndSend(1);
        parts.cw.startRepetitionIfWanted();
        return true;
    case Qt::Key_F2:
    case Qt::Key_F3:
    case Qt::Key_F4:
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
        parts.keyer.KeyerAbort = false;
        appendAndSend(key - Qt::Key_F1 + 1);
        return true;
    case Qt::Key_F11:
        m_session.wipeQso(m_session.row());
        emit m_session.repaintRequested();
        return true;
    default:
        return false;
    }
}

void FunctionKeys::GrilleMouseWheelDown()
{
    m_session.dialogs().beep(400, 500);
}

void FunctionKeys::escape()
{
    KeyerState &keyer = m_session.parts().keyer;
    keyer.KeyerAbort = true;
    keyer.CwMessageBuffer.clear();
    keyer.KeyerDisplayText.clear();
    m_session.dialogs().setKeyerDisplay(kKeyerStopped);
    // On a logged QSO, the first Escape gives it back as it was, the next
    // one goes back to the entry row.
    if (!m_session.onEntryRow() && !m_session.giveBackChange()) {
        m_session.setCursor(m_session.log().lastRow(), ColCall);
        m_session.openEditor();
    }
}

void FunctionKeys::appendAndSend(int memory)
{
    LogSession::Parts &parts = m_session.parts();
    parts.keyer.CwMessageBuffer += u' ' + parts.memories.memory(memory);
    parts.cw.SendCwMessage();
}

void FunctionKeys::sendInstead(const QString &message)
{
    LogSession::Parts &parts = m_session.parts();
    parts.keyer.CwMessageBuffer = message;
    parts.cw.SendCwMessage();
}

QString FunctionKeys::exchange()
{
    LogSession::Parts &parts = m_session.parts();
    LogModel &log = parts.log;
    const int row = m_session.row();
    const QString call = log.cells(ColCall, row).trimmed();
    log.setCell(ColCall, row, call);
    if (!call.isEmpty()) {
        m_session.reconcileMemberNumber(row, parts.members.MemberNumberOf(call), true);
        parts.calculator.running().CheckDuplicate(call, log.cells(ColBand, row), row);
        parts.scorer.ScoreQso(call, row);
        log.setCell(ColFirstName, row, parts.members.MemberFirstNameOf(call));
    }
    if (log.cells(ColMultiplier, row).contains(QStringLiteral("DUPE")))
        return call + QStringLiteral(" QSO B4");
    return parts.memories.memory(8);
}

void FunctionKeys::insertKey()
{
    const QString message = exchange();
    m_session.parts().keyer.KeyerAbort = false;
    sendInstead(message);
}

void FunctionKeys::keypadPlus()
{
    LogSession::Parts &parts = m_session.parts();
    LogModel &log = parts.log;
    const int row = m_session.row();
    parts.keyer.KeyerAbort = false;
    if (log.cells(ColCall, row).isEmpty() || log.cells(ColMember, row).isEmpty())
        return;
    // A QSO being corrected is validated first, as Return would, and the
    // cursor goes back to the entry row.
    if (!m_session.onEntryRow()) {
        if (!m_session.validateChange())
            return;
        m_session.setCursor(log.lastRow(), ColCall);
    }
    if (m_session.RealTimeMode()) {
        // The closing message thanks the QSO logged now, not the new row the
        // cursor is on by the time the keyer reaches the call.
        const int entry = log.lastRow();
        const QString closing = BindCwMessageToQso(parts.memories.memory(9), log.cells(ColCall, entry).trimmed(),
                                                   log.cells(ColFirstName, entry));
        // A QSO being corrected keeps the time it was logged at; the entry
        // row is logged (when complete) with the time of now.
        if (parts.book.entryRowComplete())
            m_session.stampNow(entry);
        parts.book.Ajouter1Click();
        m_session.dialogs().setStatusLine(QString());
        m_session.qsoLogged();
        sendInstead(closing);
    }
    m_session.setCol(ColCall);
}
