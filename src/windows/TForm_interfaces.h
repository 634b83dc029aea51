#pragma once

#include "keyer/CwOutputKind.h"

#include <QDialog>

class MessageMemories;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTableWidget;
class QWidget;
class RigControl;
struct CatPanel;

// "Interfaces": rig control on the left, the built-in keyer on the right
// (port, speed, weight, the ten message memories, a test). Its controls keep
// these settings for the whole run; every way of closing saves them.
class TForm_interfaces : public QDialog {
    Q_OBJECT
public:
    TForm_interfaces(RigControl &rig, MessageMemories &memories, QWidget *parent = nullptr);

    // The settings as read at start or changed elsewhere. CAT ticked here
    // follows the rig without tuning it.
    void setCatTicked(bool ticked);
    bool catTicked() const;
    void setKeyerUsed(bool used);
    bool keyerUsed() const;
    void setPortName(const QString &port);
    // "Sortie CW": the serial lines, the transceiver, cwdaemon or a WinKeyer.
    void setOutput(CwOutputKind kind);
    CwOutputKind output() const;
    // Where cwdaemon listens, "host:port".
    void setCwdaemonAddress(const QString &address);
    QString cwdaemonAddress() const;
    // Label_CW: unused, the port keying, or the port that could not open.
    void showKeyerPort(bool open);
    QString portName() const { return m_portName; }
    void setSpeed(int wpm);
    int speed() const;
    void setWeight(int weight);
    int weight() const;
    // "Timing standard (PARIS)" instead of the club's own timing.
    void setParisTiming(bool paris);
    bool parisTiming() const;
    void showMemories();
    // The tone heard while keying.
    struct Sidetone {
        bool used;
        int hz;
        int volume;
    };
    void setSidetone(const Sidetone &sidetone);
    Sidetone sidetone() const;

    // The serial ports of this computer, comma-separated.
    static QString ListSerialPorts();
    // "/dev/ttyUSB0" is the port "ttyUSB0" of the list.
    static QString shortPortName(const QString &port);
    // A plain substring test, as the port list has always been searched.
    static bool IsPortPresent(const QString &port);

signals:
    void speedChanged(int wpm);
    void weightChanged(int weight);
    void parisTimingChanged(bool paris);
    void keyerUsedChanged(bool used);
    void portChanged(const QString &port);
    void outputChanged(CwOutputKind kind);
    void cwdaemonAddressChanged(const QString &address);
    void testCwRequested();
    void macroHelpRequested();
    // The help page of this window, from its help button.
    void helpRequested();
    void setupCatRequested();
    // Every close saves the settings.
    void saveRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    QWidget *buildCatHalf();
    QWidget *buildKeyerHalf();
    void showCatPanel(const CatPanel &panel);
    void enableKeyerControls(bool enabled);
    void showWeight();
    // The controls and the wiring note of the chosen output.
    void showOutput();
    // Under the memories, the words that look like macros but are none.
    void showUnknownMacros();

    RigControl &m_rig;
    MessageMemories &m_memories;
    QString m_portName;
    QCheckBox *m_cat;
    QPushButton *m_setupCat;
    QWidget *m_catPanel;
    QLabel *m_rigType;
    QLabel *m_rigStatus;
    QCheckBox *m_keyer;
    QList<QWidget *> m_keyerControls;
    QSlider *m_speed;
    QLineEdit *m_speedText;
    QSlider *m_weight;
    QLineEdit *m_weightText;
    QCheckBox *m_paris;
    QTableWidget *m_grid;
    QLabel *m_macroWarning;
    QLabel *m_ports;
    QLabel *m_portLabel;
    QComboBox *m_output;
    QLabel *m_cwdaemonLabel;
    QLineEdit *m_cwdaemon;
    QPushButton *m_setupKeyer;
    QLabel *m_wiring;
    QCheckBox *m_sidetone;
    QSpinBox *m_sidetoneHz;
    QSlider *m_sidetoneVolume;
};
