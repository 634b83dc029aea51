/*
 * Shows the station form and keeps it in step with StationSetup, which holds the values and the
 * rules. User edits go to the setup object through signals, while Enter and loss of focus reach it
 * through eventFilter(). It answers with fieldsChanged, which makes showFields() copy its state
 * back into the widgets, and with focusRequested, which moves the cursor. That copying blocks
 * widget signals where they would report a value back as a new edit. The build methods create the
 * widgets and must all have run before showFields() is first called.
 */
#include "TForm_infos.h"

#include "files/WorkFileFormat.h"
#include "station/BackupPlaces.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QValidator>
#include <QVBoxLayout>

namespace {

// Splits a hint at its first bar: the left part becomes the tooltip, the right part the status
// text. "Saisie OK|Vous devez..." gives "Saisie OK" as tooltip. Without a bar both get the whole
// hint.
void setHint(QWidget *widget, const QString &hint)
{
    const qsizetype bar = hint.indexOf(u'|');
    widget->setToolTip(bar < 0 ? hint : hint.left(bar));
    widget->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

QLineEdit *lineEdit(const QString &name)
{
    auto *edit = new QLineEdit;
    edit->setObjectName(name);
    return edit;
}

// Calls and postal codes are typed in capitals whatever the keyboard says:
// the letters change before the field's text does.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        // The input is changed in place and the line edit takes the altered text over. Acceptable
        // is returned for everything, so no character is refused here.
        input = input.toUpper();
        return Acceptable;
    }
};

void forceUpperCase(QLineEdit *edit)
{
    // The field is the validator's parent and deletes it; setValidator alone does not take
    // ownership.
    edit->setValidator(new UpperCaseValidator(edit));
}

void showText(QLineEdit *edit, const QString &text)
{
    // Equal text is left alone because setText moves the cursor to the end, which would disturb
    // someone typing in the middle of the field.
    if (edit->text() != text) {
        // Blocked so that textChanged does not report the program's own text as a change.
        const QSignalBlocker blocker(edit);
        edit->setText(text);
    }
}

QLabel *blueLabel(const QString &name, const QString &text)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setStyleSheet(QStringLiteral("color: blue;"));
    return label;
}

}

TForm_infos::TForm_infos(StationSetup &setup, const QString &programVersion, QWidget *parent)
    : QWidget(parent), m_setup(setup)
{
    setObjectName(QStringLiteral("Form_infos"));
    setWindowTitle(QStringLiteral("Kalmorinde ZVK-HF  ") + programVersion);
    resize(750, 720);

    auto *layout = new QVBoxLayout(this);
    // The build methods also fill the member pointers, so each of them runs before the connections
    // and showFields() at the end.
    layout->addWidget(buildBanner(programVersion));
    auto *title = new QLabel(QStringLiteral("Caractéristiques de la station"));
    title->setObjectName(QStringLiteral("StaticText1"));
    title->setAlignment(Qt::AlignCenter);
    title->setStyleSheet(QStringLiteral("font-size: 14pt; font-weight: bold;"));
    layout->addWidget(title);
    layout->addWidget(buildFileGroup());
    auto *middle = new QHBoxLayout;
    middle->addWidget(buildOperatorGroup());
    middle->addWidget(buildPersonalGroup());
    layout->addLayout(middle);
    layout->addWidget(buildMailPanel());

    auto *buttons = new QHBoxLayout;
    auto *reset = new QPushButton(QStringLiteral("Un problème"));
    reset->setObjectName(QStringLiteral("BitBtn_init_interfaces"));
    connect(reset, &QPushButton::clicked, this, [this] {
        // The signal goes out only when the setup object returns true; otherwise the click has no
        // further effect here.
        if (m_setup.BitBtn_init_interfacesClick())
            emit resetRequested();
    });
    m_ok = new QPushButton(QStringLiteral("OK"));
    m_ok->setObjectName(QStringLiteral("BitBtn_OK"));
    setHint(m_ok, QStringLiteral("Saisie OK|Vous devez remplir tous les champs ou charger un fichier existant"));
    connect(m_ok, &QPushButton::clicked, this, [this] { m_setup.BitBtn_OKClick(); });
    auto *abort = new QPushButton(QStringLiteral("Abandon"));
    abort->setObjectName(QStringLiteral("BitBtn1"));
    connect(abort, &QPushButton::clicked, this, [this] {
        // m_canEnd can veto the request, in the same way as it can veto the close box.
        if (m_canEnd())
            emit abortRequested();
    });
    buttons->addWidget(reset);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(abort);
    layout->addLayout(buttons);

    // From here on the setup object drives the form: new values, cursor moves, and hiding once a
    // log is open.
    connect(&m_setup, &StationSetup::fieldsChanged, this, &TForm_infos::showFields);
    connect(&m_setup, &StationSetup::focusRequested, this, &TForm_infos::moveFocus);
    connect(&m_setup, &StationSetup::logOpened, this, &QWidget::hide);
    // The setup object may already hold values, and no signal has announced them to this form.
    showFields();
}

QWidget *TForm_infos::buildBanner(const QString &programVersion)
{
    auto *banner = new QWidget;
    banner->setObjectName(QStringLiteral("Panel2"));
    banner->setAttribute(Qt::WA_StyledBackground);
    // The rule names the panel by its object name. A bare background rule would also colour the
    // labels inside it.
    banner->setStyleSheet(QStringLiteral("#Panel2 { background: navy; }"));
    banner->setFixedHeight(64);
    auto *row = new QHBoxLayout(banner);
    auto *logo = new QLabel(QStringLiteral("ZVK"));
    logo->setObjectName(QStringLiteral("Logo_ZVK_1"));
    logo->setStyleSheet(QStringLiteral("color: yellow; font-size: 20pt; font-weight: bold;"));
    auto *name = new QLabel(QStringLiteral("Kalmorinde ZVK-HF"));
    name->setObjectName(QStringLiteral("Image1"));
    name->setStyleSheet(QStringLiteral("color: white; font-size: 16pt; font-weight: bold;"));
    auto *version = new QLabel(QStringLiteral("V ") + programVersion);
    version->setObjectName(QStringLiteral("Label_version"));
    version->setStyleSheet(QStringLiteral("color: rgb(120, 170, 255);"));
    row->addWidget(logo);
    // The stretch of 1 gives the name all the spare width and pushes the version to the right
    // edge.
    row->addWidget(name, 1);
    row->addWidget(version);
    return banner;
}

QGroupBox *TForm_infos::buildFileGroup()
{
    m_fileGroup = new QGroupBox;
    m_fileGroup->setObjectName(QStringLiteral("GroupBox1"));
    auto *grid = new QGridLayout(m_fileGroup);
    m_create = new QPushButton(QStringLiteral("Créer"));
    m_create->setObjectName(QStringLiteral("BitBtn_creer"));
    setHint(m_create, QStringLiteral("Créer un fichier|Créer un fichier de travail"));
    connect(m_create, &QPushButton::clicked, this, [this] { m_setup.BitBtn_creerClick(); });
    m_load = new QPushButton(QStringLiteral("Charger"));
    m_load->setObjectName(QStringLiteral("SpeedButton_fichier"));
    setHint(m_load, QStringLiteral("Charger un fichier de travail existant|Charger un fichier existant depuis le disque"));
    connect(m_load, &QPushButton::clicked, this, [this] { m_setup.SpeedButton_fichierClick(); });
    auto *help = new QPushButton(QStringLiteral("Infos"));
    help->setObjectName(QStringLiteral("SpeedButton_aide"));
    connect(help, &QPushButton::clicked, this, [this] { m_setup.SpeedButton_aideClick(); });
    // Starts empty; showFields() writes the file text into it.
    m_fileLabel = new QLabel;
    m_fileLabel->setObjectName(QStringLiteral("Label_nomfichier"));
    m_fileLabel->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    grid->addWidget(new QLabel(QStringLiteral("Créer un nouveau fichier de travail")), 0, 0);
    grid->addWidget(m_create, 0, 1);
    grid->addWidget(help, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Charger un fichier existant")), 1, 0);
    grid->addWidget(m_load, 1, 1);
    grid->addWidget(m_fileLabel, 1, 2);
    return m_fileGroup;
}

QGroupBox *TForm_infos::buildOperatorGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Infos opérateur"));
    group->setObjectName(QStringLiteral("GroupBox_op"));
    auto *grid = new QGridLayout(group);

    m_category = new QComboBox;
    m_category->setObjectName(QStringLiteral("ComboBox_categorie"));
    // Editable, so the category may be a free text that matches no entry of the list.
    m_category->setEditable(true);
    // Filled before the connection below: the first entry added to an empty combo box becomes
    // current, and that must not reach the setup object as a choice.
    m_category->addItems(kCategories);
    // This signal covers both picking and typing, so the text and the index are passed together.
    connect(m_category, &QComboBox::currentTextChanged, this,
            [this](const QString &text) { m_setup.ComboBox_categorieChange(text, m_category->currentIndex()); });

    m_call = lineEdit(QStringLiteral("call"));
    forceUpperCase(m_call);
    // The limit comes from the work file's format, so a longer call cannot be typed.
    m_call->setMaxLength(WorkFileFormat::kOperatorCallLength);
    setHint(m_call, QStringLiteral("Call de la station puis RETURN|Entrer l'indicatif de la station utilisée pour le concours, puis valider par RETURN"));
    // textEdited fires for the user's typing only, not for setText, so values shown by the program
    // do not come back as edits.
    connect(m_call, &QLineEdit::textEdited, this, [this](const QString &text) { m_setup.callChange(text); });
    // The line edit has no signal that tells Enter from leaving the field, and the setup object
    // treats them differently; eventFilter() tells them apart.
    m_call->installEventFilter(this);

    m_nrClub = lineEdit(QStringLiteral("nr_club"));
    setHint(m_nrClub, QStringLiteral("N°ZVK ou NM|Le numéro ZVK est déterminé automatiquement (ou Non Membre)"));
    connect(m_nrClub, &QLineEdit::textEdited, this, [this](const QString &text) { m_setup.nr_clubChange(text); });
    m_nrClubLabel = new QLabel(QStringLiteral("Nr ZVK"));

    m_operators = lineEdit(QStringLiteral("Edit_operateurs"));
    forceUpperCase(m_operators);
    m_operators->setMaxLength(WorkFileFormat::kOperatorsLength);
    // No bar in this hint, so tooltip and status text are the same.
    setHint(m_operators, QStringLiteral("Liste des indicatifs séparés pae 1 espace"));
    connect(m_operators, &QLineEdit::textEdited, this, [this](const QString &text) { m_setup.Edit_operateursChange(text); });
    m_operatorsLabel = new QLabel(QStringLiteral("Opérateurs"));

    m_dxcc = new QComboBox;
    m_dxcc->setObjectName(QStringLiteral("ComboBox_DXCC"));
    m_dxcc->setMaxVisibleItems(5);
    setHint(m_dxcc, QStringLiteral("DXCC|Si le DXCC n'est pas correct, utiliser la liste déroulante"));
    // activated is emitted for a choice by the user, even of the entry already current, and not
    // when showFields() sets the index.
    connect(m_dxcc, &QComboBox::activated, this, [this](int index) { m_setup.ComboBox_DXCCChange(index); });

    m_station = lineEdit(QStringLiteral("Edit_station"));
    forceUpperCase(m_station);
    m_station->setMaxLength(WorkFileFormat::kStationCallLength);
    connect(m_station, &QLineEdit::textEdited, this, [this](const QString &text) { m_setup.Edit_stationChange(text); });

    int row = 0;
    // Adds one label and field pair per call. The counter rises after the field is placed, so both
    // land on the same row and the order of the calls is the order on screen.
    const auto add = [grid, &row](QWidget *label, QWidget *field) {
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1);
    };
    add(new QLabel(QStringLiteral("Catégorie")), m_category);
    add(new QLabel(QStringLiteral("Call puis CR")), m_call);
    add(m_nrClubLabel, m_nrClub);
    add(m_operatorsLabel, m_operators);
    add(new QLabel(QStringLiteral("DXCC")), m_dxcc);
    add(new QLabel(QStringLiteral("Station (/P, /QRP, /M..)")), m_station);
    return group;
}

QGroupBox *TForm_infos::buildPersonalGroup()
{
    auto *group = new QGroupBox(QStringLiteral("Infos personnelles"));
    group->setObjectName(QStringLiteral("Groupbox_perso"));
    auto *grid = new QGridLayout(group);
    // One helper serves the four personal fields: the member pointer says which text of
    // StationFields an edit belongs to, so no handler is needed per field.
    const auto personal = [this](const QString &name, QString StationFields::*field) {
        QLineEdit *edit = lineEdit(name);
        // The member pointer is captured by value because the connection outlives this method.
        connect(edit, &QLineEdit::textEdited, this,
                [this, field](const QString &text) { m_setup.personalFieldEdited(field, text); });
        // These fields also report Enter and loss of focus through eventFilter().
        edit->installEventFilter(this);
        return edit;
    };
    m_nom = personal(QStringLiteral("nom"), &StationFields::nom);
    m_adresse = personal(QStringLiteral("Adresse1"), &StationFields::adresse);
    m_city = personal(QStringLiteral("CITY"), &StationFields::city);
    m_zip = personal(QStringLiteral("Zip_town"), &StationFields::zip);
    forceUpperCase(m_zip);
    m_zip->setMaxLength(WorkFileFormat::kOperatorZipLength);

    m_save = new QComboBox;
    m_save->setObjectName(QStringLiteral("ComboBox_save"));
    // A long mount point must not widen the window beyond its set size; the
    // list still shows it whole.
    m_save->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // With this size policy the width follows the 12 characters set here, not the longest entry.
    m_save->setMinimumContentsLength(12);
    setHint(m_save, QStringLiteral("Sauvegarde de secours|Choisir un média (sur lequel on peut écrire le fichier de secours)"));
    // Filled before the connection, so the automatic selection of entry 0 is not reported as the
    // user's choice.
    fillBackupDrives();
    connect(m_save, &QComboBox::currentIndexChanged, this, [this](int index) { m_setup.setBackupIndex(index); });

    m_updateLabel = blueLabel(QStringLiteral("Label_miseajour_bd"), QString());
    m_dateLabel = blueLabel(QStringLiteral("Label_date_BD"), QString());

    grid->addWidget(new QLabel(QStringLiteral("Nom")), 0, 0);
    grid->addWidget(m_nom, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Adresse")), 1, 0);
    grid->addWidget(m_adresse, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("Ville")), 2, 0);
    grid->addWidget(m_city, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("ZIP Code")), 3, 0);
    grid->addWidget(m_zip, 3, 1);
    // Both database labels span the two columns, as their texts have no field beside them.
    grid->addWidget(m_updateLabel, 4, 0, 1, 2);
    grid->addWidget(m_dateLabel, 5, 0, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Sauvegarde\nautomatique sur")), 6, 0);
    grid->addWidget(m_save, 6, 1);
    return group;
}

QWidget *TForm_infos::buildMailPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("Panel3"));
    panel->setAttribute(Qt::WA_StyledBackground);
    panel->setStyleSheet(QStringLiteral("#Panel3 { background: rgb(192, 192, 192); }"));
    auto *row = new QHBoxLayout(panel);
    m_email = lineEdit(QStringLiteral("Edit_email"));
    // Unlike the other fields this uses textChanged, which also fires for text set by the program;
    // showFields() therefore has to block it.
    connect(m_email, &QLineEdit::textChanged, this, [this](const QString &text) { m_setup.Edit_emailChange(text); });
    m_smtp = lineEdit(QStringLiteral("Edit_SMTP"));
    m_port = lineEdit(QStringLiteral("Edit_port"));
    m_port->setMaximumWidth(60);
    // Server and port are sent together whichever was edited, so the setup object receives a
    // complete pair each time.
    for (QLineEdit *edit : {m_smtp, m_port})
        connect(edit, &QLineEdit::textEdited, this, [this] { m_setup.smtpEdited(m_smtp->text(), m_port->text()); });
    row->addWidget(new QLabel(QStringLiteral("Votre Email")));
    row->addWidget(m_email, 2);
    row->addWidget(new QLabel(QStringLiteral("SMTP")));
    row->addWidget(m_smtp, 1);
    row->addWidget(new QLabel(QStringLiteral("Port")));
    row->addWidget(m_port);
    return panel;
}

void TForm_infos::fillBackupDrives()
{
    // The entry for no backup comes first and carries an empty folder, so backupFolder() returns
    // an empty text for it.
    m_save->addItem(QStringLiteral("Aucun"), QString());
    for (const BackupPlaces::Place &place : BackupPlaces::available())
        m_save->addItem(place.label, place.folder);
}

QString TForm_infos::backupFolder() const
{
    // With no current entry the data is invalid and also converts to an empty text.
    return m_save->currentData().toString();
}

void TForm_infos::showFields()
{
    // A reference, not a copy: the setup object must not change its fields while this method runs,
    // hence the blockers around the widgets that would report back.
    const StationFields &f = m_setup.fields();
    showText(m_call, f.call);
    showText(m_nrClub, f.nrClub);
    showText(m_station, f.station);
    showText(m_operators, f.operators);
    showText(m_nom, f.nom);
    showText(m_adresse, f.adresse);
    showText(m_city, f.city);
    showText(m_zip, f.zip);
    showText(m_smtp, f.smtp);
    showText(m_port, f.port);
    // Compared first for the cursor's sake, as in showText(), and blocked because this field
    // reports every change of text.
    if (m_email->text() != f.email) {
        const QSignalBlocker blocker(m_email);
        m_email->setText(f.email);
    }
    {
        // The index goes first and the text second: choosing an entry overwrites the edit text, so
        // the reverse order would lose a category typed freely.
        const QSignalBlocker blocker(m_category);
        if (m_category->currentIndex() != f.categoryIndex)
            m_category->setCurrentIndex(f.categoryIndex);
        if (m_category->currentText() != f.category)
            m_category->setEditText(f.category);
    }
    {
        const QSignalBlocker blocker(m_dxcc);
        // Refilled when the number of entries differs, which spares rebuilding the list on each
        // change of another field.
        if (m_dxcc->count() != f.dxccItems.size()) {
            m_dxcc->clear();
            m_dxcc->addItems(f.dxccItems);
        }
        // Set after the refill, because clear() drops the current entry and adding items selects
        // the first.
        m_dxcc->setCurrentIndex(f.dxccIndex);
    }
    m_operatorsLabel->setVisible(f.operatorsVisible);
    m_operators->setVisible(f.operatorsVisible);
    // The label is dimmed with its field, so both show whether the member number can be entered.
    m_nrClub->setEnabled(f.memberNumberEnabled);
    m_nrClubLabel->setEnabled(f.memberNumberEnabled);
    m_dxcc->setEnabled(f.dxccEnabled);
    m_ok->setEnabled(f.okEnabled);
    m_fileLabel->setText(f.fileLabel);
    m_updateLabel->setText(f.updateLabel);
    m_updateLabel->setVisible(f.updateLabelVisible);
    m_dateLabel->setText(f.dateLabel);
}

void TForm_infos::moveFocus(StationSetup::Focus focus)
{
    // The setup object names a step of the entry, not a widget; this switch alone knows which
    // control stands for it.
    switch (focus) {
    case StationSetup::Focus::FirstControl:
        m_create->setFocus();
        break;
    case StationSetup::Focus::AfterCall:
        m_nrClub->setFocus();
        break;
    // The operators field is hidden for some states of the form, and a hidden field cannot
    // usefully take the cursor, so the DXCC list is next instead. The cast gives both branches one
    // pointer type.
    case StationSetup::Focus::AfterMemberNumber:
        (m_operators->isVisible() ? static_cast<QWidget *>(m_operators) : m_dxcc)->setFocus();
        break;
    case StationSetup::Focus::Adresse:
        m_adresse->setFocus();
        break;
    case StationSetup::Focus::Zip:
        m_zip->setFocus();
        break;
    case StationSetup::Focus::BackupList:
        m_save->setFocus();
        break;
    }
}

bool TForm_infos::eventFilter(QObject *watched, QEvent *event)
{
    // Return and the keypad's Enter are different key codes in Qt and are treated alike. The cast
    // is valid only after the type test, which the && evaluates first.
    const bool enter = event->type() == QEvent::KeyPress
                       && (static_cast<QKeyEvent *>(event)->key() == Qt::Key_Return
                           || static_cast<QKeyEvent *>(event)->key() == Qt::Key_Enter);
    const bool leaving = event->type() == QEvent::FocusOut;
    // Other events pass on untouched, so ordinary typing is not affected by the filter.
    if (!enter && !leaving)
        return QWidget::eventFilter(watched, event);

    if (watched == m_call) {
        if (enter) {
            m_setup.callEnter();
            // Returning true consumes the key. The focus has not been moved here; the setup object
            // can ask for that through focusRequested.
            return true; // Enter stops at the call field
        }
        // Reached only when the call field loses the focus, including when callEnter() caused the
        // move.
        m_setup.callExit();
    } else if (watched == m_nom) {
        // Enter moves the cursor to the address below, and the resulting loss of focus brings this
        // branch round again, so nomDone() can run twice for one key press.
        m_setup.nomDone();
        if (enter)
            moveFocus(StationSetup::Focus::Adresse);
    } else if (watched == m_adresse) {
        // The flag tells the setup object whether Enter ended the entry or the user simply left
        // the field.
        m_setup.Adresse1Done(enter);
    } else if (watched == m_city) {
        m_setup.CITYDone(enter);
    } else if (watched == m_zip) {
        // Enter and leaving count the same for the postal code, so no flag is passed.
        m_setup.Zip_townDone();
    }
    // Apart from Enter in the call field, the event still reaches its widget. A line edit needs
    // its FocusOut to finish its own work, such as hiding the cursor.
    return QWidget::eventFilter(watched, event);
}

void TForm_infos::showAndActivate()
{
    // show() alone may leave an open window behind others; raise() and activateWindow() bring it
    // forward and ask for the keyboard.
    show();
    raise();
    activateWindow();
    // Asked once the window is on screen, not while it is being shown.
    QTimer::singleShot(0, this, [this] { m_setup.FormActivate(); });
}

void TForm_infos::closeEvent(QCloseEvent *event)
{
    // The close box ends the program; an open log is written first, as the
    // log window's own close does.
    if (!m_canEnd()) {
        // A refused end leaves the window open and emits nothing.
        event->ignore();
        return;
    }
    event->accept();
    emit resetRequested();
}
