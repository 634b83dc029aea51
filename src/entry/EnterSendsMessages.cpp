/*
 * Turns Return into the next action of the QSO on the entry row. GrilleKeyDown takes the key if
 * acting() allows it, step() reads from the cursor and the cells how far the QSO has come, and
 * runStep or searchStep then acts according to the mode. Most actions are handed to EntryKeys and
 * FunctionKeys as simulated keys, so their results are read back from the session and the log.
 * Alongside, refresh follows the session and the log and announces what Return would do next.
 */
#include "EnterSendsMessages.h"

#include "EntryKeys.h"
#include "FunctionKeys.h"
#include "LogSession.h"
#include "keyer/CwMacros.h"
#include "keyer/CwSender.h"
#include "keyer/KeyerState.h"
#include "keyer/MessageMemories.h"
#include "model/LogColumns.h"
#include "model/LogModel.h"

namespace {

const QString kNextPrefix = QStringLiteral("Entrée : ");
const QString kNextCq = QStringLiteral("F1 (appel)");
const QString kNextExchange = QStringLiteral("INSERT (échange)");
const QString kNextQsoB4 = QStringLiteral("QSO B4 (doublon)");
const QString kNextLogAndClose = QStringLiteral("+ (enregistre, mémoire 9)");
const QString kNextNothing = QStringLiteral("rien (tapez l'indicatif)");
const QString kNextOwnCall = QStringLiteral("%1 (mon indicatif)");
const QString kNextDuplicate = QStringLiteral("rien (doublon)");
const QString kNextExchangeAndLog = QStringLiteral("INSERT (échange) et enregistre");
const QString kNextQsoB4AndLog = QStringLiteral("QSO B4 et enregistre");

// These words are compared with what the ini file holds: if kIniSearch changed, a file saved with
// the old word would be read as Run.
const QString kIniRun = QStringLiteral("Run");
const QString kIniSearch = QStringLiteral("S&P");

// The key label of a memory, as the interface window's memories show them.
QString memoryLabel(int memory)
{
    // Memories 1 to 7 are named by their function key, so 3 gives "F3"; 10 gives "mémoire 10".
    if (memory >= 1 && memory <= 7)
        return QStringLiteral("F%1").arg(memory);
    return QStringLiteral("mémoire %1").arg(memory);
}

bool isReturnKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}

EnterSendsMessages::EnterSendsMessages(LogSession &session, EntryKeys &entryKeys, FunctionKeys &functionKeys,
                                       QObject *parent)
    : QObject(parent), m_session(session), m_entryKeys(entryKeys), m_functionKeys(functionKeys)
{
    // The announced message depends on the cursor, the real-time mode and the cells of the entry
    // row, so a change in any of them recomputes it. refresh drops the repeats.
    const auto follow = [this] { refresh(); };
    LogModel &log = m_session.log();
    connect(&m_session, &LogSession::cursorChanged, this, follow);
    connect(&m_session, &LogSession::realTimeModeChanged, this, follow);
    connect(&log, &LogModel::cellChanged, this, follow);
    connect(&log, &LogModel::rowInserted, this, follow);
    connect(&log, &LogModel::rowRemoved, this, follow);
    connect(&log, &LogModel::rowsReset, this, follow);
}

void EnterSendsMessages::setTicked(bool ticked)
{
    if (m_ticked == ticked)
        return;
    m_ticked = ticked;
    emit settingsChanged();
    refresh();
}

void EnterSendsMessages::setMode(Mode mode)
{
    if (m_mode == mode)
        return;
    m_mode = mode;
    emit settingsChanged();
    refresh();
}

void EnterSendsMessages::switchMode()
{
    // Going through setMode keeps the settings signal and the announced message in step with the
    // mode.
    setMode(m_mode == Mode::Run ? Mode::SearchAndPounce : Mode::Run);
}

void EnterSendsMessages::setOwnCallMemory(int memory)
{
    // Out-of-range numbers are clamped, not refused: 0 becomes 1. The comparison comes after, so a
    // clamped value equal to the current one signals nothing.
    memory = qBound(1, memory, MessageMemories::kCount);
    if (m_ownCallMemory == memory)
        return;
    m_ownCallMemory = memory;
    emit settingsChanged();
    refresh();
}

QString EnterSendsMessages::modeIniValue(Mode mode)
{
    return mode == Mode::Run ? kIniRun : kIniSearch;
}

EnterSendsMessages::Mode EnterSendsMessages::modeFromIni(const QString &value)
{
    // Whatever is not "S&P", in any case, counts as Run, an empty value included.
    return value.compare(kIniSearch, Qt::CaseInsensitive) == 0 ? Mode::SearchAndPounce : Mode::Run;
}

QString EnterSendsMessages::modeCaption(Mode mode)
{
    return mode == Mode::Run ? kRunCaption : kSearchCaption;
}

bool EnterSendsMessages::acting() const
{
    return m_ticked && m_session.RealTimeMode() && m_session.onEntryRow();
}

EnterSendsMessages::Step EnterSendsMessages::step() const
{
    const LogModel &log = m_session.log();
    const int row = m_session.row();
    if (log.cells(ColCall, row).trimmed().isEmpty())
        return Step::NoCall;
    // The number counts as looked up once the cursor has left the call for
    // it; typing in the call empties it again.
    if (m_session.col() == ColCall || log.cells(ColMember, row).isEmpty())
        return Step::Call;
    return Step::Complete;
}

bool EnterSendsMessages::isDuplicate() const
{
    const LogModel &log = m_session.log();
    return log.cells(ColMultiplier, m_session.row()).contains(QStringLiteral("DUPE"));
}

bool EnterSendsMessages::GrilleKeyDown(int key, Qt::KeyboardModifiers modifiers)
{
    // Only these three modifiers count. Keypad Enter arrives with the keypad modifier, which would
    // otherwise make it differ from a plain Return.
    const Qt::KeyboardModifiers held = modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Alt+R needs only the tick, not acting(), so the mode can also be switched off the entry row
    // or in deferred entry.
    if (key == Qt::Key_R && held == Qt::AltModifier && m_ticked) {
        switchMode();
        return true;
    }
    if (!isReturnKey(key) || !acting())
        return false;
    if (held == Qt::ControlModifier) {
        logQso();
        return true;
    }
    if (held != Qt::NoModifier)
        return false;
    // The key counts as taken even when the step does nothing, as in S&P with no call; Return then
    // does not go on to its usual meaning.
    returnKey();
    refresh();
    return true;
}

void EnterSendsMessages::returnKey()
{
    const Step now = step();
    if (m_mode == Mode::Run)
        runStep(now);
    else
        searchStep(now);
}

void EnterSendsMessages::runStep(Step step)
{
    switch (step) {
    case Step::NoCall:
        m_functionKeys.GrilleKeyDown(Qt::Key_F1, Qt::NoModifier);
        break;
    case Step::Call:
        // The station's own call gets Space's warning, and no exchange.
        if (lookUpCall())
            m_functionKeys.GrilleKeyDown(Qt::Key_Insert, Qt::NoModifier);
        break;
    case Step::Complete:
        m_functionKeys.GrilleKeyDown(Qt::Key_Plus, Qt::KeypadModifier);
        break;
    }
}

void EnterSendsMessages::searchStep(Step step)
{
    switch (step) {
    case Step::NoCall:
        break;
    case Step::Call:
        // A station already worked on this band is not called: the mark
        // shows it, and F-keys still send if the operator wants it.
        if (lookUpCall() && !isDuplicate())
            sendOwnCall();
        break;
    case Step::Complete:
        sendExchangeAndLog();
        break;
    }
}

bool EnterSendsMessages::lookUpCall()
{
    // EntryKeys decides what Space does from the session's current column, so the cursor has to be
    // on the call before the key is passed.
    if (m_session.col() != ColCall)
        m_session.setCol(ColCall);
    QChar space(u' ');
    m_entryKeys.GrilleKeyPress(space);
    // GrilleKeyPress returns no result; a look-up that went through shows by the cursor having
    // moved on to the number.
    return m_session.col() != ColCall;
}

void EnterSendsMessages::sendOwnCall()
{
    LogSession::Parts &parts = m_session.parts();
    QString call = parts.memories.memory(m_ownCallMemory);
    if (call.trimmed().isEmpty())
        call = kOwnCallFallback;
    parts.keyer.KeyerAbort = false;
    // The text is appended with a leading space, which keeps it apart from anything still waiting
    // in the buffer.
    parts.keyer.CwMessageBuffer += u' ' + call;
    parts.cw.SendCwMessage();
}

void EnterSendsMessages::sendExchangeAndLog()
{
    const QString exchange = m_functionKeys.exchange();
    // The exchange goes out once the QSO is logged and the cursor is on the
    // next one: the call and name it names are put in now.
    const LogModel &log = m_session.log();
    // The row is noted and its cells are read before logQso, since after it the session's row is
    // no longer this QSO's.
    const int row = m_session.row();
    const QString bound = BindCwMessageToQso(exchange, log.cells(ColCall, row), log.cells(ColFirstName, row));
    // Nothing goes on the air for a QSO that cannot be logged as it stands
    // (no band): the operator puts it right and presses Return again.
    if (!logQso())
        return;
    m_session.parts().keyer.KeyerAbort = false;
    m_functionKeys.sendInstead(bound);
}

bool EnterSendsMessages::logQso()
{
    // The usual Return reports nothing either, so success is read from the log's size: 12 rows
    // before and 13 after means logged, while an early exit, such as an invalid band, leaves 12
    // and gives false.
    const int rows = m_session.log().rowCount();
    QChar key(u'\r');
    m_entryKeys.GrilleKeyPress(key);
    return m_session.log().rowCount() > rows;
}

// Mirrors runStep and searchStep without acting; a change to what a step does needs the same
// change here, or the window announces something else than Return does. The duplicate wording
// relies on the mark already in the row, so before the look-up it can still name the ordinary
// message.
QString EnterSendsMessages::nextMessage() const
{
    if (!acting())
        return {};
    const Step now = step();
    QString next;
    if (m_mode == Mode::Run) {
        switch (now) {
        case Step::NoCall:
            next = kNextCq;
            break;
        case Step::Call:
            next = isDuplicate() ? kNextQsoB4 : kNextExchange;
            break;
        case Step::Complete:
            next = kNextLogAndClose;
            break;
        }
    } else {
        switch (now) {
        case Step::NoCall:
            next = kNextNothing;
            break;
        case Step::Call:
            // With the default memory 10 the whole line reads "Entrée : mémoire 10 (mon
            // indicatif)".
            next = isDuplicate() ? kNextDuplicate : kNextOwnCall.arg(memoryLabel(m_ownCallMemory));
            break;
        case Step::Complete:
            next = isDuplicate() ? kNextQsoB4AndLog : kNextExchangeAndLog;
            break;
        }
    }
    return kNextPrefix + next;
}

void EnterSendsMessages::refresh()
{
    const QString next = nextMessage();
    // One key can change several cells, and each change calls this; comparing with the text last
    // announced keeps the signal to real changes.
    if (next == m_shown)
        return;
    m_shown = next;
    emit nextMessageChanged(next);
}
