/*
 * Edits a copy of the rig connection settings in a form. The constructor fills the fields, and
 * settings() builds the result from them on request. Nothing is written back to the caller's
 * object, so the caller has to read settings() after the dialog is accepted.
 */
#include "RigSetupDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

RigSetupDialog::RigSetupDialog(const RigSettings &settings, QWidget *parent)
    : QDialog(parent), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Setup CAT"));
    auto *form = new QFormLayout(this);
    m_host = new QLineEdit(settings.host);
    m_port = new QSpinBox;
    // Ranges are set before values because a spin box clamps to its current range: with the
    // default maximum of 99, port 4532 would become 99.
    m_port->setRange(1, 65535);
    m_port->setValue(settings.port);
    m_model = new QSpinBox;
    m_model->setRange(0, 99999);
    m_model->setValue(settings.rigModel);
    // The special text replaces the number at the minimum, so a model of 0 reads as rigctld being
    // started separately.
    m_model->setSpecialValueText(QStringLiteral("rigctld lancé à part"));
    m_device = new QLineEdit(settings.serialDevice);
    m_device->setPlaceholderText(QStringLiteral("/dev/ttyUSB0"));
    m_speed = new QSpinBox;
    m_speed->setRange(0, 115200);
    m_speed->setValue(settings.serialSpeed);
    m_speed->setSpecialValueText(QStringLiteral("par défaut"));
    form->addRow(QStringLiteral("Serveur rigctld"), m_host);
    form->addRow(QStringLiteral("Port TCP"), m_port);
    form->addRow(new QLabel(QStringLiteral("Pour que le programme lance rigctld lui-même :")));
    form->addRow(QStringLiteral("Modèle (rigctl -l)"), m_model);
    form->addRow(QStringLiteral("Port série du TX"), m_device);
    form->addRow(QStringLiteral("Vitesse série"), m_speed);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Annuler"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

RigSettings RigSetupDialog::settings() const
{
    // Starting from the settings received keeps any member that has no field here.
    RigSettings chosen = m_settings;
    chosen.host = m_host->text().trimmed();
    chosen.port = m_port->value();
    chosen.rigModel = m_model->value();
    chosen.serialDevice = m_device->text().trimmed();
    chosen.serialSpeed = m_speed->value();
    return chosen;
}
