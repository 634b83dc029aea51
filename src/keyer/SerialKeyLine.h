#pragma once

#include "KeyLine.h"

#include <QSerialPort>

#include <mutex>

// Keys the transmitter on a serial port's DTR and RTS lines together, the
// interface documented to operators (DTR pin 4, RTS pin 7, ground pin 5).
// The port is opened and closed from the window's thread and keyed from the
// keyer's, hence the lock. 9600 baud 8N1, no flow control: we drive both
// lines ourselves.
//
// Opening a serial port raises DTR and RTS on most systems, which would key
// the transmitter until the first element ends: both lines are lowered right
// after the open, and before every close.
class SerialKeyLine : public KeyLine {
public:
    SerialKeyLine();
    ~SerialKeyLine() override;

    // Opens `portName` ("ttyUSB0", "/dev/ttyS0") with both lines low; false
    // with errorText() set, the port then left closed.
    bool open(const QString &portName);
    void close();
    bool isOpen() const;
    QString portName() const;

    bool setKeyDown(bool down) override;
    QString errorText() const override;

private:
    bool switchLines(bool down);
    QString failure(const QString &what) const;

    mutable std::mutex m_mutex;
    QSerialPort m_port;
    QString m_name;
    QString m_error;
};
