#include "MorseKeyer.h"

#include "CwMacros.h"
#include "KeyLine.h"
#include "KeyerClock.h"
#include "KeyerState.h"
#include "MorseTable.h"
#include "platform/UserDialogs.h"

#include <optional>

namespace {

constexpr std::int64_t kNsPerMs = 1'000'000;
// Later than this behind the deadlines (the window answering '"' slowly), the
// next character starts from now rather than keying a shortened element.
constexpr std::int64_t kLateNs = 50'000;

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

void MorseKeyer::SendCwMessage()
{
    // Deferred entry: the texts stay in the buffer for the next real-time send.
    if (m_sources.realTimeMode && !m_sources.realTimeMode())
        return;

    MacroSources macros;
    if (m_sources.stationCall)
        macros.stationCall = m_sources.stationCall();
    if (m_sources.memberNumber)
        macros.memberNumber = m_sources.memberNumber();
    if (m_sources.currentFirstName)
        macros.firstName = m_sources.currentFirstName();
    macros.memory = m_sources.memory;

    bool hadText = false;
    bool withinLimits = true;
    bool start = false;
    m_state.CwMessageBuffer.locked([&](QString &text, std::uint64_t &) {
        hadText = !text.isEmpty();
        withinLimits = ExpandCwMacros(text, macros);
        if (!m_sending && !text.isEmpty()) {
            m_sending = true;
            start = true;
        }
    });

    if (start) {
        if (m_activeSends++ == 0)
            emit clockPaused(true);
        std::lock_guard lock(m_wakeMutex);
        m_work = true;
        m_wake.notify_one();
    } else if (hadText && m_activeSends == 0) {
        // Only macros that expanded to nothing: the send ends at once.
        m_state.KeyerDisplayText.clear();
        m_dialogs.setKeyerDisplay(QString());
    }
    if (!withinLimits)
        m_dialogs.setKeyerDisplay(kMacroLoopNotice);
}

void MorseKeyer::run()
{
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
    };
    std::int64_t deadline = m_clock.nowNs();
    QString error;
    for (;;) {
        const std::optional<Next> next =
            m_state.CwMessageBuffer.locked([&](QString &text, std::uint64_t &replacements) -> std::optional<Next> {
                if (text.isEmpty() || m_stop) {
                    m_sending = false;
                    return std::nullopt;
                }
                return Next{text.at(0), replacements, text};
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

        m_state.CwMessageBuffer.locked([&](QString &text, std::uint64_t &replacements) {
            if (!keyed) {
                text.clear();
                ++replacements;
            } else if (replacements == next->replacements && !text.isEmpty()) {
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
    showOnWindow(display);
    if (m_state.KeyerAbort)
        return true;
    const QString pattern = MorsePatternOf(ch);
    if (pattern.isEmpty())
        return true;

    const KeyerTiming timing = this->timing();
    const std::int64_t now = m_clock.nowNs();
    if (now > deadline + kLateNs)
        deadline = now;

    if (pattern == u"E") {
        deadline += timing.WordGapMs * kNsPerMs;
        m_clock.waitUntil(deadline);
        return true;
    }
    for (QChar element : pattern) {
        if (!keyElement(true, deadline, element == u'P' ? timing.DotMs : timing.DashMs))
            return false;
        if (!keyElement(false, deadline, timing.DotMs))
            return false;
    }
    deadline += timing.LetterGapMs * kNsPerMs;
    m_clock.waitUntil(deadline);
    return true;
}

bool MorseKeyer::keyElement(bool down, std::int64_t &deadline, int ms)
{
    if (!m_line.setKeyDown(down)) {
        if (down)
            m_line.setKeyDown(false); // never leave the transmitter keyed
        return false;
    }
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
}
