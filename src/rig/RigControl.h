#pragma once

#include "BandLimits.h"
#include "RigLink.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>

class LogModel;
class RigServer;
class UserDialogs;
struct Bands;
struct RigState;

// Label_FTX's colours: lime with black text inside the band limits, red with
// white text outside; the label's own colours until a frequency was shown.
enum class FrequencyColour { Initial, Lime, Red };

// What the log window shows of the rig: Label_FTX and Label_flimites.
struct FrequencyDisplay {
    QString text = QStringLiteral("----");
    FrequencyColour colour = FrequencyColour::Initial;
    QString limitsText = QStringLiteral("--");
    bool limitsVisible = true;

    bool operator==(const FrequencyDisplay &) const = default;
};

// What the interface window shows of the rig: the "Utiliser le Cat system"
// box, the "Setup CAT" button, Panel4 with Label_TX and Label_status.
struct CatPanel {
    bool catTicked = false;
    bool setupCatEnabled = false;
    bool panelVisible = false;
    QString rigType = QStringLiteral("--");
    QString statusText = QStringLiteral("--");

    bool operator==(const CatPanel &) const = default;
};

// Following the transceiver: each frequency the rig server reports goes into
// the frequency display, the band of the log's current row, the band table
// (the last frequency used on each band) and the rig state the working file
// reads; the band keys tune the rig back through TuneRigToFrequency.
//
// The windows only mirror frequencyDisplay() and catPanel(). When the
// CAT box must change by itself (the server was not accepted) catPanel says
// so; the window then sets the box without running its click handler, as
// DeactivateCat has already run.
class RigControl : public QObject, public RigLink {
    Q_OBJECT
public:
    struct Parts {
        RigServer &server;
        LogModel &log;
        Bands &bands;
        RigState &state;
        UserDialogs &dialogs;
        std::function<int()> currentRow; // the log grid's current row
    };

    static inline const QString kNotRigServerMessage = QStringLiteral(
        "Impossible de créer l'objet OMNIRIG; pour utiliser le CAT, voyez l'initialisation des Interfaces");
    static inline const QString kCatInactive = QStringLiteral("Cat inactif");
    static inline const QString kForbiddenBand = QStringLiteral("Bande interdite");

    explicit RigControl(Parts parts, QObject *parent = nullptr);

    // Read once when the log window is created.
    void setBandLimits(const BandLimits &limits) { m_limits = limits; }
    const BandLimits &bandLimits() const { return m_limits; }

    // Who ticked the CAT box. The operator's tick brings the rig to the
    // log's band; the box ticked from the settings at start only follows
    // the rig, wherever the operator left it.
    enum class Tick { ByOperator, AtStart };

    // The CAT box ticked and unticked. ActivateCat returns at once; the
    // connection, the displays and the first tuning follow as the server
    // answers.
    void ActivateCat(Tick tick = Tick::ByOperator);
    void DeactivateCat();

    // The server's events; each also runs once when a connection is made.
    void RigTypeChanged();
    void RigStatusChanged();
    void RigParamsChanged();

    // RigLink, for the band keys.
    bool isOnLine() const override;
    QString frequencyText() const override { return m_display.text; }
    void TuneRigToFrequency(int32_t frequencyHz) override;

    const FrequencyDisplay &frequencyDisplay() const { return m_display; }
    const CatPanel &catPanel() const { return m_panel; }

signals:
    void frequencyDisplayChanged(const FrequencyDisplay &display);
    void catPanelChanged(const CatPanel &panel);

private:
    void onReached();
    void onUnreachable();
    void onRejected();
    void onConnected();
    // Handlers act only while the box is ticked and the server was reached.
    bool following() const { return m_panel.catTicked && m_reached; }
    int bandOfCurrentRow() const; // 0 when the row has no band of the table
    void setBandOfCurrentRow(const QString &name);
    void publish();

    Parts m_parts;
    BandLimits m_limits{};
    FrequencyDisplay m_display;
    CatPanel m_panel;
    FrequencyDisplay m_shownDisplay;
    CatPanel m_shownPanel;
    bool m_reached = false;         // since the last ActivateCat
    bool m_tuneOnConnection = false; // the operator's tick: its first connection tunes the rig
};
