/*
 * Builds the log window around the entry grid and joins it to a shared LogEngine. Buttons and menu
 * entries call the engine's parts or emit a request signal, and the engine's own signals come back
 * through connectLogic() to refresh the title, labels and grid. Menu and tool bar commands run
 * through command(), which returns the keyboard to the grid, or opener(), which does not. The
 * constructor has to build the panels before connectLogic() and showMode(), which use the widgets
 * made there. startLogging() starts the one second timer behind the clock line and the rate;
 * closing writes the log before that timer is stopped.
 */
#include "TForm_main.h"

#include "KnownCallsPanel.h"
#include "LogGrid.h"
#include "LogTableModel.h"
#include "TForm_statistiques.h"
#include "entry/LogEngine.h"
#include "platform/Clock.h"
#include "platform/DeferredBoxes.h"
#include "platform/QtUserDialogs.h"
#include "rig/RigControl.h"
#include "stats/QsoRate.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// SpeedButton3Click() returns to this pair. Each SpeedButton5Click() adds 1 to the font size and 2
// to the row height, so three presses from here give 11 and 22.
constexpr int kDefaultFontSize = 8;
constexpr int kDefaultRowHeight = 16;

// A hint is written "short|long": the short part is the tooltip, the long
// part goes to the yellow status bar.
void setHint(QWidget *widget, const QString &hint)
{
    // Only the first bar divides the hint. Without one, as in "Aide", indexOf() gives -1 and the
    // whole text serves both as tooltip and as status text.
    const qsizetype bar = hint.indexOf(u'|');
    widget->setToolTip(bar < 0 ? hint : hint.left(bar));
    widget->setStatusTip(bar < 0 ? hint : hint.mid(bar + 1));
}

// A command that opens a window of its own (statistics, e-mail): the boxes
// it raises wait until it has returned, and the keys go to that window.
template <typename Handler>
auto opener(Handler handler)
{
    // The handler is copied into the returned function, which outlives this call. The guard needs
    // a name: an unnamed DeferredBoxes would end before handler() starts.
    return [handler] {
        const DeferredBoxes deferBoxes;
        handler();
    };
}

QWidget *panel(const QString &name, const QString &style, int height)
{
    auto *widget = new QWidget;
    widget->setObjectName(name);
    widget->setAttribute(Qt::WA_StyledBackground);
    // The #name selector keeps the style on this widget, so the labels and buttons placed in it
    // are not matched. Both values go in with one arg() call, so a percent sign in the style is
    // not taken for a place marker.
    widget->setStyleSheet(QStringLiteral("#%1 { %2 }").arg(name, style));
    widget->setFixedHeight(height);
    return widget;
}

QLabel *label(const QString &name, const QString &text, const QString &style = {})
{
    auto *widget = new QLabel(text);
    widget->setObjectName(name);
    if (!style.isEmpty())
        widget->setStyleSheet(style);
    return widget;
}

}

// Wraps a handler for buttons and menu entries in a std::function, so that handlers of different
// types can be connected alike. The sequence matters: take the keys off the menu bar, run the
// handler through opener(), then queue the return to the grid.
template <typename Handler>
std::function<void()> TForm_main::command(Handler handler)
{
    // The keys go back to the grid's cell once the command and its boxes
    // are done, after a menu opened from the keyboard has closed: neither
    // the menu bar nor a tool button keeps them. A command that hid the
    // window (back to the station) leaves them where they went.
    return [this, handler] {
        // Chosen from the keyboard, the menu bar still has the keys, and a
        // box would hand them back to it when it closes.
        if (menuBar()->hasFocus())
            giveKeysToGrid();
        opener(handler)();
        // A delay of zero runs this once control is back in the event loop. With the window as
        // context object, nothing runs if it has been destroyed meanwhile.
        QTimer::singleShot(0, this, [this] {
            if (isVisible())
                giveKeysToGrid();
        });
    };
}

// The engine is kept by reference and used by the handlers for the life of the window, so it has
// to outlive it. dialogs may be null, and then nothing is attached.
TForm_main::TForm_main(LogEngine &engine, QtUserDialogs *dialogs, QWidget *parent)
    : QMainWindow(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("Form_main"));
    resize(1123, 553);
    QFont windowFont(QStringLiteral("Tahoma"), 10);
    windowFont.setBold(true);
    setFont(windowFont);
    setStyleSheet(QStringLiteral("QMainWindow { background: aqua; }"));

    m_grid = new LogGrid(engine.session, engine.entryKeys, engine.functionKeys);
    setHint(m_grid, QStringLiteral("Grille de saisie|Saisir la donnée PUIS PRESSER LA BARRE d'ESPACE. En fin de Saisie: RETURN"));
    m_grid->setCellFont(m_fontSize, m_rowHeight);

    auto *central = new QWidget;
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildToolBar());
    layout->addWidget(buildHeaderLine());
    layout->addWidget(buildBandPanel());
    layout->addWidget(m_grid, 1);
    layout->addWidget(new KnownCallsPanel(engine.callCheck, engine.session, *m_grid));
    layout->addWidget(buildKeyerPanel());
    layout->addWidget(buildInfoPanel());
    setCentralWidget(central);
    statusBar()->setStyleSheet(QStringLiteral("QStatusBar { background: yellow; color: black; }"));
    // Stays in sight, beside the hints, as long as the log is not saved.
    m_saveNotice = label(QStringLiteral("Label_sauvegarde"), QString(),
                         QStringLiteral("color: white; background: red; font-weight: bold;"));
    m_saveNotice->hide();
    statusBar()->addPermanentWidget(m_saveNotice, 1);
    buildMenu();

    // The backup copy comes ten minutes after this window was made, then
    // every ten minutes, whatever the station window does meanwhile.
    m_engine.entryModes.restartBackupPeriod();
    // Only set up here; startLogging() or pauseClock(false) starts it.
    m_timer1 = new QTimer(this);
    m_timer1->setInterval(1000);
    connect(m_timer1, &QTimer::timeout, this, &TForm_main::Timer1Timer);

    // The three labels handed over are made by buildInfoPanel() and buildKeyerPanel(), so this
    // cannot move above those calls.
    if (dialogs)
        dialogs->attachLogWindow(this, m_statictext1, m_dxCont, m_panel1);
    connectLogic();
    // The signals joined in connectLogic() tell only of later changes, so the present title and
    // mode are put in by hand.
    setWindowTitle(engine.book.title());
    showMode(engine.session.RealTimeMode());
}

QWidget *TForm_main::buildToolBar()
{
    // setStyleSheet() replaces the whole sheet, so the background rule written by panel() is read
    // back and added to below.
    QWidget *bar = panel(QStringLiteral("Panel4"), QStringLiteral("background: rgb(192, 192, 192);"), 40);
    // The tool bar fits the window's default width of 950 pixels.
    bar->setStyleSheet(bar->styleSheet()
                       + QStringLiteral(" QToolButton, QLabel, QSpinBox { font-size: 8pt; }"
                                        " QToolButton:disabled { color: gray; }"));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    // The lambdas below capture commands by reference. That refers to the engine's object and not
    // to this local name, so it stays valid after the function returns.
    LogCommands &commands = m_engine.commands;
    // Makes one tool button and returns it, so that the two mode buttons can be kept for
    // showMode(). keysBack is false for the commands that open a window of their own, where a
    // queued giveKeysToGrid() would take the focus away from it.
    const auto button = [this, row](const QString &name, const QString &caption, const QString &hint, auto handler,
                                    bool keysBack = true) {
        auto *tool = new QToolButton;
        tool->setObjectName(name);
        tool->setText(caption);
        tool->setAutoRaise(true);
        setHint(tool, hint);
        // command() and opener() return different types; the explicit std::function gives both
        // branches of the choice the same one.
        QObject::connect(tool, &QToolButton::clicked, tool,
                         keysBack ? command(handler) : std::function<void()>(opener(handler)));
        row->addWidget(tool);
        // A tool button asks for two spaces around its caption; where the
        // bar is short of room, its captions keep only a few pixels.
        tool->ensurePolished();
        // Measured after ensurePolished(), when the bar's 8pt style applies to the font: a caption
        // 40 pixels wide gets a minimum of 48.
        tool->setMinimumWidth(tool->fontMetrics().horizontalAdvance(caption) + 8);
        return tool;
    };
    button(QStringLiteral("SpeedButton_retour"), QStringLiteral("Station"),
           QStringLiteral("Retour Station|Retour pour modification des caractéristiques de la station"),
           [this] { RetourClick(); });
    button(QStringLiteral("SpeedButton_open"), QStringLiteral("Ouvrir"),
           QStringLiteral("Ouvrir|Charger un Fichier depuis le disque ( attention aux caractéristiques de la station)"),
           [&commands] { commands.Ouvrir1Click(); });
    button(QStringLiteral("SpeedButton_save"), QStringLiteral("Enregistrer"),
           QStringLiteral("Enregistrer|Sauvegarde le fichier sous le nom courant."),
           [&commands] { commands.Enregistrer1Click(); });
    m_direct = button(QStringLiteral("SpeedButton_direct"), QStringLiteral("Temps réel"),
                      QStringLiteral("Saisie en temps réel|Passage en Mode saisie en TEMPS REEL; c'est le mode normal de saisie d'un concours."),
                      [this] { m_engine.entryModes.Mode_directClick(); });
    m_differe = button(QStringLiteral("SpeedButton_differe"), QStringLiteral("Temps différé"),
                       QStringLiteral("Saisie en temps différé|Saisie en mode différé; Utiliser ce mode pour saisir un concours en dehors des heures prévues, ou pour modifier un ou des QSO."),
                       [this] { m_engine.entryModes.Mode_differeClick(); });
    // The grid's selection is read at the click, not when the button is made, and its bottom row
    // is the one passed on.
    button(QStringLiteral("SpeedButton_supprimer"), QStringLiteral("Supprimer"),
           QStringLiteral("Supprimer QSO|Effacement d'un QSO; la renumérotation est automatique."),
           [this] { m_engine.commands.SupprimerClick(m_grid->selectionBottom()); });
    button(QStringLiteral("SpeedButton_inserer"), QStringLiteral("Insérer"),
           QStringLiteral("Insérer QSO|Permet d'insérer un QSO, la renumérotation est automatique."),
           [&commands] { commands.InsererClick(); });
    row->addSpacing(8);
    row->addWidget(label(QStringLiteral("Label5"), QStringLiteral("CW(wpm)")));
    m_speed = new QSpinBox;
    m_speed->setObjectName(QStringLiteral("SpinEdit_vitesse"));
    m_speed->setRange(0, 999);
    // Set before valueChanged is connected, so this starting value is not announced as a new
    // speed.
    m_speed->setValue(30);
    // The speed is taken when typed whole (Return or leaving the box), not
    // digit by digit: a first digit alone is below the keyer's range and
    // would come back raised. Then the keys go back to the grid.
    m_speed->setKeyboardTracking(false);
    connect(m_speed, &QSpinBox::valueChanged, this, &TForm_main::speedChanged);
    // editingFinished also comes when the box loses the focus. hasFocus() is false then, and the
    // keys stay with the widget the operator went to.
    connect(m_speed, &QSpinBox::editingFinished, this, [this] {
        if (m_speed->hasFocus())
            giveKeysToGrid();
    });
    row->addWidget(m_speed);
    row->addSpacing(8);
    button(QStringLiteral("SpeedButton_calcul"), QStringLiteral("Calcul"),
           QStringLiteral("Calcul points/multis|Relance le calcul complet du score du concours"),
           [this] { m_engine.session.CalculClick(); });
    button(QStringLiteral("SpeedButton_ecrire_log"), QStringLiteral("Compte rendu"),
           QStringLiteral("Création du fichier compte rendu"),
           [this] { emit writeReportsRequested(false); });
    button(QStringLiteral("SpeedButton_infoCR"), QStringLiteral("CR"),
           QStringLiteral("Info Envoi CR|Si vous utilisez Internet pour l'envoi du CR, préférez l'envoi du fichier de travail *.ZVK ou le fichier ADIF."),
           [this] { emit sendReportRequested(); }, false);
    button(QStringLiteral("SpeedButton_statistiques"), QStringLiteral("Statistiques"),
           QStringLiteral("Statistiques|QSO, doublons, points et multis par bande; QSO par heure et score au fil du concours"),
           [this] { TForm_statistiques::present(m_engine.log, this); }, false);
    button(QStringLiteral("SpeedButton5"), QStringLiteral("A+"),
           QStringLiteral("Augmentation de la taille des caractèresl|incrémentation de la police de caractères de la grille de saisie"),
           [this] { SpeedButton5Click(); });
    button(QStringLiteral("SpeedButton3"), QStringLiteral("A"),
           QStringLiteral("RAZ de la taille de la police de caractèresl|La police de caractères est ramenée à sa valeur initiale"),
           [this] { SpeedButton3Click(); });
    button(QStringLiteral("SpeedButton_infos_chm"), QStringLiteral("Aide"), QStringLiteral("Aide"),
           [this] { Aide1Click(); });
    row->addStretch(1);
    // close() goes through closeEvent(). If the log was written, the window is hidden when the
    // queued step of command() runs and the focus is left alone; if the close was refused, the
    // grid gets the keys back.
    button(QStringLiteral("BitBtn1"), QStringLiteral("Quitter"), QStringLiteral("Bye"), [this] { close(); });
    return bar;
}

QWidget *TForm_main::buildHeaderLine()
{
    QWidget *line = panel(QStringLiteral("Panel2"), QStringLiteral("background: navy;"), 24);
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(8, 0, 8, 0);
    m_label2 = label(QStringLiteral("Label2"), QStringLiteral("Date Time QRG"), QStringLiteral("color: yellow;"));
    row->addWidget(m_label2);
    row->addStretch(1);
    m_labelRate = label(QStringLiteral("Label_cadence"), QString(), QStringLiteral("color: yellow;"));
    row->addWidget(m_labelRate);
    m_labelNetwork = label(QStringLiteral("Label_reseau"), QString(), QStringLiteral("color: aqua; padding-left: 12px;"));
    m_labelNetwork->hide();
    row->addWidget(m_labelNetwork);
    return line;
}

QWidget *TForm_main::buildBandPanel()
{
    QWidget *bandPanel = panel(QStringLiteral("Panel3"), QStringLiteral("background: aqua;"), 40);
    auto *row = new QHBoxLayout(bandPanel);
    row->setContentsMargins(8, 2, 8, 2);
    row->addWidget(label(QStringLiteral("Label_bande"), QStringLiteral("Bande")));
    // Only the sign of step counts: +1 calls QRG_UPClick() and -1 calls QRG_DWNClick(). The
    // session's row is asked for at the click, so it is the current one that is passed.
    const auto bandButton = [this, row](const QString &name, const QString &caption, const QString &hint, int step) {
        auto *tool = new QToolButton;
        tool->setObjectName(name);
        tool->setText(caption);
        setHint(tool, hint);
        connect(tool, &QToolButton::clicked, this, command([this, step] {
            BandButtons &buttons = m_engine.bandButtons;
            step > 0 ? buttons.QRG_UPClick(m_engine.session.row()) : buttons.QRG_DWNClick(m_engine.session.row());
        }));
        row->addWidget(tool);
    };
    bandButton(QStringLiteral("SpeedButton_QRG_DWN"), QStringLiteral("▼"),
               QStringLiteral("Descendre Bande|Descente des bandes ( 10m -> 15m -> 20m -> 40m -> 80m )"), -1);
    bandButton(QStringLiteral("SpeedButton_QRG_UP"), QStringLiteral("▲"),
               QStringLiteral("Monter Bande|Montée des bandes ( 80m -> 40m -> 20m -> 15m ->10m )"), +1);
    row->addSpacing(16);
    row->addWidget(label(QStringLiteral("Label_frequence"), QStringLiteral("Fréquence (KHz) =")));
    m_labelFtx = label(QStringLiteral("Label_FTX"), QStringLiteral("----"));
    row->addWidget(m_labelFtx);
    row->addSpacing(16);
    m_labelFlimites = label(QStringLiteral("Label_flimites"), QStringLiteral("--"), QStringLiteral("color: blue;"));
    row->addWidget(m_labelFlimites);
    row->addStretch(1);
    return bandPanel;
}

QWidget *TForm_main::buildKeyerPanel()
{
    QWidget *keyerPanel = panel(QStringLiteral("Panel1"), QStringLiteral("background: rgb(192, 192, 192);"), 41);
    auto *row = new QHBoxLayout(keyerPanel);
    row->setContentsMargins(8, 0, 8, 0);
    m_panel1 = label(QStringLiteral("Panel1_texte"), QStringLiteral("-"));
    m_panel1->setAlignment(Qt::AlignCenter);
    row->addWidget(m_panel1, 1);
    buildEnterSendsControls(row);
    return keyerPanel;
}

// "Entrée envoie les messages" sits here, under the grid, rather than in the
// interfaces window: the operator switches Run and S&P many times an hour
// and must see at a glance which mode he is in and what Return sends next,
// while the interfaces window is closed during the contest.
void TForm_main::buildEnterSendsControls(QHBoxLayout *row)
{
    EnterSendsMessages &enterSends = m_engine.enterSends;
    m_enterSends = new QCheckBox(kEnterSendsCaption);
    m_enterSends->setObjectName(QStringLiteral("CheckBox_entree_envoie"));
    setHint(m_enterSends, QStringLiteral("Entrée envoie les messages|Run : Entrée appelle (F1), envoie l'échange puis enregistre avec la mémoire 9. S&P : Entrée envoie votre indicatif, puis l'échange en enregistrant. Ctrl+Entrée enregistre sans rien envoyer, Alt+R passe de Run à S&P."));
    // The keys stay in the grid: the operator ticks with the mouse and
    // goes on typing.
    m_enterSends->setFocusPolicy(Qt::NoFocus);
    connect(m_enterSends, &QCheckBox::toggled, this, [&enterSends](bool ticked) { enterSends.setTicked(ticked); });
    row->addWidget(m_enterSends);

    m_enterMode = new QToolButton;
    m_enterMode->setObjectName(QStringLiteral("SpeedButton_run_sp"));
    m_enterMode->setFocusPolicy(Qt::NoFocus);
    m_enterMode->setMinimumWidth(48);
    setHint(m_enterMode, QStringLiteral("Run / S&P|Mode de la touche Entrée : Run (vous appelez) ou S&P (vous répondez). Alt+R dans la grille."));
    connect(m_enterMode, &QToolButton::clicked, this, [&enterSends] { enterSends.switchMode(); });
    row->addWidget(m_enterMode);

    row->addWidget(label(QStringLiteral("Label_indicatif_sp"), QStringLiteral("Indicatif S&P :")));
    m_ownCallMemory = new QComboBox;
    m_ownCallMemory->setObjectName(QStringLiteral("ComboBox_indicatif_sp"));
    m_ownCallMemory->setFocusPolicy(Qt::NoFocus);
    // Memories count from 1 and combo entries from 0: memory 3 sits at index 2. Both directions
    // allow for this, with +1 when a choice is stored and -1 in showEnterSends().
    for (int memory = 1; memory <= MessageMemories::kCount; ++memory)
        m_ownCallMemory->addItem(QStringLiteral("Mémoire %1").arg(memory));
    setHint(m_ownCallMemory, QStringLiteral("Indicatif S&P|La mémoire qu'Entrée envoie en S&P pour donner votre indicatif (vide : $MYCALL)."));
    // activated is emitted for the operator's choice only; the setCurrentIndex() in
    // showEnterSends() does not set it off and so stores nothing back.
    connect(m_ownCallMemory, &QComboBox::activated, this,
            command([this] { m_engine.enterSends.setOwnCallMemory(m_ownCallMemory->currentIndex() + 1); }));
    row->addWidget(m_ownCallMemory);

    m_nextMessage = label(QStringLiteral("Label_entree"), QString(),
                          QStringLiteral("color: black; background: yellow; padding: 0 4px;"));
    m_nextMessage->hide();
    row->addWidget(m_nextMessage);

    connect(&enterSends, &EnterSendsMessages::settingsChanged, this, &TForm_main::showEnterSends);
    connect(&enterSends, &EnterSendsMessages::nextMessageChanged, this, &TForm_main::showNextMessage);
    showEnterSends();
    showNextMessage(enterSends.nextMessage());
}

void TForm_main::showNextMessage(const QString &next)
{
    // An empty text hides the label, or its yellow padding would remain as a blank patch.
    m_nextMessage->setText(next);
    m_nextMessage->setVisible(!next.isEmpty());
}

void TForm_main::showEnterSends()
{
    const EnterSendsMessages &enterSends = m_engine.enterSends;
    // setChecked() emits toggled only when the state differs, so a change that began in the box
    // does not go round again.
    m_enterSends->setChecked(enterSends.ticked());
    // A button takes a single & as the mark of a shortcut letter. Doubled, as in S&&P, it is drawn
    // as one &. The replacement works on a local copy.
    QString caption = EnterSendsMessages::modeCaption(enterSends.mode());
    m_enterMode->setText(caption.replace(u'&', QStringLiteral("&&")));
    m_enterMode->setEnabled(enterSends.ticked());
    m_ownCallMemory->setCurrentIndex(enterSends.ownCallMemory() - 1);
    m_ownCallMemory->setEnabled(enterSends.ticked());
}

QWidget *TForm_main::buildInfoPanel()
{
    QWidget *info = panel(QStringLiteral("Panel_info"), QStringLiteral("background: rgb(192, 192, 192);"), 26);
    auto *row = new QHBoxLayout(info);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    m_statictext1 = label(QStringLiteral("Statictext1"), QString(), QStringLiteral("color: black; background: white;"));
    m_statictext1->setFrameShape(QFrame::Panel);
    m_statictext1->setFrameShadow(QFrame::Sunken);
    m_statictext1->setFixedWidth(256);
    m_dxCont = label(QStringLiteral("StaticText_DX_cont"), QStringLiteral("DXCC"),
                     QStringLiteral("color: white; background: rgb(64, 64, 64); padding: 0 4px;"));
    auto *antenna = label(QStringLiteral("StaticText_antenne"), QStringLiteral("--"));
    m_label3 = label(QStringLiteral("Label3"), QString());
    m_staticText2 = label(QStringLiteral("StaticText2"), QString(), QStringLiteral("color: red; background: white;"));
    m_staticText2->setFixedWidth(259);
    row->addWidget(m_statictext1);
    row->addWidget(m_dxCont, 1);
    row->addWidget(antenna);
    row->addWidget(m_label3);
    row->addWidget(m_staticText2);
    return info;
}

// Entries that repeat a tool button call the same function with the same choice of wrapper:
// command() where the keys belong back in the grid, opener() for sending and statistics. One
// differs in its argument: writeReportsRequested carries true from here and false from the tool
// bar.
void TForm_main::buildMenu()
{
    LogCommands &commands = m_engine.commands;
    QMenu *file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    file->addAction(QStringLiteral("Retour Accueil"), this, command([this] { RetourClick(); }));
    file->addAction(QStringLiteral("&Ouvrir..."), this, command([&commands] { commands.Ouvrir1Click(); }));
    file->addAction(QStringLiteral("&Enregistrer"), this, command([&commands] { commands.Enregistrer1Click(); }));
    file->addSeparator();
    file->addAction(QStringLiteral("&Quitter"), this, command([this] { close(); }));

    QMenu *mode = menuBar()->addMenu(QStringLiteral("Mode de saisie"));
    mode->addAction(QStringLiteral("Temps réel"), this, command([this] { m_engine.entryModes.Mode_directClick(); }));
    mode->addSeparator();
    mode->addAction(QStringLiteral("Temps différé"), this, command([this] { m_engine.entryModes.Mode_differeClick(); }));

    QMenu *edit = menuBar()->addMenu(QStringLiteral("Edition"));
    edit->addAction(QStringLiteral("Effacer QSO"), this,
                    command([this] { m_engine.commands.SupprimerClick(m_grid->selectionBottom()); }));
    edit->addAction(QStringLiteral("Insérer QSO"), this, command([&commands] { commands.InsererClick(); }));

    QMenu *interfaces = menuBar()->addMenu(QStringLiteral("Interfaces"));
    interfaces->addAction(QStringLiteral("Initialisations Interfaces"), this, command([this] { emit interfacesRequested(); }));
    interfaces->addAction(QStringLiteral("Appel automatique"), this, command([this] { emit autoCallRequested(); }));
    interfaces->addAction(QStringLiteral("Réseau"), this, command([this] { emit networkRequested(); }));

    QMenu *report = menuBar()->addMenu(QStringLiteral("Compte rendu"));
    report->addAction(QStringLiteral("Création des fichiers Cabrillo (compte rendu) et ADIF"), this,
                      command([this] { emit writeReportsRequested(true); }));
    report->addSeparator();
    report->addAction(QStringLiteral("Envoi du compte rendu"), this, opener([this] { emit sendReportRequested(); }));
    report->addSeparator();
    report->addAction(QStringLiteral("Statistiques"), this,
                      opener([this] { TForm_statistiques::present(m_engine.log, this); }));

    QMenu *help = menuBar()->addMenu(QStringLiteral("Aide"));
    help->addSeparator();
    help->addAction(QStringLiteral("Le logiciel"), this, command([this] { Aide1Click(); }));
    help->addSeparator();
}

// Called once, near the end of construction; a second call would connect everything twice. Each
// connection names a receiving widget, so it is dropped when that widget is destroyed.
void TForm_main::connectLogic()
{
    LogSession &session = m_engine.session;
    connect(&m_engine.book, &LogBook::titleChanged, this, &QWidget::setWindowTitle);
    connect(&session, &LogSession::scoreChanged, m_staticText2, &QLabel::setText);
    connect(&session, &LogSession::realTimeModeChanged, this, &TForm_main::showMode);
    connect(&m_engine.workFile, &WorkFile::saveNoticeChanged, m_saveNotice, [this](const QString &notice) {
        m_saveNotice->setText(notice);
        m_saveNotice->setVisible(!notice.isEmpty());
    });
    connect(&session, &LogSession::cursorChanged, m_grid, [this] {
        m_grid->followSession(m_grid->isEditing());
    });
    connect(&m_engine.network, &StationNetwork::stateChanged, m_labelNetwork, [this] {
        // The network label takes room in the header only while there is text to show.
        const QString text = m_engine.network.headerText();
        m_labelNetwork->setText(text);
        m_labelNetwork->setVisible(!text.isEmpty());
    });
    // Which computer of the station logged a QSO shows over its row.
    m_grid->logModel()->setRowHint([this](int row) {
        const QString station = m_engine.network.sharedLog().stationOf(row);
        return station.isEmpty() ? QString() : QStringLiteral("Poste : ") + station;
    });
}

// The label and the grid follow the mode, and only the button of the other mode stays enabled:
// with realTime true, m_direct is greyed and m_differe can be clicked.
void TForm_main::showMode(bool realTime)
{
    m_label3->setText(realTime ? kRealTimeLabel : kDeferredLabel);
    m_label3->setStyleSheet(realTime ? QStringLiteral("color: white; background: green;")
                                     : QStringLiteral("color: white; background: red;"));
    m_direct->setEnabled(!realTime);
    m_differe->setEnabled(realTime);
    m_grid->showEntryMode(realTime);
}

void TForm_main::startLogging()
{
    // The score is read here because scoreChanged tells only of later changes, and Timer1Timer()
    // is called directly so that the clock line does not wait a full second for the first tick.
    m_staticText2->setText(m_engine.session.scoreText());
    Timer1Timer();
    m_timer1->start();
    giveKeysToGrid();
}

void TForm_main::giveKeysToGrid()
{
    // Without a window manager nothing activates the window the operator
    // is about to type in.
    activateWindow();
    // The focus goes to the grid itself first, which keeps the keys there when followSession()
    // leaves no editor open; when there is one, the focus is passed on below.
    m_grid->setFocus();
    m_grid->followSession(true);
    // The operator goes on where he was: the editor reopened on a half-typed
    // call must not have it all selected, or the next key would replace it.
    if (QLineEdit *editor = m_grid->editor()) {
        editor->deselect();
        editor->end(false);
        editor->setFocus();
    }
}

void TForm_main::RetourClick()
{
    // The clock keeps running; nothing is saved here.
    hide();
    // Receivers find the window already hidden. The queued step of command() sees the same and
    // leaves the focus alone, unless a receiver has shown the window again.
    emit returnToStation();
}

TForm_main::GridLayout TForm_main::gridLayout() const
{
    // Starts from zeroes, then copies the live widths for as many columns as the array holds.
    // gridWidth is for the caller's use: applyGridLayout() does not read it.
    GridLayout layout{};
    for (int col = 0; col < int(layout.columnWidths.size()); ++col)
        layout.columnWidths[size_t(col)] = m_grid->columnWidth(col);
    layout.rowHeight = m_rowHeight;
    layout.fontSize = m_fontSize;
    layout.gridWidth = m_grid->width();
    return layout;
}

void TForm_main::applyGridLayout(const GridLayout &layout)
{
    for (int col = 0; col < int(layout.columnWidths.size()); ++col)
        m_grid->setColumnWidth(col, layout.columnWidths[size_t(col)]);
    // Kept in the members as well as given to the grid, so the next SpeedButton5Click() counts on
    // from here: a restored 10 and 20 become 11 and 22.
    m_rowHeight = layout.rowHeight;
    m_fontSize = layout.fontSize;
    m_grid->setCellFont(m_fontSize, m_rowHeight);
}

void TForm_main::pauseClock(bool paused)
{
    // Pausing stops the whole of Timer1Timer(), the call to entryModes included, and not only the
    // display. Starting again begins a full interval, so the first tick comes a second later.
    if (paused)
        m_timer1->stop();
    else
        m_timer1->start();
}

void TForm_main::showFrequency(const FrequencyDisplay &display)
{
    m_labelFtx->setText(display.text);
    // Each case sets the full style sheet, so nothing is left of the colour before; the empty one
    // for Initial falls back to what the label inherits. There is no default, so a colour added to
    // the enumeration would keep the last style until it gets a case here.
    switch (display.colour) {
    case FrequencyColour::Initial:
        m_labelFtx->setStyleSheet(QString());
        break;
    case FrequencyColour::Lime:
        m_labelFtx->setStyleSheet(QStringLiteral("background: lime; color: black;"));
        break;
    case FrequencyColour::Red:
        m_labelFtx->setStyleSheet(QStringLiteral("background: red; color: white;"));
        break;
    }
    m_labelFlimites->setText(display.limitsText);
    m_labelFlimites->setVisible(display.limitsVisible);
}

void TForm_main::setSpeed(int wpm)
{
    // A speed already held is not written again, as that would replace digits being typed. A new
    // one passes through setValue(), so speedChanged follows as for a typed one, and it is held to
    // the range of the box: 1200 becomes 999.
    if (m_speed->value() != wpm)
        m_speed->setValue(wpm);
}

void TForm_main::Timer1Timer()
{
    const DeferredBoxes deferBoxes;
    m_label2->setText(m_engine.entryModes.Timer1Timer());
    // The rate takes the session clock's UTC time in whole minutes since 1970, rounded down by the
    // integer division: 125 seconds give minute 2.
    m_labelRate->setText(QsoRate::of(m_engine.log, m_engine.session.parts().clock.utcNow().toSecsSinceEpoch() / 60).text());
}

void TForm_main::SpeedButton5Click()
{
    m_fontSize += 1;
    m_rowHeight += 2;
    m_grid->setCellFont(m_fontSize, m_rowHeight);
}

void TForm_main::SpeedButton3Click()
{
    m_fontSize = kDefaultFontSize;
    m_rowHeight = kDefaultRowHeight;
    m_grid->setCellFont(m_fontSize, m_rowHeight);
}

void TForm_main::Aide1Click()
{
    emit helpRequested();
}

// Returns true only when each needed write succeeded. The backup comes first, and if it fails the
// work file is not written; an empty backup folder skips that step. Only the file name is carried
// over: /logs/cup.zvk with the folder /copies is written to /copies/cup.zvk.
bool TForm_main::FormClose()
{
    WorkFile &workFile = m_engine.workFile;
    const QString backup = m_engine.entryModes.backupFolder();
    if (!backup.isEmpty()
        && !workFile.SaveWorkFile(QDir(backup).filePath(QFileInfo(m_engine.info.WorkFileName).fileName())))
        return false;
    return workFile.SaveWorkFile(m_engine.info.WorkFileName);
}

void TForm_main::closeEvent(QCloseEvent *event)
{
    // A log that could not be written keeps the window open.
    if (!FormClose()) {
        event->ignore();
        return;
    }
    m_timer1->stop();
    // Runs after the log has been written and before the event is accepted, so the window still
    // exists and is not yet hidden. It has to hold something callable by then.
    m_afterClose();
    event->accept();
}
