#pragma once

#include <QObject>
#include <QString>

#include <cstdint>

// The one status text the rest of the program takes for "the rig answers".
inline const QString kOnLineStatusText = QStringLiteral("On-line");

enum class RigStatus {
    NotConnected,     // nothing reached, or the connection was lost
    ServerSilent,     // the server stopped answering
    RigNotResponding, // the server answers, the rig does not
    OnLine,
};

// A rig-control server seen from the log: one rig, its type, its status, its
// receive frequency, and tuning it to a simplex frequency. Reads return what
// the server last reported, so they never wait on the network; the signals
// say when something changed. Everything runs on the thread that owns it.
class RigServer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~RigServer() override;

    // Starts reaching the server and keeps at it until close(): a lost
    // connection is tried again on its own, without a word to the operator.
    virtual void open() = 0;
    // Drops the connection and stops trying; emits nothing.
    virtual void close() = 0;

    // The server was identified and its first answers read: a rig
    // connection exists.
    virtual bool isConnected() const = 0;

    virtual QString rigType() const = 0;
    virtual RigStatus status() const = 0;
    virtual QString statusText() const = 0;
    // Hz; 0 unless the status is OnLine.
    virtual int32_t receiveFrequency() const = 0;
    // Receive and transmit on this frequency (split off), in CW. Ignored
    // without a connection; the new frequency comes back through
    // paramsChanged.
    virtual void setSimplexMode(int32_t frequencyHz) = 0;

signals:
    // Something accepted the connection.
    void reached();
    // Nothing could be reached this time; another try follows.
    void unreachable();
    // What answered on the first connection since open() is not the server
    // we need. The server is closed and tries no more.
    void rejected();
    // Identified and first values read: type, status and frequency are all
    // fresh. Also after each automatic reconnection.
    void connected();

    void rigTypeChanged();
    void statusChanged();
    // The frequency changed, or it became unknown.
    void paramsChanged();
};
