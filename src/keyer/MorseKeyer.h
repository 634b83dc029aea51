#pragma once

#include "CwMacros.h"
#include "CwSender.h"
#include "KeyerTiming.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

class CwOutput;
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
// them. The window stays live during a message: a key that adds to the buffer
// has its text go out after the rest of the message, Insert and "+" replace
// what is left, and Escape (KeyerAbort, buffer emptied) stops at the next
// character.
//
// Every element ends at a deadline on the KeyerClock, so that the message
// keeps its rhythm. When an edge comes late (the system held the thread up),
// the deadlines start again from that edge: lateness lengthens the element
// in progress and never shortens the ones after it.
//
// Before each character the text still to send is shown in Panel1 through
// UserDialogs::setKeyerDisplay, on the window's thread. '"' is the call of
// the grid's current row, asked of the window's thread when it is reached.
// A key line that fails ends the send: the rest of the buffer and any
// repetition are dropped, the line is released, the automatic repetition is
// stopped, Panel1 keeps the text that was not sent and the line's French
// message is shown once.
class MorseKeyer : public QObject, public CwSender {
    Q_OBJECT
public:
    MorseKeyer(KeyerState &state, KeyerSources sources, UserDialogs &dialogs, KeyLine &line,
               KeyerClock &clock, QObject *parent = nullptr);
    // Stops as stopKeying() does, then ends the keying thread.
    ~MorseKeyer() override;

    // Speed and weight controls of the interface window; takes effect at the
    // next character. With an output of its own, the timing only counts how
    // long the text takes there.
    void setTiming(const KeyerTiming &timing);

    // Keys `output` instead of the key line, or the line again with nullptr.
    // Changed between sends only: stopKeying() first. The output outlives
    // the keyer or is set back to nullptr before it goes.
    void setOutput(CwOutput *output);
    CwOutput *output() const { return m_output; }
    KeyerTiming timing() const;

    // Deferred entry keys nothing and empties the buffer. A message that
    // starts the keyer loses its leading spaces; one added while a message
    // goes out keeps its word space.
    void SendCwMessage() override;
    // The automatic calling window's repetition of memory 1: `message` goes
    // out on its own, after any send in progress, and never takes the text
    // waiting in CwMessageBuffer with it. Its ASCII letters are upper-cased
    // and its macros expanded as SendCwMessage does. Deferred entry, or a set
    // KeyerAbort, keys nothing. Text the keys send meanwhile goes out first,
    // then the repetition resumes where it was; Escape stops it at the next
    // character.
    void sendRepetition(const QString &message);
    // "Test CW": one "V", queued as a repetition is, whatever the entry mode;
    // CwMessageBuffer is left alone. A set KeyerAbort keys nothing.
    void sendTest();
    // The program is closing: the element in progress is the last one, the
    // line is released and everything waiting is dropped. The keyer takes
    // new messages afterwards.
    void stopKeying();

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
    enum class Outcome { Keyed, LineFailed, Interrupted };
    struct Next;
    struct Piece;

    void run();
    void sendBuffer();
    std::optional<Next> takeNext(QString &own);
    MacroSources macroSources() const;
    // A memory was dropped for looping: the notice stays in Panel1 until the
    // next message.
    void holdLoopNotice();
    // False when nothing was left to key.
    bool queueOnItsOwn(const QString &text);
    // Called with the buffer's lock held: wakes the keying thread unless it
    // is already at work.
    bool startSendingLocked();
    void wakeKeyingThread();
    // Shows `display` and keys `ch` unless aborted.
    Outcome keyCharacter(QChar ch, const QString &display, std::int64_t &deadline);
    // Switches the line, shows `*showAfterEdge` if given, then waits `ms`.
    Outcome keyElement(bool down, std::int64_t &deadline, int ms, const QString *showAfterEdge);
    QString askCurrentCall();
    void showOnWindow(const QString &text);
    void endOfSend(const QString &error);

    // The same send through an output that keys text: a word at a time,
    // each handed over shortly before it is due.
    void sendToOutput(CwOutput &output);
    std::optional<Piece> takeNextPiece(QString &own);
    // Waits until `deadlineNs`, or the output's end when `deadlineNs` is
    // negative, watching Escape, stopKeying and the output's failures.
    Outcome waitOnOutput(CwOutput &output, std::int64_t deadlineNs, bool forEnd);
    void onOutputFailed(const QString &reason);
    // Once per failure: the output's reason again, until it works again.
    void sayOutputFailure(const QString &reason);

    KeyerState &m_state;
    KeyerSources m_sources;
    UserDialogs &m_dialogs;
    KeyLine &m_line;
    KeyerClock &m_clock;

    mutable std::mutex m_timingMutex;
    KeyerTiming m_timing;

    // Guarded by the buffer's lock. The keying thread takes the buffer's text
    // only once SendCwMessage asked for it, never along with a repetition.
    bool m_sending = false;
    bool m_bufferWanted = false;
    std::deque<QString> m_onItsOwn; // repetitions and tests waiting their turn
    // Set under the buffer's lock by stopKeying, read by the keying thread
    // after every element.
    std::atomic<bool> m_interrupt = false;

    // Window thread only.
    int m_activeSends = 0;
    bool m_holdLoopNotice = false;

    std::mutex m_wakeMutex;
    std::condition_variable m_wake;
    bool m_work = false;
    std::atomic<bool> m_stop = false;

    std::mutex m_callMutex;
    std::condition_variable m_callAnswered;
    bool m_callReady = false;
    QString m_call;

    // The output, set on the window's thread; the keying thread posts to it.
    std::atomic<CwOutput *> m_output = nullptr;
    QList<QMetaObject::Connection> m_outputConnections;
    std::atomic<bool> m_outputEnded = false;
    std::atomic<bool> m_outputFailed = false;
    std::atomic<bool> m_outputInterrupted = false;
    std::mutex m_outputErrorMutex;
    QString m_outputError;
    QString m_saidOutputError; // window thread only
    QStringList m_saidWarnings;

    std::thread m_thread;
};
