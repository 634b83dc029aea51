#pragma once

class LogModel;
class RigLink;
struct Bands;

// The band keys of the log window: one band up or down, on the QSO being
// corrected or on the entry row, and the rig tuned to the band's last
// frequency.
class BandButtons {
public:
    BandButtons(LogModel &log, Bands &bands, RigLink &rig) : m_log(log), m_bands(bands), m_rig(rig) {}

    void QRG_UPClick(int currentRow) { moveBand(currentRow, +1); }
    void QRG_DWNClick(int currentRow) { moveBand(currentRow, -1); }

private:
    void moveBand(int currentRow, int step);

    LogModel &m_log;
    Bands &m_bands;
    RigLink &m_rig;
};
