#include "WinKeyerOutput.h"

namespace {

// A box that is there answers its version at once; 1200 baud is 9 ms a byte.
constexpr int kOpenAnswerMs = 1000;

} // namespace

WinKeyerOutput::WinKeyerOutput(QObject *parent) : CwOutput(kWinKeyerOutputName, parent)
{
    m_port.setBaudRate(QSerialPort::Baud1200);
    m_port.setDataBits(QSerialPort::Data8);
    m_port.setParity(QSerialPort::NoParity);
    m_port.setStopBits(QSerialPort::TwoStop);
    m_port.setFlowControl(QSerialPort::NoFlowControl);
    m_openTimer.setSingleShot(true);
    connect(&m_port, &QSerialPort::readyRead, this, &WinKeyerOutput::onReadyRead);
    connect(&m_port, &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError error) {
        // Unplugged: the port is gone under us.
        if (error == QSerialPort::ResourceError || error == QSerialPort::WriteError
            || error == QSerialPort::ReadError)
            fail(QStringLiteral("le keyer ne répond plus (débranché ?)"));
    });
    connect(&m_openTimer, &QTimer::timeout, this,
            [this] { fail(QStringLiteral("pas de réponse à l'ouverture (est-ce un WinKeyer ? est-il alimenté ?)")); });
}

WinKeyerOutput::~WinKeyerOutput()
{
    close();
}

void WinKeyerOutput::setPortName(const QString &port)
{
    if (port == m_portName)
        return;
    const bool wasOpen = m_port.isOpen();
    close();
    m_portName = port;
    if (wasOpen)
        open();
}

void WinKeyerOutput::fail(const QString &what)
{
    const QString port = m_portName.isEmpty() ? QStringLiteral("(aucun port)") : m_portName;
    if (m_port.isOpen())
        m_port.close();
    m_openTimer.stop();
    m_hostOpen = false;
    m_keying = false;
    m_text.clear();
    emit failed(QStringLiteral("Sortie CW %1 sur %2 : %3").arg(name(), port, what));
}

void WinKeyerOutput::open()
{
    if (m_port.isOpen())
        return;
    m_hostOpen = false;
    m_version = 0;
    m_xoff = false;
    m_port.setPortName(m_portName);
    if (m_portName.isEmpty() || !m_port.open(QIODevice::ReadWrite)) {
        fail(m_portName.isEmpty() ? QStringLiteral("choisissez le port du keyer (« Setup Keyer »)")
                                  : QStringLiteral("ouverture du port impossible"));
        return;
    }
    m_port.clear();
    write(QByteArray(1, kAdmin) + kAdminHostOpen);
    m_openTimer.start(kOpenAnswerMs);
}

void WinKeyerOutput::close()
{
    m_openTimer.stop();
    if (m_port.isOpen()) {
        // Nothing left to key, and the box back on its own.
        write(QByteArray(1, kClearBuffer) + kAdmin + kAdminHostClose);
        m_port.flush();
        m_port.close();
    }
    m_hostOpen = false;
    m_keying = false;
    m_text.clear();
}

void WinKeyerOutput::send(const QString &text)
{
    if (!m_port.isOpen())
        open();
    if (!m_port.isOpen())
        return;
    m_text += text.toLatin1();
    if (!m_keying)
        m_sawBusy = false;
    m_keying = true;
    writeText();
}

void WinKeyerOutput::abort()
{
    m_text.clear();
    m_keying = false;
    if (m_port.isOpen())
        write(QByteArray(1, kClearBuffer));
}

void WinKeyerOutput::setSpeed(int wpm, int weight)
{
    m_wpm = wpm;
    m_weight = weight;
    // The box takes a new speed at once, for the text in its buffer too.
    if (m_hostOpen)
        write(QByteArray(1, kSetSpeed) + char(wpm) + kSetWeight + char(boxWeight(weight)));
}

int WinKeyerOutput::boxWeight(int weight)
{
    return qBound(10, 50 + (weight - 5) * 8, 90);
}

void WinKeyerOutput::write(const QByteArray &bytes)
{
    if (m_port.write(bytes) != bytes.size())
        fail(QStringLiteral("écriture impossible"));
}

void WinKeyerOutput::writeText()
{
    // Until the box has opened, and while its buffer is nearly full, the
    // text waits here.
    if (!m_hostOpen || m_xoff || m_text.isEmpty())
        return;
    const QByteArray text = std::exchange(m_text, {});
    write(text);
}

void WinKeyerOutput::onReadyRead()
{
    const QByteArray bytes = m_port.readAll();
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (!m_hostOpen && m_openTimer.isActive()) {
            // The first byte after host open is the box's version.
            m_openTimer.stop();
            m_version = value;
            m_hostOpen = true;
            emit working();
            if (m_wpm > 0)
                setSpeed(m_wpm, m_weight);
            writeText();
            continue;
        }
        if ((value & kStatusMask) == kStatusTag)
            onStatus(value);
        // Speed-pot bytes (10xxxxxx) and echoed characters: not used.
    }
}

void WinKeyerOutput::onStatus(unsigned char status)
{
    m_xoff = status & kStatusXoff;
    if (status & kStatusBreakIn) {
        // The box drops its buffer for the paddle; so do we.
        m_text.clear();
        m_keying = false;
        emit interrupted();
        return;
    }
    if (status & kStatusBusy) {
        m_sawBusy = true;
    } else if (m_keying && m_sawBusy && m_text.isEmpty()) {
        m_keying = false;
        emit ended();
    }
    writeText();
}
