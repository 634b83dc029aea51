#pragma once

#include "CwOutput.h"

#include <QByteArray>
#include <QSerialPort>
#include <QTimer>

// A keyer box speaking the WinKeyer host protocol on a serial port (USB or
// RS-232), 1200 baud, 8 data bits, 2 stop bits. The program opens the host
// mode, sets speed and weight, puts the text into the box's buffer and
// clears it on Escape; the box keys the transmitter and reports its state
// in status bytes: busy while it keys, break-in when the operator takes the
// paddle. Host mode is closed again when the output is let go.
class WinKeyerOutput : public CwOutput {
    Q_OBJECT
public:
    // The host commands we use, as the protocol numbers them.
    static constexpr char kAdmin = 0x00;
    static constexpr char kAdminHostOpen = 0x02;
    static constexpr char kAdminHostClose = 0x03;
    static constexpr char kSetSpeed = 0x02;
    static constexpr char kSetWeight = 0x03;
    static constexpr char kClearBuffer = 0x0A;
    static constexpr char kRequestStatus = 0x15;
    // A status byte is 110xxxxx.
    static constexpr unsigned char kStatusMask = 0xE0;
    static constexpr unsigned char kStatusTag = 0xC0;
    static constexpr unsigned char kStatusXoff = 0x01;
    static constexpr unsigned char kStatusBreakIn = 0x02;
    static constexpr unsigned char kStatusBusy = 0x04;

    explicit WinKeyerOutput(QObject *parent = nullptr);
    ~WinKeyerOutput() override;

    void setPortName(const QString &port);
    QString portName() const { return m_portName; }
    // The version byte the box gave when it opened; 0 until then.
    int version() const { return m_version; }

    void open() override;
    void close() override;
    void send(const QString &text) override;
    void abort() override;
    void setSpeed(int wpm, int weight) override;
    bool reportsEnd() const override { return true; }

    // The box's weighting, 10 to 90 with 50 plain, for our 1 to 10.
    static int boxWeight(int weight);

private:
    void onReadyRead();
    void onStatus(unsigned char status);
    void write(const QByteArray &bytes);
    void writeText();
    void fail(const QString &what);

    QSerialPort m_port;
    QString m_portName;
    QTimer m_openTimer;
    bool m_hostOpen = false;
    int m_version = 0;
    int m_wpm = 0;
    int m_weight = 5;
    QByteArray m_text;     // text held back while the box's buffer is nearly full
    bool m_xoff = false;
    bool m_keying = false; // text given whose end the box has not reported
    bool m_sawBusy = false;
};

inline const QString kWinKeyerOutputName = QStringLiteral("Keyer WinKeyer");
