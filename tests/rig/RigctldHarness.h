#pragma once

#include <QByteArray>
#include <QProcess>

#include <cstdint>

// A loopback port nobody listens on at the moment.
int freeLoopbackPort();

// A real "rigctld -m 1" (Hamlib's dummy rig) on a loopback port, and a
// second client of it that sees the rig as rigctld does.
class DummyRigctld {
public:
    explicit DummyRigctld(int port) : m_port(port) {}
    ~DummyRigctld() { kill(); }

    // Its debug output (-vvvvv) goes to `path`: what the rig was asked.
    void setDebugLog(const QString &path) { m_debugLog = path; }
    // Starts it and waits until it accepts connections.
    bool start();
    // Killed outright, as a crash would.
    void kill();

    int port() const { return m_port; }

    // One command over a connection of its own; the first line of the answer.
    QByteArray command(const QByteArray &line);
    int32_t frequency();
    void setFrequency(int32_t hz);

private:
    int m_port;
    QString m_debugLog;
    QProcess m_process;
};
