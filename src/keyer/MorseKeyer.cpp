#include "MorseKeyer.h"

#include "CwOutput.h"
#include "KeyLine.h"
#include "KeyerClock.h"
#include "KeyerState.h"
#include "MorseTable.h"
#include "platform/ThreadPriority.h"
#include "platform/UserDialogs.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <utility>

namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;
// Later than this behind the deadlines (the window answering '"' slowly), the
// next character starts from now rather than keying a shortened element.
constexpr std::int64_t kLateNs = 50'000;

// The keys put a space before each memory so that it stands apart from the
// message still going out; a message that starts the keyer needs no word
// space before its first key-down.
void dropLeadingSpaces(QString &message)
{
    qsizetype spaces = 0;
    while (spaces < message.size() && message.at(spaces) == u' ')
        ++spaces;
    message.remove(0, spaces);
}

// An output is handed its next word this long before the word is due: the
// device then always has something to key, and never more than a word or so
// that Escape or Insert would have to take back.
constexpr std::int64_t kOutputLeadNs = 100'000'000;
// Escape and stopKeying are looked at this often while an output keys.
constexpr std::int64_t kOutputWatchNs = 5'000'000;
// An output that says when it is done has this long after the time the text
// should take; a silent device past that is taken as gone.
constexpr std::int64_t kOutputEndGraceNs = 3'000'000'000;
// Words longer than this go in several pieces: the transceivers that take
// text over CAT take 24 characters or more at a time.
constexpr qsizetype kMaxPieceLength = 24;

// How long `text` takes at `timing`, the way the keying thread times it.
std::int64_t durationNs(const QString &text, const KeyerTiming &timing)
{
    std::int64_t ms = 0;
    for (const QChar ch : text) {
        const QString pattern = MorsePatternOf(ch);
        if (pattern == u"E") {
            ms += timing.WordGapMs;
            continue;
        }
        if (pattern.isEmpty())
            continue;
        for (const QChar element : pattern)
            ms += (element == u'P' ? timing.DotMs : timing.DashMs) + timing.DotMs;
        ms += timing.LetterGapMs;
    }
    return ms * kNsPerMs;
}

// The first piece of `text`: '"' alone, else up to and with the next space,
// stopping before a '"' and after kMaxPieceLength characters.
qsizetype pieceLength(const QString &text)
{
    if (text.startsWith(u'"'))
        return 1;
    qsizetype length = 0;
    while (length < text.size() && length < kMaxPieceLength) {
        const QChar ch = text.at(length++);
        if (ch == u' ' || (length < text.size() && text.at(length) == u'"'))
            break;
    }
    return length;
}

// What an output is given: the characters the Morse table keys, as it keys
// them (a first name's "é" as "E"), and the spaces.
QString keyableText(const QString &text)
{
    QString keyable;
    for (const QChar ch : text) {
        if (ch == u' ')
            keyable += ch;
        else if (const QChar key = KeyableCharacter(ch); !key.isNull())
            keyable += key;
    }
    return keyable;
}

} // namespace

struct MorseKeyer::Piece {
    QString text;
    std::uint64_t replacements;
    QString display;
    bool fromBuffer;
};

struct MorseKeyer::Next {
    QChar ch;
    std::uint64_t replacements; // the buffer's count when the character was taken
    QString display;
    bool fromBuffer;
};

MorseKeyer::MorseKeyer(KeyerState &state, KeyerSources sources, UserDialogs &dialogs, KeyLine &line,
                       KeyerClock &clock, QObject *parent)
    : QObject(parent), m_state(state), m_sources(std::move(sources)), m_dialogs(dialogs), m_line(line),
      m_clock(clock)
{
    m_thread = std::thread([this] { run(); });
}

MorseKeyer::~MorseKeyer()
{
    stopKeying();
    m_stop = true;
    {
        std::lock_guard lock(m_wakeMutex);
        m_wake.notify_all();
    }
    {
        std::lock_guard lock(m_callMutex);
        m_callAnswered.notify_all();
    }
    m_thread.join();
}

void MorseKeyer::setTiming(const KeyerTiming &timing)
{
    std::lock_guard lock(m_timingMutex);
    m_timing = timing;
}

KeyerTiming MorseKeyer::timing() const
{
    std::lock_guard lock(m_timingMutex);
    return m_timing;
}

MacroSources MorseKeyer::macroSources() const
{
    MacroSources macros;
    if (m_sources.stationCall)
        macros.stationCall = m_sources.stationCall();
    if (m_sources.memberNumber)
        macros.memberNumber = m_sources.memberNumber();
    if (m_sources.currentFirstName)
        macros.firstName = m_sources.currentFirstName();
    macros.memory = m_sources.memory;
    return macros;
}

void MorseKeyer::holdLoopNotice()
{
    m_holdLoopNotice = true;
    m_dialogs.setKeyerDisplay(kMacroLoopNotice);
}

bool MorseKeyer::startSendingLocked()
{
    if (m_sending)
        return false;
    m_sending = true;
    return true;
}

void MorseKeyer::wakeKeyingThread()
{
    if (m_activeSends++ == 0)
        emit clockPaused(true);
    std::lock_guard lock(m_wakeMutex);
    m_work = true;
    m_wake.notify_one();
}

void MorseKeyer::SendCwMessage()
{
    // Deferred entry keys nothing and keeps nothing: a paper log typed in
    // afterwards must not go on the air at the next real-time message.
    if (m_sources.realTimeMode && !m_sources.realTimeMode()) {
        m_state.CwMessageBuffer.clear();
        return;
    }

    m_holdLoopNotice = false;
    const MacroSources macros = macroSources();
    bool hadText = false;
    bool withinLimits = true;
    bool start = false;
    m_state.CwMessageBuffer.locked([&](QString &text, std::uint64_t &) {
        hadText = !text.isEmpty();
        withinLimits = ExpandCwMacros(text, macros);
        if (!m_sending)
            dropLeadingSpaces(text);
        if (!text.isEmpty()) {
            m_bufferWanted = true;
            start = startSendingLocked();
        }
    });

    if (!withinLimits)
        holdLoopNotice();
    if (start) {
        wakeKeyingThread();
    } else if (hadText && m_activeSends == 0 && withinLimits) {
        // Only macros that expanded to nothing: the send ends at once.
        m_state.KeyerDisplayText.clear();
        m_dialogs.setKeyerDisplay(QString());
    }
}

bool MorseKeyer::queueOnItsOwn(const QString &text)
{
    bool queued = false;
    bool start = false;
    m_state.CwMessageBuffer.locked([&](QString &, std::uint64_t &) {
        QString message = text;
        if (!m_sending)
            dropLeadingSpaces(message);
        queued = !message.isEmpty();
        if (queued) {
            m_onItsOwn.push_back(message);
            start = startSendingLocked();
        }
    });
    if (start)
        wakeKeyingThread();
    return queued;
}

void MorseKeyer::sendRepetition(const QString &message)
{
    m_holdLoopNotice = false;
    bool queued = false;
    if ((!m_sources.realTimeMode || m_sources.realTimeMode()) && !m_state.KeyerAbort) {
        // Only the ASCII letters: the memory's accented letters go to the
        // Morse table as typed, which folds them itself.
        QString text = message;
        for (QChar &ch : text) {
            if (ch >= u'a' && ch <= u'z')
                ch = QChar(ch.unicode() - u'a' + u'A');
        }
        if (!ExpandCwMacros(text, macroSources()))
            holdLoopNotice();
        queued = queueOnItsOwn(text);
    }

    if (!queued) {
        // Nothing to key: the caller still hears that it is over, once it
        // has returned, unless a send in progress will say so itself.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (m_activeSends == 0)
                    emit messageFinished();
            },
            Qt::QueuedConnection);
    }
}

void MorseKeyer::sendTest()
{
    m_holdLoopNotice = false;
    queueOnItsOwn(QStringLiteral("V"));
}

void MorseKeyer::stopKeying()
{
    m_state.CwMessageBuffer.locked([&](QString &text, std::uint64_t &replacements) {
        text.clear();
        ++replacements;
        m_bufferWanted = false;
        m_onItsOwn.clear();
        m_interrupt = true;
    });
}

void MorseKeyer::run()
{
    raiseCurrentThreadPriority();
    std::unique_lock lock(m_wakeMutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_stop || m_work; });
        if (m_stop)
            return;
        m_work = false;
        lock.unlock();
        sendBuffer();
        lock.lock();
    }
}

// What to key next: the keys' text first, then the repetition or test being
// keyed (`own`), then the next one waiting. Nothing when the send is over.
std::optional<MorseKeyer::Next> MorseKeyer::takeNext(QString &own)
{
    return m_state.CwMessageBuffer.locked([&](QString &text, std::uint64_t &replacements) -> std::optional<Next> {
        // stopKeying dropped what was waiting; Escape drops it here.
        if (m_interrupt.exchange(false))
            own.clear();
        if (m_state.KeyerAbort) {
            m_onItsOwn.clear();
            own.clear();
        }
        if (m_stop) {
            m_sending = false;
            return std::nullopt;
        }
        if (text.isEmpty())
            m_bufferWanted = false;
        if (m_bufferWanted)
            return Next{text.at(0), replacements, text, true};
        if (own.isEmpty() && !m_onItsOwn.empty()) {
            own = m_onItsOwn.front();
            m_onItsOwn.pop_front();
        }
        if (!own.isEmpty())
            return Next{own.at(0), replacements, own, false};
        m_sending = false;
        return std::nullopt;
    });
}

void MorseKeyer::sendBuffer()
{
    if (CwOutput *output = m_output.load()) {
        sendToOutput(*output);
        return;
    }
    std::int64_t deadline = m_clock.nowNs();
    QString error;
    QString own; // what is left of the repetition or test being keyed
    while (const std::optional<Next> next = takeNext(own)) {
        Outcome outcome = Outcome::Keyed;
        if (next->ch == u'"') {
            const QString call = askCurrentCall();
            for (qsizetype i = 0; outcome == Outcome::Keyed && i < call.size() && !m_stop; ++i)
                outcome = keyCharacter(call.at(i), call, deadline);
        } else {
            outcome = keyCharacter(next->ch, next->display, deadline);
        }

        if (!next->fromBuffer && !own.isEmpty())
            own.remove(0, 1);
        m_state.CwMessageBuffer.locked([&](QString &text, std::uint64_t &replacements) {
            if (outcome == Outcome::LineFailed) {
                // Whatever was going out, the send ends here.
                text.clear();
                ++replacements;
                m_onItsOwn.clear();
                own.clear();
            } else if (next->fromBuffer && replacements == next->replacements && !text.isEmpty()) {
                text.remove(0, 1);
            }
        });
        if (outcome == Outcome::LineFailed && error.isEmpty())
            error = m_line.errorText();
    }
    QMetaObject::invokeMethod(this, [this, error] { endOfSend(error); }, Qt::QueuedConnection);
}

MorseKeyer::Outcome MorseKeyer::keyCharacter(QChar ch, const QString &display, std::int64_t &deadline)
{
    const QString pattern = m_state.KeyerAbort ? QString() : MorsePatternOf(ch);
    if (pattern.isEmpty()) {
        showOnWindow(display);
        return Outcome::Keyed;
    }

    const KeyerTiming timing = this->timing();
    const std::int64_t now = m_clock.nowNs();
    if (now > deadline + kLateNs)
        deadline = now;

    if (pattern == u"E") {
        // Shown once we know whether we are late: the window's thread woken
        // on our core would otherwise count as lateness.
        showOnWindow(display);
        deadline += timing.WordGapMs * kNsPerMs;
        m_clock.waitUntil(deadline);
        return m_interrupt ? Outcome::Interrupted : Outcome::Keyed;
    }
    // A keyed character is shown just after its first key-down: posting to
    // the window wakes its thread, which the system may run on our core
    // first, and that must not delay the edge.
    const QString *show = &display;
    for (QChar element : pattern) {
        for (const bool down : {true, false}) {
            const int ms = !down ? timing.DotMs : element == u'P' ? timing.DotMs : timing.DashMs;
            const Outcome outcome = keyElement(down, deadline, ms, show);
            show = nullptr;
            if (outcome != Outcome::Keyed)
                return outcome;
        }
    }
    deadline += timing.LetterGapMs * kNsPerMs;
    m_clock.waitUntil(deadline);
    return m_interrupt ? Outcome::Interrupted : Outcome::Keyed;
}

MorseKeyer::Outcome MorseKeyer::keyElement(bool down, std::int64_t &deadline, int ms, const QString *showAfterEdge)
{
    // Stopped between two elements (the program closing, the keyer
    // unticked and its port released): no new key-down.
    if (down && m_interrupt)
        return Outcome::Interrupted;
    if (!m_line.setKeyDown(down)) {
        if (down)
            m_line.setKeyDown(false); // never leave the transmitter keyed
        if (showAfterEdge)
            showOnWindow(*showAfterEdge);
        return Outcome::LineFailed;
    }
    // The element starts at the edge: when the edge itself came late, the
    // deadlines start again from it.
    const std::int64_t edge = m_clock.nowNs();
    if (edge > deadline + kLateNs)
        deadline = edge;
    if (showAfterEdge)
        showOnWindow(*showAfterEdge);
    emit keyDownChanged(down);
    deadline += ms * kNsPerMs;
    m_clock.waitUntil(deadline);
    if (!m_interrupt)
        return Outcome::Keyed;
    if (down && m_line.setKeyDown(false))
        emit keyDownChanged(false);
    return Outcome::Interrupted;
}

QString MorseKeyer::askCurrentCall()
{
    {
        std::lock_guard lock(m_callMutex);
        m_callReady = false;
    }
    QMetaObject::invokeMethod(
        this,
        [this] {
            const QString call = m_sources.currentCall ? m_sources.currentCall() : QString();
            std::lock_guard lock(m_callMutex);
            m_call = call;
            m_callReady = true;
            m_callAnswered.notify_all();
        },
        Qt::QueuedConnection);
    std::unique_lock lock(m_callMutex);
    m_callAnswered.wait(lock, [this] { return m_callReady || m_stop; });
    return m_callReady ? m_call : QString();
}

void MorseKeyer::showOnWindow(const QString &text)
{
    QMetaObject::invokeMethod(
        this,
        [this, text] {
            m_state.KeyerDisplayText = text;
            if (!m_holdLoopNotice)
                m_dialogs.setKeyerDisplay(text);
        },
        Qt::QueuedConnection);
}

void MorseKeyer::endOfSend(const QString &error)
{
    if (--m_activeSends == 0) {
        m_state.KeyerDisplayText.clear();
        // After a failure Panel1 keeps the text that did not go out.
        if (error.isEmpty() && !m_holdLoopNotice)
            m_dialogs.setKeyerDisplay(QString());
        emit clockPaused(false);
    }
    if (!error.isEmpty()) {
        // One box, not one per pause of the automatic calling.
        emit repetitionStopRequested();
        if (m_output)
            sayOutputFailure(error);
        else
            m_dialogs.error(error);
    }
    if (m_activeSends == 0)
        emit messageFinished();
}

void MorseKeyer::setOutput(CwOutput *output)
{
    for (const QMetaObject::Connection &connection : std::as_const(m_outputConnections))
        disconnect(connection);
    m_outputConnections.clear();
    m_saidOutputError.clear();
    m_saidWarnings.clear();
    m_output = output;
    if (!output)
        return;
    m_outputConnections << connect(output, &CwOutput::ended, this, [this] { m_outputEnded = true; })
                        << connect(output, &CwOutput::working, this, [this] { m_saidOutputError.clear(); })
                        << connect(output, &CwOutput::failed, this, &MorseKeyer::onOutputFailed)
                        << connect(output, &CwOutput::warned, this, [this](const QString &warning) {
                               // Said once for as long as this output is used.
                               if (!m_saidWarnings.contains(warning)) {
                                   m_saidWarnings << warning;
                                   m_dialogs.errorAside(warning);
                               }
                           })
                        << connect(output, &CwOutput::interrupted, this, [this] { m_outputInterrupted = true; });
}

void MorseKeyer::onOutputFailed(const QString &reason)
{
    {
        std::lock_guard lock(m_outputErrorMutex);
        m_outputError = reason;
    }
    m_outputFailed = true;
    // While a send is on, its end says it, with the text that did not go.
    if (m_activeSends == 0)
        sayOutputFailure(reason);
}

void MorseKeyer::sayOutputFailure(const QString &reason)
{
    if (reason == m_saidOutputError)
        return;
    m_saidOutputError = reason;
    // Said beside the log window: the operator typing the next call goes on
    // typing into the grid, not into the box.
    m_dialogs.errorAside(reason);
}

std::optional<MorseKeyer::Piece> MorseKeyer::takeNextPiece(QString &own)
{
    return m_state.CwMessageBuffer.locked([&](QString &text, std::uint64_t &replacements) -> std::optional<Piece> {
        if (m_interrupt.exchange(false))
            own.clear();
        if (m_state.KeyerAbort) {
            m_onItsOwn.clear();
            own.clear();
        }
        if (m_stop) {
            m_sending = false;
            return std::nullopt;
        }
        if (text.isEmpty())
            m_bufferWanted = false;
        if (m_bufferWanted)
            return Piece{text.left(pieceLength(text)), replacements, text, true};
        if (own.isEmpty() && !m_onItsOwn.empty()) {
            own = m_onItsOwn.front();
            m_onItsOwn.pop_front();
        }
        if (!own.isEmpty())
            return Piece{own.left(pieceLength(own)), replacements, own, false};
        m_sending = false;
        return std::nullopt;
    });
}

MorseKeyer::Outcome MorseKeyer::waitOnOutput(CwOutput &output, std::int64_t deadlineNs, bool forEnd)
{
    const std::int64_t giveUpNs = forEnd ? deadlineNs + kOutputEndGraceNs : deadlineNs;
    for (;;) {
        if (m_outputFailed)
            return Outcome::LineFailed;
        if (m_state.KeyerAbort || m_interrupt || m_outputInterrupted || m_stop) {
            QMetaObject::invokeMethod(&output, [&output] { output.abort(); }, Qt::QueuedConnection);
            return Outcome::Interrupted;
        }
        if (forEnd && m_outputEnded)
            return Outcome::Keyed;
        const std::int64_t now = m_clock.nowNs();
        if (now >= giveUpNs) {
            if (!forEnd)
                return Outcome::Keyed;
            std::lock_guard lock(m_outputErrorMutex);
            m_outputError = kOutputSilent.arg(output.name());
            return Outcome::LineFailed;
        }
        std::unique_lock lock(m_wakeMutex);
        m_wake.wait_for(lock, std::chrono::nanoseconds(std::min(kOutputWatchNs, giveUpNs - now)),
                        [this] { return bool(m_stop); });
    }
}

void MorseKeyer::sendToOutput(CwOutput &output)
{
    m_outputFailed = false;
    m_outputInterrupted = false;
    std::int64_t deadline = m_clock.nowNs();
    Outcome last = Outcome::Interrupted; // nothing handed over yet
    QString error;
    QString own;
    while (const std::optional<Piece> piece = takeNextPiece(own)) {
        QString text = piece->text;
        if (text == u"\"")
            text = askCurrentCall();
        text = keyableText(text);
        showOnWindow(piece->display);
        Outcome outcome = Outcome::Keyed;
        if (!text.isEmpty() && !m_state.KeyerAbort && !m_stop) {
            deadline = std::max(deadline, m_clock.nowNs());
            m_outputEnded = false;
            QMetaObject::invokeMethod(&output, [&output, text] { output.send(text); }, Qt::QueuedConnection);
            deadline += durationNs(text, timing());
            outcome = waitOnOutput(output, deadline - kOutputLeadNs, false);
            last = outcome;
        }
        if (outcome == Outcome::LineFailed && error.isEmpty()) {
            std::lock_guard lock(m_outputErrorMutex);
            error = m_outputError;
        }

        const qsizetype length = piece->text.size();
        m_state.CwMessageBuffer.locked([&](QString &buffer, std::uint64_t &replacements) {
            if (outcome != Outcome::Keyed) {
                // Failed or stopped: what was waiting does not go out.
                buffer.clear();
                ++replacements;
                m_onItsOwn.clear();
                m_bufferWanted = false;
                own.clear();
            } else if (piece->fromBuffer && replacements == piece->replacements) {
                buffer.remove(0, length);
            } else if (!piece->fromBuffer) {
                own.remove(0, length);
            }
        });
        m_outputInterrupted = false;
    }
    // The last word goes out while we wait for its end: by the clock, or by
    // what the device says.
    if (last == Outcome::Keyed
        && waitOnOutput(output, deadline, output.reportsEnd()) == Outcome::LineFailed && error.isEmpty()) {
        std::lock_guard lock(m_outputErrorMutex);
        error = m_outputError;
    }
    QMetaObject::invokeMethod(this, [this, error] { endOfSend(error); }, Qt::QueuedConnection);
}
