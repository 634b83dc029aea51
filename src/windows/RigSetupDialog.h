#pragma once

#include "rig/RigSettings.h"

#include <QDialog>

class QLineEdit;
class QSpinBox;

// "Setup CAT": where rigctld listens, and optionally the rig model and serial
// device with which the program runs rigctld itself.
class RigSetupDialog : public QDialog {
    Q_OBJECT
public:
    RigSetupDialog(const RigSettings &settings, QWidget *parent = nullptr);
    RigSettings settings() const;

private:
    RigSettings m_settings;
    QLineEdit *m_host;
    QSpinBox *m_port;
    QSpinBox *m_model;
    QLineEdit *m_device;
    QSpinBox *m_speed;
};
