#include "SerialKeyLine.h"

SerialKeyLine::SerialKeyLine()
{
    m_port.setBaudRate(QSerialPort::Baud9600);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::OneStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
}

SerialKeyLine::~SerialKeyLine()
{
    close();
}

QString SerialKeyLine::failure(const QString &what) const
{
    const QString name = m_name.isEmpty() ? QStringLiteral("(aucun)") : m_name;
    return QStringLiteral("Port série du manipulateur %1 : %2 (%3)").arg(name, what, m_port.errorString());
}

bool SerialKeyLine::open(const QString &portName)
{
    std::lock_guard lock(m_mutex);
    if (m_port.isOpen())
        m_port.close();
    m_name = portName;
    m_port.setPortName(portName);
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_error = failure(QStringLiteral("ouverture impossible"));
        return false;
    }
    m_error.clear();
    return true;
}

void SerialKeyLine::close()
{
    std::lock_guard lock(m_mutex);
    if (m_port.isOpen()) {
        // Never leave the transmitter keyed behind us.
        m_port.setRequestToSend(false);
        m_port.setDataTerminalReady(false);
        m_port.close();
    }
}

bool SerialKeyLine::isOpen() const
{
    std::lock_guard lock(m_mutex);
    return m_port.isOpen();
}

QString SerialKeyLine::portName() const
{
    std::lock_guard lock(m_mutex);
    return m_name;
}

bool SerialKeyLine::setKeyDown(bool down)
{
    std::lock_guard lock(m_mutex);
    if (!m_port.isOpen()) {
        m_error = failure(QStringLiteral("le port n'est pas ouvert"));
        return false;
    }
    // RTS first, then DTR, both ways: the two lines carry the same signal.
    if (!m_port.setRequestToSend(down) || !m_port.setDataTerminalReady(down)) {
        m_error = failure(QStringLiteral("impossible de manipuler DTR/RTS"));
        return false;
    }
    return true;
}

QString SerialKeyLine::errorText() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}
