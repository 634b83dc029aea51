#pragma once

#include <QString>

// How the program reaches Hamlib's rigctld, and optionally how it starts one
// itself. Plain values: the settings file and the Setup CAT dialog fill them.
struct RigSettings {
    QString host = QStringLiteral("127.0.0.1");
    int port = 4532;

    // rigctld pushes nothing, so the frequency is asked for this often.
    int pollIntervalMs = 250;
    // After rigctld went away, a new connection is tried this often.
    int reconnectIntervalMs = 3000;
    // A healthy rigctld answers its description at once, without asking the
    // rig; what stays silent this long is not taken for rigctld.
    int identifyTimeoutMs = 3000;
    // A rig that does not answer makes rigctld wait for its own time-outs
    // and retries before it reports; beyond this we take rigctld for hung.
    int answerTimeoutMs = 8000;

    // With a rig model (rigctld's -m number, "rigctl -l" lists them) the
    // program runs rigctld itself on host:port; 0 leaves it to the operator.
    int rigModel = 0;
    QString serialDevice;    // -r, such as /dev/ttyUSB0; empty for none
    int serialSpeed = 0;     // -s in baud; 0 keeps the rig's default
    QString rigctldProgram = QStringLiteral("rigctld");

    bool startsRigctld() const { return rigModel > 0; }

    bool operator==(const RigSettings &) const = default;
};
