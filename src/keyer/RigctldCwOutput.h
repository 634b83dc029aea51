#pragma once

#include "CwOutput.h"

class RigctldClient;

// The transceiver keys itself, told over the rig control's rigctld
// connection: Hamlib's send_morse for the text, stop_morse for Escape, the
// KEYSPD level for the speed. Hamlib has no weight for the rig's keyer; the
// rig keeps its own. rigctld does not say when the rig has finished, so the
// keyer counts the time the text takes.
class RigctldCwOutput : public CwOutput {
    Q_OBJECT
public:
    explicit RigctldCwOutput(RigctldClient &client, QObject *parent = nullptr);

    void open() override;
    void close() override;
    void send(const QString &text) override;
    void abort() override;
    void setSpeed(int wpm, int weight) override;
    bool reportsEnd() const override { return false; }

private:
    void sendSpeedIfChanged();
    // Turns rigctld's answer to `what` into working() or failed().
    void answered(int code, const QString &what);
    QString linkDown() const;

    RigctldClient &m_client;
    int m_wpm = 0;
    int m_wpmSent = 0;
};

inline const QString kRigOutputName = QStringLiteral("Transceiver (rigctld)");
