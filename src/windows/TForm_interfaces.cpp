/*
 * Builds and runs the settings dialog for rig control and the built-in Morse keyer. The
 * constructor lays out both halves, then fills them from the rig's panel state and the message
 * memories it holds by reference, so both must outlive the dialog. The widgets themselves hold the
 * settings, apart from the port name: setters write to them, getters read them back, and signals
 * tell the rest of the program about changes. Edits take effect as they are made, and closing asks
 * for a save. Some setters emit by hand, because the widget signal they would rely on fires only
 * on user action.
 */
#include "TForm_interfaces.h"

#include "keyer/CwMacros.h"
#include "keyer/MessageMemories.h"
#include "rig/RigControl.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QSlider>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Limits of the speed slider in words per minute. Typed speeds and those given to setSpeed pass
// through the slider, so its range is what holds them.
constexpr int kMinSpeed = 5;
constexpr int kMaxSpeed = 50;

const QString kPortUnused = QStringLiteral("Port CW (Inutilisé)");

// What is wired where, for each output.
QString wiringNote(CwOutputKind kind)
{
    // There is no default branch: the serial lines, and a value matching no case, leave the switch
    // and get the text at the end.
    switch (kind) {
    case CwOutputKind::Rigctld:
        return QStringLiteral("Le transceiver manipule lui-même, commandé par le CAT (rigctld) : cochez « Utiliser le "
                              "Cat system »   Voir Aide / Interfaces");
    case CwOutputKind::Cwdaemon:
        return QStringLiteral("cwdaemon manipule le transceiver ; adresse hôte:port de cwdaemon ci-dessous   Voir Aide "
                              "/ Interfaces");
    case CwOutputKind::WinKeyer:
        return QStringLiteral("Keyer WinKeyer sur le port choisi par « Setup Keyer » ; sa sortie KEY vers le "
                              "transceiver   Voir Aide / Interfaces");
    case CwOutputKind::SerialLines:
        break;
    }
    return QStringLiteral("COM   Broche(s) utilisée(s):  DTR (4)  RTS (7)  MASSE (5)   Voir Aide / Interfaces");
}
// Name of the key that sends a memory, counted from 1 as the memories are: 1 to 7 give F1 to F7, 8
// INSERT, 9 PLUS, and what remains, the tenth, SPACE. The leading blanks only indent the table
// column; showUnknownMacros trims them.
QString memoryKeyLabel(int row)
{
    if (row <= 7)
        return QStringLiteral("       F") + QString::number(row);
    if (row == 8)
        return QStringLiteral("   INSERT");
    if (row == 9)
        return QStringLiteral("   \"+\" PLUS");
    return QStringLiteral("  SPACE");
}

}

// The two halves must be built before showCatPanel and showMemories run, since those write
// straight into widgets that buildCatHalf and buildKeyerHalf create.
TForm_interfaces::TForm_interfaces(RigControl &rig, MessageMemories &memories, QWidget *parent)
    : QDialog(parent), m_rig(rig), m_memories(memories)
{
    setObjectName(QStringLiteral("Form_interfaces"));
    setWindowTitle(QStringLiteral("Interfaces"));
    auto *layout = new QVBoxLayout(this);
    // Left empty here; showEvent writes the port list into it at each opening.
    m_ports = new QLabel;
    m_ports->setObjectName(QStringLiteral("Label_enum_ports"));
    layout->addWidget(m_ports);
    auto *halves = new QHBoxLayout;
    halves->addWidget(buildCatHalf(), 1);
    halves->addWidget(buildKeyerHalf(), 2);
    layout->addLayout(halves);
    auto *buttons = new QHBoxLayout;
    // In the row of buttons, where it takes no height from the memories.
    auto *help = new QPushButton(QStringLiteral("Aide"));
    help->setObjectName(QStringLiteral("SpeedButton1"));
    help->setToolTip(QStringLiteral("Aide des interfaces : câblage du keyer, CAT, macros"));
    connect(help, &QPushButton::clicked, this, &TForm_interfaces::helpRequested);
    buttons->addWidget(help);
    buttons->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("BitBtn_OK"));
    // Both buttons end in done(), which asks for the save. "Annuler" therefore closes the window
    // without taking back what was changed in it.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *cancel = new QPushButton(QStringLiteral("Annuler"));
    cancel->setObjectName(QStringLiteral("BitBtn_Annuler"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    // The signal reports later changes only, so the present state is also shown once by hand.
    connect(&m_rig, &RigControl::catPanelChanged, this, &TForm_interfaces::showCatPanel);
    showCatPanel(m_rig.catPanel());
    showMemories();
}

QWidget *TForm_interfaces::buildCatHalf()
{
    auto *half = new QWidget;
    auto *column = new QVBoxLayout(half);
    m_cat = new QCheckBox(QStringLiteral("Utiliser le Cat system"));
    m_cat->setObjectName(QStringLiteral("CheckBox_cat"));
    m_cat->setStyleSheet(QStringLiteral("color: blue;"));
    // clicked comes from the operator alone, not from setChecked, so showing the rig's state in
    // the box cannot start or stop the CAT again.
    connect(m_cat, &QCheckBox::clicked, this, [this](bool ticked) {
        ticked ? m_rig.ActivateCat() : m_rig.DeactivateCat();
    });
    m_setupCat = new QPushButton(QStringLiteral("Setup CAT"));
    m_setupCat->setObjectName(QStringLiteral("Button_setup_cat"));
    connect(m_setupCat, &QPushButton::clicked, this, &TForm_interfaces::setupCatRequested);
    m_catPanel = new QWidget;
    m_catPanel->setObjectName(QStringLiteral("Panel4"));
    m_catPanel->setAttribute(Qt::WA_StyledBackground);
    // The #Panel4 selector keeps the green on the panel itself, while the QLabel rule reaches the
    // two labels inside it.
    m_catPanel->setStyleSheet(QStringLiteral("#Panel4 { background: rgb(0, 160, 0); } QLabel { color: white; }"));
    auto *panelRows = new QVBoxLayout(m_catPanel);
    m_rigType = new QLabel;
    m_rigType->setObjectName(QStringLiteral("Label_TX"));
    m_rigStatus = new QLabel;
    m_rigStatus->setObjectName(QStringLiteral("Label_status"));
    panelRows->addWidget(m_rigType);
    panelRows->addWidget(m_rigStatus);
    column->addWidget(m_cat);
    column->addWidget(m_setupCat);
    column->addWidget(m_catPanel);
    column->addStretch(1);
    return half;
}

QWidget *TForm_interfaces::buildKeyerHalf()
{
    auto *half = new QWidget;
    auto *grid = new QGridLayout(half);
    m_keyer = new QCheckBox(QStringLiteral("Utiliser le Keyer interne"));
    m_keyer->setObjectName(QStringLiteral("CheckBox_Keyer_interne"));
    m_keyer->setStyleSheet(QStringLiteral("color: blue;"));
    // Unticked, the port is released but its name kept: ticking the box
    // again opens it without choosing it anew.
    connect(m_keyer, &QCheckBox::clicked, this, [this](bool used) {
        enableKeyerControls(used);
        emit keyerUsedChanged(used);
    });

    m_portLabel = new QLabel(kPortUnused);
    m_portLabel->setObjectName(QStringLiteral("Label_CW"));
    m_output = new QComboBox;
    m_output->setObjectName(QStringLiteral("ComboBox_sortie_cw"));
    // Each entry carries its kind as item data. output() and setOutput() go by that data, so the
    // order of the choices can change without breaking them.
    for (const CwOutputChoice &choice : kCwOutputChoices)
        m_output->addItem(QString::fromUtf16(choice.label), int(choice.kind));
    // Connected only after the list is filled: the first addItem already moves the index from -1
    // to 0, and showOutput would then use labels and fields not yet created.
    connect(m_output, &QComboBox::currentIndexChanged, this, [this] {
        showOutput();
        emit outputChanged(output());
    });
    m_cwdaemonLabel = new QLabel(QStringLiteral("cwdaemon (hôte:port)"));
    m_cwdaemon = new QLineEdit(QStringLiteral("127.0.0.1:6789"));
    m_cwdaemon->setObjectName(QStringLiteral("Edit_cwdaemon"));
    // editingFinished comes on Enter or when the field loses focus, so a half-typed address is not
    // announced at each keystroke.
    connect(m_cwdaemon, &QLineEdit::editingFinished, this,
            [this] { emit cwdaemonAddressChanged(m_cwdaemon->text().trimmed()); });

    auto *setupKeyer = new QPushButton(QStringLiteral("Setup Keyer"));
    m_setupKeyer = setupKeyer;
    setupKeyer->setObjectName(QStringLiteral("Button_Setup_CW"));
    connect(setupKeyer, &QPushButton::clicked, this, [this] {
        // With no port on the computer the list is an empty string, which split would turn into
        // one empty entry; SkipEmptyParts leaves an empty list instead.
        QStringList ports = ListSerialPorts().split(u',', Qt::SkipEmptyParts);
        // A port chosen earlier but now unplugged is put first, so the operator can keep it. The
        // comparison uses the short name because the system list has no "/dev/": "/dev/ttyUSB0"
        // counts as present when "ttyUSB0" is listed.
        if (!m_portName.isEmpty() && !ports.contains(shortPortName(m_portName)))
            ports.prepend(m_portName);
        bool chosen = false;
        // The current port is preselected. If its short name is not found, indexOf gives -1 and
        // qMax makes it 0, the place where an absent port was just put. The true argument makes
        // the list editable, so a name not listed can be typed.
        const QString port = QInputDialog::getItem(this, QStringLiteral("Setup Keyer"),
                                                    QStringLiteral("Port série du manipulateur :"), ports,
                                                    int(qMax<qsizetype>(0, ports.indexOf(shortPortName(m_portName)))), true, &chosen);
        if (chosen)
            setPortName(port.trimmed());
    });

    m_speed = new QSlider(Qt::Horizontal);
    m_speed->setObjectName(QStringLiteral("TrackBar_vitesse"));
    m_speed->setRange(kMinSpeed, kMaxSpeed);
    m_speedText = new QLineEdit;
    m_speedText->setObjectName(QStringLiteral("Edit_vitesse"));
    m_speedText->setMaximumWidth(50);
    // The text is rewritten only when it differs, which leaves the cursor alone while a valid
    // speed is being typed. setText does not emit textEdited, so the slider and the field cannot
    // call each other in a loop.
    connect(m_speed, &QSlider::valueChanged, this, [this](int wpm) {
        if (m_speedText->text() != QString::number(wpm))
            m_speedText->setText(QString::number(wpm));
        emit speedChanged(wpm);
    });
    // An empty field or letters fail the conversion, and the slider then keeps its last value.
    connect(m_speedText, &QLineEdit::textEdited, this, [this](const QString &text) {
        bool isNumber = false;
        const int wpm = text.toInt(&isNumber);
        if (isNumber)
            m_speed->setValue(wpm); // held within 5 to 50, written back by the slider
    });

    m_weight = new QSlider(Qt::Horizontal);
    m_weight->setObjectName(QStringLiteral("TrackBar_poids"));
    m_weight->setRange(1, 10);
    m_weightText = new QLineEdit;
    m_weightText->setObjectName(QStringLiteral("Edit_poids"));
    // Read-only because showWeight writes a formatted text here, a ratio or a percentage, that is
    // not meant to be parsed back.
    m_weightText->setReadOnly(true);
    m_weightText->setMaximumWidth(50);
    connect(m_weight, &QSlider::valueChanged, this, [this](int weight) {
        showWeight();
        emit weightChanged(weight);
    });
    m_paris = new QCheckBox(QStringLiteral("Timing standard (PARIS)"));
    m_paris->setObjectName(QStringLiteral("CheckBox_PARIS"));
    m_paris->setToolTip(QStringLiteral("Point, trait de 3 points, espaces de 1, 3 et 7 points : la vitesse est celle "
                                       "du mot PARIS ; le poids règle alors le rapport trait/point"));
    // toggled, unlike clicked, also fires on setChecked, so setParisTiming needs no emit of its
    // own. The weight text is redone because its meaning depends on this box.
    connect(m_paris, &QCheckBox::toggled, this, [this](bool paris) {
        showWeight();
        emit parisTimingChanged(paris);
    });

    auto *test = new QPushButton(QStringLiteral("Test CW"));
    test->setObjectName(QStringLiteral("Button_test"));
    connect(test, &QPushButton::clicked, this, &TForm_interfaces::testCwRequested);
    auto *macros = new QPushButton(QStringLiteral("Macros"));
    macros->setObjectName(QStringLiteral("Button_Aide_macros"));
    macros->setStyleSheet(QStringLiteral("color: red;"));
    connect(macros, &QPushButton::clicked, this, &TForm_interfaces::macroHelpRequested);
    auto *wiring = new QLabel(wiringNote(CwOutputKind::SerialLines));
    wiring->setObjectName(QStringLiteral("Panel_keyer"));
    wiring->setWordWrap(true);
    m_wiring = wiring;

    // No signal of these three sidetone controls is connected here; their values are read on
    // demand through sidetone().
    m_sidetone = new QCheckBox(QStringLiteral("Tonalité d'écoute"));
    m_sidetone->setObjectName(QStringLiteral("CheckBox_tonalite"));
    m_sidetoneHz = new QSpinBox;
    m_sidetoneHz->setObjectName(QStringLiteral("SpinEdit_tonalite"));
    m_sidetoneHz->setRange(300, 1500);
    m_sidetoneHz->setSuffix(QStringLiteral(" Hz"));
    m_sidetoneVolume = new QSlider(Qt::Horizontal);
    m_sidetoneVolume->setObjectName(QStringLiteral("TrackBar_volume"));
    m_sidetoneVolume->setRange(0, 100);

    m_grid = new QTableWidget(MessageMemories::kCount, 2);
    m_grid->setObjectName(QStringLiteral("StringGrid_memoires"));
    m_grid->verticalHeader()->hide();
    m_grid->setHorizontalHeaderLabels({QString(), QStringLiteral("                   Messages")});
    m_grid->horizontalHeader()->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    m_grid->setColumnWidth(0, 100);
    m_grid->setColumnWidth(1, 300);
    m_grid->verticalHeader()->setDefaultSectionSize(16);
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Every memory in sight: the rows as tall as the font makes them (16
    // pixels asked for may become more). Should a style still make them
    // taller, a scroll bar reaches the last one.
    m_grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The width covers the columns of 100 and 300 pixels with 4 to spare. The height adds the
    // header, one default row height per memory, the frame at top and bottom, and 8 pixels of
    // margin.
    m_grid->setMinimumSize(404, m_grid->horizontalHeader()->sizeHint().height()
                                    + MessageMemories::kCount * m_grid->verticalHeader()->defaultSectionSize()
                                    + 2 * m_grid->frameWidth() + 8);
    for (int n = 1; n <= MessageMemories::kCount; ++n) {
        auto *key = new QTableWidgetItem(memoryKeyLabel(n));
        // Enabled only: the key names can be neither selected nor edited.
        key->setFlags(Qt::ItemIsEnabled);
        key->setForeground(Qt::red);
        QFont bold = key->font();
        bold.setBold(true);
        key->setFont(bold);
        m_grid->setItem(n - 1, 0, key);
    }
    // Stores an edited message at once. Column 0 holds the key names and is ignored. Rows count
    // from 0 and memories from 1, hence the + 1. The text must be stored before showUnknownMacros,
    // which reads the memories and not the table.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (item->column() != 1)
            return;
        m_memories.setText(item->row() + 1, item->text());
        showUnknownMacros();
    });
    m_macroWarning = new QLabel;
    m_macroWarning->setObjectName(QStringLiteral("Label_macros_inconnues"));
    m_macroWarning->setStyleSheet(QStringLiteral("color: red;"));
    m_macroWarning->setWordWrap(true);
    m_macroWarning->hide();

    // row moves on with the last widget of each line, so a new widget on the same line must come
    // before the one holding row++.
    int row = 0;
    grid->addWidget(m_keyer, row++, 0, 1, 3);
    grid->addWidget(new QLabel(QStringLiteral("Sortie CW")), row, 0);
    grid->addWidget(m_output, row++, 1, 1, 2);
    grid->addWidget(m_cwdaemonLabel, row, 0);
    grid->addWidget(m_cwdaemon, row++, 1, 1, 2);
    grid->addWidget(m_portLabel, row, 0);
    grid->addWidget(setupKeyer, row++, 1);
    grid->addWidget(new QLabel(QStringLiteral("Vitesse")), row, 0);
    grid->addWidget(m_speed, row, 1);
    grid->addWidget(m_speedText, row, 2);
    grid->addWidget(new QLabel(QStringLiteral("WPM")), row++, 3);
    grid->addWidget(new QLabel(QStringLiteral("Poids CW")), row, 0);
    grid->addWidget(m_weight, row, 1);
    grid->addWidget(m_weightText, row, 2);
    grid->addWidget(m_paris, row++, 3);
    grid->addWidget(test, row, 0);
    grid->addWidget(macros, row++, 1);
    grid->addWidget(m_sidetone, row, 0);
    grid->addWidget(m_sidetoneHz, row, 1);
    grid->addWidget(m_sidetoneVolume, row++, 2, 1, 2);
    grid->addWidget(wiring, row++, 0, 1, 4);
    grid->addWidget(new QLabel(QStringLiteral("Mémoires")), row++, 0);
    grid->addWidget(m_grid, row++, 0, 1, 4);
    grid->addWidget(m_macroWarning, row++, 0, 1, 4);
    // The controls greyed when the keyer is unticked. The keyer box stays out, or it could not be
    // ticked again; the memories and the sidetone controls are not in the list either and stay
    // usable.
    m_keyerControls = {m_portLabel, setupKeyer, m_speed, m_speedText, test, m_weight, m_weightText, m_paris, macros, wiring,
                       m_output, m_cwdaemon, m_cwdaemonLabel};
    // These two calls set the starting state, and need the list above and every output widget to
    // exist.
    enableKeyerControls(m_keyer->isChecked());
    showOutput();
    return half;
}

// Copies the rig's state into the left half, at construction and then at each catPanelChanged.
void TForm_interfaces::showCatPanel(const CatPanel &panel)
{
    const QSignalBlocker blocker(m_cat);
    m_cat->setChecked(panel.catTicked);
    // Always reachable: when nothing answers at the address set, the operator
    // must still be able to correct it.
    m_setupCat->setEnabled(true);
    m_catPanel->setVisible(panel.panelVisible);
    m_rigType->setText(panel.rigType);
    m_rigStatus->setText(panel.statusText);
}

// Compares with the rig's own state rather than the box, and does not touch the box: showCatPanel
// does that when the rig reports the change.
void TForm_interfaces::setCatTicked(bool ticked)
{
    if (ticked == m_rig.catPanel().catTicked)
        return;
    ticked ? m_rig.ActivateCat(RigControl::Tick::AtStart) : m_rig.DeactivateCat();
}

bool TForm_interfaces::catTicked() const
{
    return m_cat->isChecked();
}

// setChecked does not emit clicked, so the two steps of the click handler are repeated here.
// Nothing is emitted when the state is already the one asked for.
void TForm_interfaces::setKeyerUsed(bool used)
{
    if (m_keyer->isChecked() == used)
        return;
    m_keyer->setChecked(used);
    enableKeyerControls(used);
    emit keyerUsedChanged(used);
}

bool TForm_interfaces::keyerUsed() const
{
    return m_keyer->isChecked();
}

// The cases go by priority: an unticked keyer hides any port name, then a missing port asks for a
// choice, and only then does open matter. A chosen port that is not open reads "Port CW : ttyUSB0
// (non ouvert)".
void TForm_interfaces::showKeyerPort(bool open)
{
    if (!m_keyer->isChecked())
        m_portLabel->setText(kPortUnused);
    else if (m_portName.isEmpty())
        m_portLabel->setText(QStringLiteral("Port CW (à choisir)"));
    else
        m_portLabel->setText(QStringLiteral("Port CW : ") + m_portName
                             + (open ? QString() : QStringLiteral(" (non ouvert)")));
}

void TForm_interfaces::setPortName(const QString &port)
{
    if (port == m_portName)
        return;
    // Stored before the signal, so a receiver calling portName() gets the new name. The name is
    // kept as given, with or without "/dev/".
    m_portName = port;
    emit portChanged(port);
}

void TForm_interfaces::setOutput(CwOutputKind kind)
{
    // Choosing the entry already current emits nothing; another one runs showOutput and
    // outputChanged through the index signal. A kind not in the list gives -1, which clears the
    // selection.
    m_output->setCurrentIndex(m_output->findData(int(kind)));
}

CwOutputKind TForm_interfaces::output() const
{
    return CwOutputKind(m_output->currentData().toInt());
}

void TForm_interfaces::setCwdaemonAddress(const QString &address)
{
    if (m_cwdaemon->text() == address)
        return;
    // setText does not cause editingFinished, so the change is announced by hand.
    m_cwdaemon->setText(address);
    emit cwdaemonAddressChanged(address);
}

QString TForm_interfaces::cwdaemonAddress() const
{
    return m_cwdaemon->text().trimmed();
}

// Works on visibility alone, while enableKeyerControls works on the enabled state. The two are
// independent, so the choice of output and the keyer box can change in either order.
void TForm_interfaces::showOutput()
{
    const CwOutputKind kind = output();
    const bool cwdaemon = kind == CwOutputKind::Cwdaemon;
    m_cwdaemonLabel->setVisible(cwdaemon);
    m_cwdaemon->setVisible(cwdaemon);
    // The serial lines and the WinKeyer box are on a port of this PC.
    const bool port = kind == CwOutputKind::SerialLines || kind == CwOutputKind::WinKeyer;
    m_portLabel->setVisible(port);
    m_setupKeyer->setVisible(port);
    m_wiring->setText(wiringNote(kind));
}

void TForm_interfaces::setSpeed(int wpm)
{
    // The slider brings the value within 5 to 50, and speedChanged follows only if its position
    // really changes.
    m_speed->setValue(wpm);
}

int TForm_interfaces::speed() const
{
    return m_speed->value();
}

void TForm_interfaces::setWeight(int weight)
{
    // Held within 1 to 10 by the slider, with weightChanged only on a real change.
    m_weight->setValue(weight);
}

int TForm_interfaces::weight() const
{
    return m_weight->value();
}

void TForm_interfaces::setParisTiming(bool paris)
{
    m_paris->setChecked(paris);
}

bool TForm_interfaces::parisTiming() const
{
    return m_paris->isChecked();
}

void TForm_interfaces::showWeight()
{
    // With the standard timing the weight is the dash/dot ratio.
    const int weight = m_weight->value();
    // The ratio is 2.5 plus a tenth of the weight: weight 5 gives 2.5 + 0.5, shown as "1:3,0" with
    // the French decimal comma, and the range 1 to 10 runs from "1:2,6" to "1:3,5". Without the
    // standard timing, weight 5 reads "5 %".
    m_weightText->setText(m_paris->isChecked()
                              ? QStringLiteral("1:%1").arg(QLocale(QLocale::French).toString(2.5 + weight / 10.0, 'f', 1))
                              : QString::number(weight) + QStringLiteral(" %"));
}

void TForm_interfaces::showMemories()
{
    // Filling the cells would otherwise emit itemChanged for each one and write the texts back
    // into the memories while they are being read. The warning is refreshed once at the end
    // instead.
    const QSignalBlocker blocker(m_grid);
    for (int n = 1; n <= MessageMemories::kCount; ++n)
        m_grid->setItem(n - 1, 1, new QTableWidgetItem(m_memories.text(n)));
    showUnknownMacros();
}

void TForm_interfaces::showUnknownMacros()
{
    // Upper-cased as they are sent: "$mycall" is sent as $MYCALL.
    QStringList found;
    for (int n = 1; n <= MessageMemories::kCount; ++n) {
        const QStringList unknown = UnknownCwMacros(m_memories.memory(n));
        // One entry per memory concerned, its words separated by spaces: with A and B unknown in
        // memory 2 and C in memory 10, the label ends in "F2 : A B ; SPACE : C".
        if (!unknown.isEmpty())
            found << memoryKeyLabel(n).trimmed() + QStringLiteral(" : ") + unknown.join(u' ');
    }
    m_macroWarning->setText(QStringLiteral("Macros inconnues, non transmises (voir « Macros ») — ")
                            + found.join(QStringLiteral(" ; ")));
    m_macroWarning->setVisible(!found.isEmpty());
}

void TForm_interfaces::setSidetone(const Sidetone &sidetone)
{
    // The spin box and the slider hold the values within 300 to 1500 Hz and 0 to 100, so
    // sidetone() may return something other than what was given: 200 Hz comes back as 300.
    m_sidetone->setChecked(sidetone.used);
    m_sidetoneHz->setValue(sidetone.hz);
    m_sidetoneVolume->setValue(sidetone.volume);
}

TForm_interfaces::Sidetone TForm_interfaces::sidetone() const
{
    return {m_sidetone->isChecked(), m_sidetoneHz->value(), m_sidetoneVolume->value()};
}

void TForm_interfaces::enableKeyerControls(bool enabled)
{
    for (QWidget *control : m_keyerControls)
        control->setEnabled(enabled);
}

// Asks the system anew at each call, so a port plugged in meanwhile appears. Without any port the
// result is an empty string.
QString TForm_interfaces::ListSerialPorts()
{
    QStringList names;
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
        names << port.portName();
    return names.join(u',');
}

QString TForm_interfaces::shortPortName(const QString &port)
{
    static const QString devices = QStringLiteral("/dev/");
    // Only a leading "/dev/" is removed; a name without it, such as "COM3", is returned unchanged.
    return port.startsWith(devices) ? port.mid(devices.size()) : port;
}

bool TForm_interfaces::IsPortPresent(const QString &port)
{
    const QString name = shortPortName(port);
    // An empty name is refused first, because every string contains the empty string and the
    // search would always succeed.
    return !name.isEmpty() && ListSerialPorts().contains(name);
}

void TForm_interfaces::showEvent(QShowEvent *event)
{
    // Done at each showing, since adapters may be plugged or unplugged while the window is closed.
    m_ports->setText(QStringLiteral("Ports disponibles sur ce PC :") + ListSerialPorts());
    QDialog::showEvent(event);
}

// accept and reject both come through here, as does the close box by way of reject, so one
// override covers them all. The save is requested whatever the result, and before the base class
// hides the dialog and announces its end.
void TForm_interfaces::done(int result)
{
    emit saveRequested();
    QDialog::done(result);
}
