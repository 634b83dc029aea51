#pragma once

#include "RigServer.h"
#include "RigSettings.h"

#include <QByteArray>
#include <QList>
#include <QTimer>

#include <deque>
#include <functional>

class QTcpSocket;

// Hamlib's rigctld as our rig server, over one TCP connection driven by the
// event loop: nothing here ever waits on the socket.
//
// rigctld's extended answers (commands prefixed with "+") echo the command
// name on their first line and end with "RPRT <code>", which frames every
// answer however long it is. One command is in flight at a time; the others
// queue behind it.
//
// A connection goes: connect, identify (the rig's description, which also
// gives the rig type), read the frequency once, then poll it. Anything that
// answers the description in another shape, stays silent, or hangs up
// without a word three times running, is not rigctld: on the first
// connection after open() that is reported once through rejected(); after
// that it is taken as rigctld not being back yet and tried again.
class RigctldClient : public RigServer {
    Q_OBJECT
public:
    explicit RigctldClient(RigSettings settings = {}, QObject *parent = nullptr);
    ~RigctldClient() override;

    const RigSettings &settings() const { return m_settings; }
    // Takes effect at once: an open client connects again with them.
    void setSettings(const RigSettings &settings);

    void open() override;
    void close() override;
    bool isConnected() const override { return m_phase == Phase::Polling; }

    QString rigType() const override { return m_rigType; }
    RigStatus status() const override { return m_status; }
    QString statusText() const override;
    int32_t receiveFrequency() const override { return m_frequency; }
    void setSimplexMode(int32_t frequencyHz) override;

    // A command of the CW keying (send_morse, stop_morse, KEYSPD), sent over this
    // connection after the one in flight and ahead of the polls, in the order
    // given. `answered` gets rigctld's RPRT code, or kNotAnswered when the
    // connection went first. `urgent` goes before the other keying commands
    // still waiting, which are dropped unanswered: Escape's stop_morse.
    static constexpr int kNotAnswered = -100000;
    void sendKeyingCommand(const QByteArray &line, std::function<void(int code)> answered, bool urgent = false);

private:
    enum class Phase { Closed, Connecting, Identifying, FirstRead, Polling, Waiting };
    enum class Kind { Identify, ReadFrequency, SetFrequency, SetMode, SplitOff, Keying };
    struct Request {
        Kind kind;
        QByteArray line;
        std::function<void(int)> answered = {};
    };

    void connectNow();
    void dropSocket();
    void onConnected();
    void onReadyRead();
    void onSocketGone();
    void onAnswerTimeout();
    void poll();

    void enqueue(Kind kind, const QByteArray &line);
    void sendNext();
    void finishAnswer();
    void identified(int code);
    void frequencyRead(int code);
    // The connection is of no use any more: `status` says why.
    void fail(RigStatus status);
    void update(RigStatus status, int32_t frequencyHz, bool notify);

    RigSettings m_settings;
    QTcpSocket *m_socket = nullptr;
    Phase m_phase = Phase::Closed;
    bool m_identifiedOnce = false;
    bool m_heardAnything = false; // bytes came on this connection
    int m_hangUps = 0;            // hung up unheard before the first identification

    std::deque<Request> m_queue;
    bool m_inFlight = false;
    Request m_current{Kind::Identify, {}};
    QByteArray m_buffer;
    QList<QByteArray> m_answer;

    QTimer m_pollTimer;
    QTimer m_answerTimer;
    QTimer m_retryTimer;

    QString m_rigType;
    RigStatus m_status = RigStatus::NotConnected;
    int32_t m_frequency = 0;
};
