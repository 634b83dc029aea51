/*
 * Drives cwdaemon through one connected UDP socket, which exists only between open and close; send
 * opens it when needed. Each word is preceded by a numbered reply request, and readReplies turns
 * the answer bearing the latest number into ended(). Speed and weight are remembered here, so they
 * can be set before opening and are sent again on each new socket.
 */
#include "CwdaemonOutput.h"

#include <QNetworkDatagram>

namespace {

constexpr char kEscape = 27;
constexpr quint16 kDefaultPort = 6789;

} // namespace

CwdaemonOutput::CwdaemonOutput(QObject *parent) : CwOutput(kCwdaemonOutputName, parent) {}

CwdaemonOutput::~CwdaemonOutput()
{
    close();
}

void CwdaemonOutput::setAddress(const QString &address)
{
    const QString trimmed = address.trimmed();
    // The last colon separates the port. "radio:7000" is taken as written, ":7000" keeps the local
    // host, and "radio:abc" or a port outside 1 to 65535 falls back to 6789.
    const qsizetype colon = trimmed.lastIndexOf(u':');
    bool isNumber = false;
    const int port = colon < 0 ? 0 : trimmed.mid(colon + 1).toInt(&isNumber);
    m_host = (colon < 0 ? trimmed : trimmed.left(colon)).trimmed();
    if (m_host.isEmpty())
        m_host = QStringLiteral("127.0.0.1");
    m_port = isNumber && port > 0 && port < 65536 ? quint16(port) : kDefaultPort;
    // An open socket still points to the old address, so it is replaced at once.
    if (m_socket)
        open();
}

QString CwdaemonOutput::address() const
{
    return m_host + u':' + QString::number(m_port);
}

void CwdaemonOutput::open()
{
    close();
    m_socket = new QUdpSocket(this);
    // Connected, so that cwdaemon not listening comes back as an error.
    connect(m_socket, &QUdpSocket::readyRead, this, &CwdaemonOutput::readReplies);
    connect(m_socket, &QUdpSocket::errorOccurred, this, [this] {
        // Words in flight are given up, so a late answer cannot announce their end.
        m_keying = false;
        emit failed(QStringLiteral("Sortie CW %1 : rien ne répond sur %2 (cwdaemon est-il lancé ?)")
                        .arg(name(), address()));
    });
    m_socket->connectToHost(m_host, m_port);
    // Zero means setSpeed has not been called yet, and cwdaemon then keeps its own speed.
    if (m_wpm > 0)
        setSpeed(m_wpm, m_weight);
}

void CwdaemonOutput::close()
{
    if (!m_socket)
        return;
    // Whatever cwdaemon still has to key stops here.
    request(QByteArray(1, kEscape) + '4');
    // The socket may be the sender of the signal being handled, so it is cut off from this object
    // first and deleted later.
    m_socket->disconnect(this);
    m_socket->deleteLater();
    m_socket = nullptr;
    m_keying = false;
}

QByteArray CwdaemonOutput::textFor(const QString &text)
{
    QByteArray bytes = text.toLatin1();
    // In cwdaemon's text "+" and "-" change the speed; its end-of-message
    // sign is "*".
    bytes.replace('+', '*');
    return bytes;
}

void CwdaemonOutput::send(const QString &text)
{
    if (!m_socket)
        open();
    // If word 2 goes out before the answer to word 1, "h1" no longer matches and only "h2" ends
    // the message.
    ++m_lastReply;
    m_keying = true;
    request(QByteArray(1, kEscape) + 'h' + QByteArray::number(m_lastReply));
    request(textFor(text));
}

void CwdaemonOutput::abort()
{
    if (!m_socket)
        return;
    // Cleared so that an answer to the dropped text does not count as a normal end.
    m_keying = false;
    request(QByteArray(1, kEscape) + '4');
}

void CwdaemonOutput::setSpeed(int wpm, int weight)
{
    m_wpm = wpm;
    m_weight = weight;
    if (!m_socket)
        return;
    // cwdaemon's weighting runs from -50 to 50, 0 plain; ours 1 to 10, 5 plain.
    request(QByteArray(1, kEscape) + '2' + QByteArray::number(wpm));
    // Weight 5 gives 0, 7 gives 20, 1 gives -40 and 10 gives 50.
    request(QByteArray(1, kEscape) + '7' + QByteArray::number(qBound(-50, (weight - 5) * 10, 50)));
}

void CwdaemonOutput::request(const QByteArray &datagram)
{
    if (m_socket)
        m_socket->write(datagram);
}

void CwdaemonOutput::readReplies()
{
    // A slot connected to working() or ended() may close the output, so the socket is tested again
    // on each turn.
    while (m_socket && m_socket->hasPendingDatagrams()) {
        const QByteArray reply = m_socket->receiveDatagram().data().trimmed();
        if (!reply.startsWith('h'))
            continue;
        emit working();
        // An older number: cwdaemon finished before our next word came.
        if (m_keying && reply.mid(1).toUInt() == m_lastReply) {
            // Cleared before the signal, because a slot may send the next word at once and set it
            // again.
            m_keying = false;
            emit ended();
        }
    }
}
