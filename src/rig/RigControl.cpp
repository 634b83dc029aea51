#include "RigControl.h"

#include "RigServer.h"
#include "model/Bands.h"
#include "model/LogModel.h"
#include "model/RigState.h"
#include "platform/UserDialogs.h"

#include <utility>

RigControl::RigControl(Parts parts, QObject *parent) : QObject(parent), m_parts(std::move(parts))
{
    RigServer &server = m_parts.server;
    connect(&server, &RigServer::reached, this, &RigControl::onReached);
    connect(&server, &RigServer::unreachable, this, &RigControl::onUnreachable);
    connect(&server, &RigServer::rejected, this, &RigControl::onRejected);
    connect(&server, &RigServer::connected, this, &RigControl::onConnected);
    connect(&server, &RigServer::rigTypeChanged, this, &RigControl::RigTypeChanged);
    connect(&server, &RigServer::statusChanged, this, &RigControl::RigStatusChanged);
    connect(&server, &RigServer::paramsChanged, this, &RigControl::RigParamsChanged);
}

void RigControl::ActivateCat(Tick tick)
{
    m_panel.catTicked = true;
    m_reached = false;
    m_tuneOnConnection = tick == Tick::ByOperator;
    // A new connection each time the box is ticked, as the operator may
    // have started or changed rigctld in between.
    m_parts.server.close();
    m_parts.server.open();
    publish();
}

void RigControl::DeactivateCat()
{
    m_panel.catTicked = false;
    m_panel.setupCatEnabled = false;
    m_panel.panelVisible = false;
    m_display.text = kCatInactive;
    m_reached = false;
    // Nobody follows the rig any more: no need to keep asking it.
    m_parts.server.close();
    publish();
}

void RigControl::onReached()
{
    if (!m_panel.catTicked)
        return;
    m_reached = true;
    m_panel.setupCatEnabled = true;
    m_panel.panelVisible = true;
    publish();
}

void RigControl::onUnreachable()
{
    // Nothing listens yet: quiet, the box stays ticked and the server keeps
    // trying. Once reached, a lost connection shows in the status instead.
    if (!m_panel.catTicked || m_reached)
        return;
    m_panel.setupCatEnabled = false;
    m_panel.panelVisible = false;
    publish();
}

void RigControl::onRejected()
{
    if (!m_panel.catTicked)
        return;
    m_parts.dialogs.error(kNotRigServerMessage);
    DeactivateCat();
}

void RigControl::onConnected()
{
    if (!m_panel.catTicked)
        return;
    m_reached = true;
    // The log's band is read before the rig's first frequency lands in the
    // row: ticking the box brings the rig to the log, not the log to
    // wherever the rig happens to be.
    const int logBand = bandOfCurrentRow();
    RigTypeChanged();
    RigStatusChanged();
    RigParamsChanged();
    if (!m_tuneOnConnection)
        return;
    m_tuneOnConnection = false;
    if (m_panel.statusText != kOnLineStatusText)
        return;
    Bands &bands = m_parts.bands;
    if (logBand != 0) {
        bands.CurrentBand = logBand;
        setBandOfCurrentRow(bands.BandTable[logBand].Name);
    }
    TuneRigToFrequency(bands.BandTable[bands.CurrentBand].Frequency);
}

void RigControl::RigTypeChanged()
{
    if (!following())
        return;
    m_panel.rigType = m_parts.server.rigType();
    publish();
}

void RigControl::RigStatusChanged()
{
    if (!following())
        return;
    m_panel.statusText = m_parts.server.statusText();
    publish();
}

void RigControl::RigParamsChanged()
{
    if (!following())
        return;
    RigServer &server = m_parts.server;
    Bands &bands = m_parts.bands;
    RigState &state = m_parts.state;
    if (server.status() != RigStatus::OnLine) {
        // A rig that stops answering has not left its band: the QSOs logged
        // meanwhile keep the last band it had, so the report can score them.
        state.RigFrequency = 0;
        m_display.text = kCatInactive;
        publish();
        return;
    }
    const int32_t frequency = server.receiveFrequency();
    state.RigFrequency = frequency;
    const int band = BandOfFrequency(frequency);
    if (band == 0) {
        bands.CurrentBand = 0;
        m_display.text = kForbiddenBand;
        setBandOfCurrentRow(QStringLiteral("X"));
        publish();
        return;
    }
    bands.CurrentBand = band;
    m_display.text = QString::number(frequency / 1000) + QStringLiteral(" KHz");
    setBandOfCurrentRow(bands.BandTable[band].Name);
    bands.BandTable[band].Frequency = frequency;

    const BandLimit &limit = m_limits[band];
    if (limit.allows(frequency)) {
        m_display.colour = FrequencyColour::Lime;
        m_display.limitsVisible = false;
    } else {
        m_display.colour = FrequencyColour::Red;
        m_display.limitsText = QStringLiteral("(F limite basse = %1 KHz  ,  F limite haute = %2 KHz)")
                                   .arg(limit.low / 1000)
                                   .arg(limit.high / 1000);
        m_display.limitsVisible = true;
    }
    publish();
}

bool RigControl::isOnLine() const
{
    return m_panel.catTicked && m_panel.statusText == kOnLineStatusText;
}

void RigControl::TuneRigToFrequency(int32_t frequencyHz)
{
    if (m_panel.catTicked && m_parts.server.isConnected())
        m_parts.server.setSimplexMode(frequencyHz);
}

int RigControl::bandOfCurrentRow() const
{
    const int row = m_parts.currentRow();
    if (row < 1 || row > m_parts.log.lastRow())
        return 0;
    return BandIndexOfName(m_parts.log.cells(ColBand, row));
}

void RigControl::setBandOfCurrentRow(const QString &name)
{
    LogModel &log = m_parts.log;
    const int row = m_parts.currentRow();
    if (row >= 1 && row <= log.lastRow())
        log.setCell(ColBand, row, name);
}

void RigControl::publish()
{
    m_parts.state.onLine = isOnLine();
    // Signals go last and only for real changes, so a window that redraws
    // on them is never asked twice for the same thing.
    if (m_display != m_shownDisplay) {
        m_shownDisplay = m_display;
        emit frequencyDisplayChanged(m_display);
    }
    if (m_panel != m_shownPanel) {
        m_shownPanel = m_panel;
        emit catPanelChanged(m_panel);
    }
}
