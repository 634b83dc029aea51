#include "SerialKeyLine.h"

namespace {

// Qt's own texts are English and often just "Unknown error": the operator
// reads what went wrong in French.
QString frenchReason(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("ce port n'existe pas sur ce PC");
    case QSerialPort::PermissionError:
        return QStringLiteral("accès refusé : le port est déjà utilisé par un autre programme, ou vos droits ne "
                              "permettent pas de l'ouvrir");
    case QSerialPort::OpenError:
        return QStringLiteral("le port est déjà ouvert");
    case QSerialPort::NotOpenError:
        return QStringLiteral("le port n'est pas ouvert");
    case QSerialPort::ResourceError:
        return QStringLiteral("le port ne répond plus (adaptateur débranché ?)");
    case QSerialPort::UnsupportedOperationError:
        return QStringLiteral("ce port ne permet pas de commander les lignes DTR et RTS");
    case QSerialPort::TimeoutError:
        return QStringLiteral("le port ne répond pas dans le délai");
    case QSerialPort::NoError:
        return QString();
    default:
        return QStringLiteral("erreur du pilote de ce port");
    }
}

} // namespace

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
    const QString reason = frenchReason(m_port.error());
    const QString text = QStringLiteral("Port série du manipulateur %1 : %2").arg(name, what);
    return reason.isEmpty() ? text : text + QStringLiteral(" (%1)").arg(reason);
}

bool SerialKeyLine::open(const QString &portName)
{
    std::lock_guard lock(m_mutex);
    if (m_port.isOpen()) {
        switchLines(false);
        m_port.close();
    }
    m_name = portName;
    m_port.setPortName(portName);
    if (!m_port.open(QIODevice::ReadWrite)) {
        m_error = failure(QStringLiteral("ouverture impossible"));
        return false;
    }
    if (!switchLines(false)) {
        // A port whose lines we cannot lower could key the transmitter for
        // as long as it stays open.
        m_error = failure(QStringLiteral("impossible de relâcher DTR/RTS"));
        m_port.close();
        return false;
    }
    m_error.clear();
    return true;
}

void SerialKeyLine::close()
{
    std::lock_guard lock(m_mutex);
    if (m_port.isOpen()) {
        switchLines(false); // never leave the transmitter keyed behind us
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

bool SerialKeyLine::switchLines(bool down)
{
    // RTS first, then DTR, both ways: the two lines carry the same signal.
    // Both are tried even when the first fails, so that a release gets out
    // on whichever line still answers.
    const bool rts = m_port.setRequestToSend(down);
    const bool dtr = m_port.setDataTerminalReady(down);
    return rts && dtr;
}

bool SerialKeyLine::setKeyDown(bool down)
{
    std::lock_guard lock(m_mutex);
    if (!m_port.isOpen()) {
        m_error = failure(QStringLiteral("le port n'est pas ouvert"));
        return false;
    }
    if (!switchLines(down)) {
        m_error = failure(QStringLiteral("impossible de manipuler DTR/RTS"));
        if (down)
            switchLines(false);
        return false;
    }
    return true;
}

QString SerialKeyLine::errorText() const
{
    std::lock_guard lock(m_mutex);
    return m_error;
}
