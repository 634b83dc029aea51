#include "MorseKeyer.h"

#include "KeyLine.h"
#include "KeyerClock.h"
#include "KeyerState.h"
#include "MorseTable.h"
#include "platform/UserDialogs.h"

#include <optional>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;
// Later than this behind the deadlines (the window answering '"' slowly), the
// next character starts from now rather than keying a shortened element.
constexpr std::int64_t kLateNs = 50'000;

// The keying thread sleeps most of the time and spins only the last stretch
// before each edge; being preempted during that stretch is what makes an
// element late. It asks for real-time scheduling where the system grants it,
// else for the highest ordinary priority; refused, it keys as it is.
void raiseKeyingPriority()
{
    sched_param param{};
    param.sched_priority = sched_get_priority_min(SCHED_FIFO) + 1;
    if (pthread_setschedparam(pthread_self(), SCHED_FIFO, &param) != 0)
        setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), -20);
}

} // namespace

MorseKeyer::MorseKeyer(KeyerState &state, KeyerSources sources, UserDialogs &dialogs, KeyLine &line,
                       KeyerClock &clock, QObject *parent)
    : QObject(parent), m_state(state), m_sources(std::move(sources)), m_dialogs(dialogs), m_line(line),
      m_clock(clock)
{
    m_thread = std::thread([this] { run(); });
}

MorseKeyer::~MorseKeyer()
{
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
    // Deferred entry: the texts stay in the buffer for the next real-time send.
    if (m_sources.realTimeMode && !m_sources.realTimeMode())
        return;

    const MacroSources macros = macroSources();
    bool hadText = false;
    bool withinLimits = true;
    bool start = false;
    m_state.CwMessageBuffer.locked([&](QString &text, std::uint64_t &) {
        hadText = !text.isEmpty();
        withinLimits = ExpandCwMacros(text, macros);
        if (!text.isEmpty()) {
            m_bufferWanted = true;
            start = startSendingLocked();
        }
    });

    if (start) {
        wakeKeyingThread();
    } else if (hadText && m_activeSends == 0) {
        // Only macros that expanded to nothing: the send ends at once.
        m_state.KeyerDisplayText.clear();
        m_dialogs.setKeyerDisplay(QString());
    }
    if (!withinLimits)
        m_dialogs.setKeyerDisplay(kMacroLoopNotice);
}

void MorseKeyer::sendRepetition(const QString &message)
{
    bool queued = false;
    bool start = false;
    bool withinLimits = true;
    if ((!m_sources.realTimeMode || m_sources.realTimeMode()) && !m_state.KeyerAbort) {
        // Only the ASCII letters: the memory's accented letters go to the
        // Morse table as typed, which folds them itself.
        QString text = message;
        for (QChar &ch : text) {
            if (ch >= u'a' && ch <= u'z')
                ch = QChar(ch.unicode() - u'a' + u'A');
        }
        withinLimits = ExpandCwMacros(text, macroSources());
        if (!text.isEmpty()) {
            m_state.CwMessageBuffer.locked([&](QString &, std::uint64_t &replacements) {
                m_repetitions.push_back({text, replacements});
                start = startSendingLocked();
            });
            queued = true;
        }
    }

    if (start)
        wakeKeyingThread();
    if (!withinLimits)
        m_dialogs.setKeyerDisplay(kMacroLoopNotice);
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

void MorseKeyer::run()
{
    raiseKeyingPriority();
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

void MorseKeyer::sendBuffer()
{
    struct Next {
        QChar ch;
        std::uint64_t replacements;
        QString display;
        bool fromBuffer;
    };
    std::int64_t deadline = m_clock.nowNs();
    QString error;
    // What is left of the repetition being keyed, and the buffer's count
    // when it was queued: Escape, Insert and "+" change the count, and with
    // it drop the repetition as they drop the rest of a message.
    QString repetition;
    std::uint64_t repetitionMark = 0;
    for (;;) {
        const std::optional<Next> next =
            m_state.CwMessageBuffer.locked([&](QString &text, std::uint64_t &replacements) -> std::optional<Next> {
                const bool abort = m_state.KeyerAbort;
                std::erase_if(m_repetitions, [&](const Repetition &r) { return abort || r.replacements != replacements; });
                if (abort || repetitionMark != replacements)
                    repetition.clear();
                if (m_stop) {
                    m_repetitions.clear();
                    m_sending = false;
                    return std::nullopt;
                }
                // A repetition runs to its end before the keys' text follows.
                if (!repetition.isEmpty())
                    return Next{repetition.at(0), replacements, repetition, false};
                if (text.isEmpty())
                    m_bufferWanted = false;
                if (m_bufferWanted)
                    return Next{text.at(0), replacements, text, true};
                if (!m_repetitions.empty()) {
                    repetition = m_repetitions.front().text;
                    repetitionMark = m_repetitions.front().replacements;
                    m_repetitions.pop_front();
                    return Next{repetition.at(0), replacements, repetition, false};
                }
                m_sending = false;
                return std::nullopt;
            });
        if (!next)
            break;

        bool keyed = true;
        if (next->ch == u'"') {
            const QString call = askCurrentCall();
            for (qsizetype i = 0; keyed && i < call.size() && !m_stop; ++i)
                keyed = keyCharacter(call.at(i), call, deadline);
        } else {
            keyed = keyCharacter(next->ch, next->display, deadline);
        }

        if (!next->fromBuffer)
            repetition.remove(0, 1);
        m_state.CwMessageBuffer.locked([&](QString &text, std::uint64_t &replacements) {
            if (!keyed) {
                // Whatever was going out, the send ends here.
                text.clear();
                ++replacements;
                m_repetitions.clear();
                repetition.clear();
            } else if (next->fromBuffer && replacements == next->replacements && !text.isEmpty()) {
                text.remove(0, 1);
            }
        });
        // A failed line emptied the buffer: the next turn ends the send.
        if (!keyed && error.isEmpty())
            error = m_line.errorText();
    }
    QMetaObject::invokeMethod(this, [this, error] { endOfSend(error); }, Qt::QueuedConnection);
}

bool MorseKeyer::keyCharacter(QChar ch, const QString &display, std::int64_t &deadline)
{
    const QString pattern = m_state.KeyerAbort ? QString() : MorsePatternOf(ch);
    if (pattern.isEmpty()) {
        showOnWindow(display);
        return true;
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
        return true;
    }
    // A keyed character is shown just after its first key-down: posting to
    // the window wakes its thread, which the system may run on our core
    // first, and that must not delay the edge.
    const QString *show = &display;
    for (QChar element : pattern) {
        if (!keyElement(true, deadline, element == u'P' ? timing.DotMs : timing.DashMs, show))
            return false;
        show = nullptr;
        if (!keyElement(false, deadline, timing.DotMs, nullptr))
            return false;
    }
    deadline += timing.LetterGapMs * kNsPerMs;
    m_clock.waitUntil(deadline);
    return true;
}

bool MorseKeyer::keyElement(bool down, std::int64_t &deadline, int ms, const QString *showAfterEdge)
{
    if (!m_line.setKeyDown(down)) {
        if (down)
            m_line.setKeyDown(false); // never leave the transmitter keyed
        if (showAfterEdge)
            showOnWindow(*showAfterEdge);
        return false;
    }
    if (showAfterEdge)
        showOnWindow(*showAfterEdge);
    emit keyDownChanged(down);
    deadline += ms * kNsPerMs;
    m_clock.waitUntil(deadline);
    return true;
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
            m_dialogs.setKeyerDisplay(text);
        },
        Qt::QueuedConnection);
}

void MorseKeyer::endOfSend(const QString &error)
{
    if (--m_activeSends == 0) {
        m_state.KeyerDisplayText.clear();
        m_dialogs.setKeyerDisplay(QString());
        emit clockPaused(false);
    }
    if (!error.isEmpty())
        m_dialogs.error(error);
    if (m_activeSends == 0)
        emit messageFinished();
}
