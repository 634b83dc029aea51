#include "RigctldHarness.h"

#include <QDeadlineTimer>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

int freeLoopbackPort()
{
    // Below the system's range of ephemeral ports, so that no client socket
    // of this or another test takes it before rigctld binds it; random, so
    // that test programs run side by side rarely pick the same one.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int port = 20000 + int(QRandomGenerator::global()->bounded(12000));
        QTcpServer server;
        if (server.listen(QHostAddress::LocalHost, quint16(port)))
            return port;
    }
    return 0;
}

bool DummyRigctld::start()
{
    QStringList arguments{QStringLiteral("-m"), QStringLiteral("1"), QStringLiteral("-T"), QStringLiteral("127.0.0.1"),
                          QStringLiteral("-t"), QString::number(m_port)};
    if (m_debugLog.isEmpty()) {
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    } else {
        arguments << QStringLiteral("-vvvvv");
        m_process.setStandardErrorFile(m_debugLog);
        m_process.setStandardOutputFile(QProcess::nullDevice());
    }
    m_process.start(QStringLiteral("rigctld"), arguments);
    if (!m_process.waitForStarted(5000))
        return false;
    const QDeadlineTimer deadline(5000);
    while (!deadline.hasExpired()) {
        QTcpSocket probe;
        probe.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_port));
        // A rigctld that could not bind the port has ended: whatever
        // answers there is not ours.
        if (probe.waitForConnected(200))
            return m_process.state() == QProcess::Running;
        QThread::msleep(20);
    }
    return false;
}

void DummyRigctld::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
}

QByteArray DummyRigctld::command(const QByteArray &line)
{
    // A busy rigctld now and then hangs up on a new client before reading
    // its command; every command used here may simply be sent again.
    for (int attempt = 0; attempt < 5; ++attempt) {
        QTcpSocket socket;
        socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(m_port));
        if (!socket.waitForConnected(2000))
            continue;
        socket.write(line + '\n');
        QByteArray answer;
        while (!answer.contains('\n') && socket.waitForReadyRead(2000))
            answer += socket.readAll();
        if (answer.contains('\n'))
            return answer.left(answer.indexOf('\n'));
    }
    return "(no answer)";
}

int32_t DummyRigctld::frequency()
{
    return command("f").toInt();
}

void DummyRigctld::setFrequency(int32_t hz)
{
    command("F " + QByteArray::number(hz));
}
