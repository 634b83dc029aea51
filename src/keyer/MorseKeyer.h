#pragma once

#include "CwMacros.h"
#include "CwSender.h"
#include "KeyerTiming.h"

#include <QObject>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

class KeyLine;
class KeyerClock;
class UserDialogs;
struct KeyerState;

// What the keyer reads from the log window, always on the window's thread.
struct KeyerSources {
    std::function<bool()> realTimeMode;         // deferred entry keys nothing
    std::function<QString()> currentCall;       // call cell of the grid's current row, for '"'
    std::function<QString()> currentFirstName;  // first-name cell of that row, for $NAME
    std::function<QString()> stationCall;       // $MYCALL
    std::function<QString()> memberNumber;      // $MYNRZVK
    std::function<QString(int)> memory;         // memory n, upper-cased, for $F2..$F7
};

// The Morse keyer. The log's keys edit KeyerState::CwMessageBuffer and call
// SendCwMessage on the window's thread; the macros are expanded there, and a
// thread of our own takes the characters off the front of the buffer and keys
// them, each element ending at an absolute deadline of the KeyerClock. The
// window stays live during a message: a key that adds to the buffer has its
// text go out after the rest of the message, Insert and "+" replace what is
// left, and Escape (KeyerAbort, buffer emptied) stops at the next character.
//
// Before each character the text still to send is shown in Panel1 through
// UserDialogs::setKeyerDisplay, on the window's thread. '"' is the call of
// the grid's current row, asked of the window's thread when it is reached.
// A key line that fails ends the send: the rest of the buffer is dropped,
// the end of the send runs as usual and the line's French message is shown.
class MorseKeyer : public QObject, public CwSender {
    Q_OBJECT
public:
    MorseKeyer(KeyerState &state, KeyerSources sources, UserDialogs &dialogs, KeyLine &line,
               KeyerClock &clock, QObject *parent = nullptr);
    ~MorseKeyer() override;

    // Speed and weight controls of the interface window; takes effect at the
    // next character.
    void setTiming(const KeyerTiming &timing);
    KeyerTiming timing() const;

    void SendCwMessage() override;
    // The automatic calling window's repetition of memory 1: `message` goes
    // out on its own, after any send in progress, and never takes the text
    // waiting in CwMessageBuffer with it. Its ASCII letters are upper-cased
    // and its macros expanded as SendCwMessage does. Deferred entry, or a set
    // KeyerAbort, keys nothing. Escape stops it at the next character, as do
    // Insert and "+" (they replace what is left to send); text the keys add
    // to the buffer meanwhile goes out after it.
    void sendRepetition(const QString &message);
    // The automatic calling window wires these.
    void stopRepetition() override { emit repetitionStopRequested(); }
    void startRepetitionIfWanted() override { emit repetitionStartRequested(); }

    // From the start of a send until its end has been handled on the
    // window's thread.
    bool isSending() const { return m_activeSends > 0; }

signals:
    // true when a message starts going out, false when it is over: the log
    // window's clock (Timer1) pauses meanwhile.
    void clockPaused(bool paused);
    // Every key-down and key-up, emitted from the keying thread: a sidetone
    // connects here (queued).
    void keyDownChanged(bool down);
    void repetitionStopRequested();
    void repetitionStartRequested();
    // On the window's thread, once the keyer has nothing more to key: at the
    // end of a send, and after a repetition that keyed nothing (deferred
    // entry, KeyerAbort, empty text), so a timer restarted here keeps cycling.
    void messageFinished();

private:
    void run();
    void sendBuffer();
    MacroSources macroSources() const;
    // Called with the buffer's lock held: wakes the keying thread unless it
    // is already at work.
    bool startSendingLocked();
    void wakeKeyingThread();
    // Shows `display` and keys `ch` unless aborted; false when the line failed.
    bool keyCharacter(QChar ch, const QString &display, std::int64_t &deadline);
    // Switches the line, shows `*showAfterEdge` if given, then waits `ms`.
    bool keyElement(bool down, std::int64_t &deadline, int ms, const QString *showAfterEdge);
    QString askCurrentCall();
    void showOnWindow(const QString &text);
    void endOfSend(const QString &error);

    KeyerState &m_state;
    KeyerSources m_sources;
    UserDialogs &m_dialogs;
    KeyLine &m_line;
    KeyerClock &m_clock;

    mutable std::mutex m_timingMutex;
    KeyerTiming m_timing;

    // Guarded by the buffer's lock. The keying thread takes the buffer's text
    // only once SendCwMessage asked for it: text left there in deferred entry
    // waits for the next real-time send, not for a repetition.
    bool m_sending = false;
    bool m_bufferWanted = false;
    struct Repetition {
        QString text;
        std::uint64_t replacements; // the buffer's count when it was queued
    };
    std::deque<Repetition> m_repetitions;
    int m_activeSends = 0;  // window thread only

    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    bool m_work = false;
    std::atomic<bool> m_stop = false;

    std::mutex m_callMutex;
    std::condition_variable m_callAnswered;
    bool m_callReady = false;
    QString m_call;

    std::thread m_thread;
};
