#pragma once

#include "CwOutput.h"

#include <QHostAddress>
#include <QUdpSocket>

// cwdaemon keys the transmitter from text sent over UDP (Debian's package
// "cwdaemon", port 6789 by default). Every word goes with a reply request
// ("<ESC>h" and a number of ours): cwdaemon answers once it has keyed
// everything it was given, and the answer carrying our latest number is the
// end of the message.
class CwdaemonOutput : public CwOutput {
    Q_OBJECT
public:
    explicit CwdaemonOutput(QObject *parent = nullptr);
    ~CwdaemonOutput() override;

    // "host:port" or "host"; empty is 127.0.0.1:6789.
    void setAddress(const QString &address);
    QString address() const;

    void open() override;
    void close() override;
    void send(const QString &text) override;
    void abort() override;
    void setSpeed(int wpm, int weight) override;
    bool reportsEnd() const override { return true; }

    // What cwdaemon is sent for `text`: its own signs where ours differ.
    static QByteArray textFor(const QString &text);

private:
    void request(const QByteArray &datagram);
    void readReplies();

    QUdpSocket *m_socket = nullptr;
    QString m_host = QStringLiteral("127.0.0.1");
    quint16 m_port = 6789;
    int m_wpm = 0;
    int m_weight = 5;
    quint32 m_lastReply = 0; // the number of the latest word sent
    bool m_keying = false;   // sent words whose end has not come
};

inline const QString kCwdaemonOutputName = QStringLiteral("cwdaemon");
