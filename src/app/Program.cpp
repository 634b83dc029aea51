/*
 * Builds the parts of the program and ties them together: the engine, the windows, the rig link,
 * the keyer, the reports and the network. start() creates them in an order set by what each one
 * needs, and LoadConfiguration() then hands the stored settings to the windows. From there on
 * signals carry the operator's changes to the keyer, the rig and the network. SaveConfiguration()
 * gathers the state back from the windows into m_settings, the copy they share, and writes it.
 */
#include "Program.h"

#include "ProgramStart.h"
#include "keyer/CwMacros.h"
#include "keyer/CwdaemonOutput.h"
#include "keyer/RigctldCwOutput.h"
#include "keyer/WinKeyerOutput.h"
#include "keyer/KeyerClock.h"
#include "keyer/KeyerTiming.h"
#include "keyer/MorseKeyer.h"
#include "keyer/SerialKeyLine.h"
#include "platform/KeychainPasswordStore.h"
#include "platform/ProgramVersion.h"
#include "platform/QtUserDialogs.h"
#include "platform/ToneGenerator.h"
#include "platform/UserDialogs.h"
#include "refdata/ReferenceData.h"
#include "refdata/ShippedFiles.h"
#include "reports/ReportCommands.h"
#include "reports/ReportSending.h"
#include "reports/SmtpAccount.h"
#include "rig/BandLimits.h"
#include "rig/RigControl.h"
#include "rig/RigctldClient.h"
#include "rig/RigctldProcess.h"
#include "rules/CountryResolver.h"
#include "station/RigServerCheck.h"
#include "windows/DownloadProgressDialog.h"
#include "windows/RigSetupDialog.h"
#include "windows/TForm_Choix_Puissance.h"
#include "windows/TForm_automatique.h"
#include "windows/TForm_infos.h"
#include "windows/TForm_interfaces.h"
#include "windows/TForm_mail.h"
#include "windows/TForm_main.h"
#include "windows/TForm_reseau.h"

#include <QApplication>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QRegularExpression>
#include <QSysInfo>
#include <QWidget>

namespace {

// The secret store keeps the server's password under this and the server.
const QString kNetworkLogin = QStringLiteral("reseau ");

QRect rectOf(const WindowBounds &bounds)
{
    return {bounds.left, bounds.top, bounds.width, bounds.height};
}

WindowBounds boundsOf(const QWidget &window)
{
    // WindowBounds lists width, top, left, height, while QRect takes left, top, width, height. The
    // values here are positional, so swapping two of them would still compile.
    const QRect rect = window.geometry();
    return {rect.width(), rect.top(), rect.left(), rect.height()};
}

// Made afresh for each use, so that it works with the addresses in the settings passed in at that
// moment. The waiter shows its progress over the given window.
ReferenceData referenceData(const ProgramFolders &folders, Downloader &downloader, const Settings &settings,
                            QWidget *window, const QString &what)
{
    return ReferenceData(folders, downloader, {settings.memberListUrl, settings.countryFileUrl},
                         DownloadProgressDialog::waiter(window, what), [] { QApplication::beep(); });
}

}

// The platform is moved into m_platform first, and the other members take their parts from there,
// not from the emptied parameter. This relies on m_platform being declared before them, and
// m_engine before m_setup. Without a browser of its own, the platform gets the desktop's.
Program::Program(const ProgramFolders &folders, Platform platform)
    : m_platform(std::move(platform)),
      m_engine(folders, m_platform.dialogs, m_platform.clock, longProgramVersion()),
      m_setup(m_engine),
      m_configuration(folders.ConfigDir),
      m_help(QDir(m_platform.shippedDir).filePath(QStringLiteral("help")), m_platform.dialogs,
             m_platform.browser ? m_platform.browser : HelpPages::Browser(&QDesktopServices::openUrl))
{
}

// Defined here, where the types of the windows and devices held by unique_ptr are complete, as
// their deletion requires.
Program::~Program() = default;

// Returns false when the program must not go on: the UTC offset is missing or unusable, the
// country table could not be made, or the installer of the rig server has been started.
bool Program::start()
{
    UserDialogs &dialogs = m_platform.dialogs;
    ShippedFiles(m_platform.shippedDir).installMissing(m_engine.folders);

    // The station window first: it checks the time zone before anything runs.
    m_stationWindow = std::make_unique<TForm_infos>(m_setup, ReadProgramVersion());
    if (m_platform.windowDialogs)
        m_platform.windowDialogs->setDialogParent(m_stationWindow.get());
    const auto offset = ReadUtcOffset();
    if (!offset || !isUsableUtcOffset(*offset)) {
        dialogs.message(kTimeZoneUnreadable);
        return false;
    }
    m_engine.station.UtcOffsetHours = *offset;

    // Then the log window, which needs the country table.
    m_engine.book.ResetLogGrid();
    if (!prepareCountryTable())
        return false;
    m_logWindow = std::make_unique<TForm_main>(m_engine, m_platform.windowDialogs);
    // The folder is asked from the station window at each call, so a choice made later counts as
    // well.
    m_engine.entryModes.setBackupFolder([this] { return m_stationWindow->backupFolder(); });

    // The order matters. The interfaces window is built on the rig control, and
    // LoadConfiguration() uses the rig client and process, the keyer, the interfaces window and
    // the automatic call window, which createKeyer() makes.
    createRigControl();
    createKeyer();
    createInterfacesWindow();
    m_powerWindow = std::make_unique<TForm_Choix_Puissance>(dialogs);
    LoadConfiguration();
    m_stationWindow->setCaption(longProgramVersion());
    // After LoadConfiguration(), because the login and the committee's address are taken from
    // m_settings while these windows are made.
    createReportWindows();
    createNetworkWindow();
    for (QWidget *window : std::initializer_list<QWidget *>{m_stationWindow.get(), m_logWindow.get(),
                                                            m_interfacesWindow.get(), m_powerWindow.get(),
                                                            m_autoCallWindow.get(), m_mailWindow.get()})
        m_onScreen.watch(window);

    // Runs when the update is asked for, so it uses the list address then in m_settings. Without a
    // downloader it returns false and nothing is fetched.
    m_setup.setMemberListUpdater([this] {
        return m_platform.downloader
               && referenceData(m_engine.folders, *m_platform.downloader, m_settings, m_stationWindow.get(),
                                QStringLiteral("Mise à jour de la liste des membres ZVK…"))
                      .UpdateMemberDatabase();
    });
    connect(&m_setup, &StationSetup::logOpened, this, &Program::openLog);
    connect(m_logWindow.get(), &TForm_main::returnToStation, this, &Program::showStationWindow);
    connect(m_logWindow.get(), &TForm_main::helpRequested, this, [this] { m_help.open(kProgramHelpPage); });
    // The settings are saved before finished() is sent, while the windows they are read from still
    // exist.
    m_logWindow->setAfterClose([this] {
        SaveConfiguration();
        emit finished();
    });
    m_logWindow->installEventFilter(this);
    connect(m_stationWindow.get(), &TForm_infos::abortRequested, this, [this] {
        m_keyer->stopKeying();
        SaveConfiguration();
        emit finished();
    });
    // Goes straight to finished(), without the save that an abort makes.
    connect(m_stationWindow.get(), &TForm_infos::resetRequested, this, &Program::finished);
    // Until a log has been opened nothing holds the program back. After that the log window's
    // FormClose() decides, and a false from it refuses the end.
    m_stationWindow->setCanEnd([this] { return !m_logOpened || m_logWindow->FormClose(); });
    // Set by checkRigServer() in the middle of the start: the windows are still built, and only
    // the result tells the caller to stop.
    return !m_endRequested;
}

// Goes from the best source to the last resort: the country file is downloaded if there is a
// downloader, the shipped copy is installed if the file is still missing, and the table is built
// from what is there. The result of the download is not looked at, since the next step covers its
// failure.
bool Program::prepareCountryTable()
{
    QStringList primaries;
    // The settings are not read into the windows yet; only the source is
    // needed here.
    if (m_platform.downloader)
        referenceData(m_engine.folders, *m_platform.downloader, m_configuration.load(false), m_stationWindow.get(),
                      QStringLiteral("Téléchargement du fichier des pays…"))
            .EnsureCountryFile();
    const bool present = ShippedFiles(m_platform.shippedDir).installCountryFileIfMissing(m_engine.folders);
    if (!present || !m_engine.countries.BuildCountryTable(&primaries)) {
        // An empty text means that writing the table was not the problem, so the country file is
        // reported as missing. Otherwise the message gives the path and the cause.
        const QString &failure = m_engine.countries.tableWriteFailure();
        m_platform.dialogs.message(failure.isEmpty() ? kCountryFileMissing
                                                     : kCountryTableNotWritten.arg(
                                                           QDir::toNativeSeparators(m_engine.countries.tablePath()),
                                                           failure));
        return false;
    }
    m_setup.setDxccItems(primaries);
    return true;
}

void Program::showStationWindow()
{
    m_stationWindow->showAndActivate();
}

// Sets readCat to true only if the rig server is already installed. In the other cases, whether
// the operator declines, the installer fails or it starts, readCat stays false and
// LoadConfiguration() passes that on when it loads the settings.
void Program::checkRigServer(bool &readCat)
{
    readCat = RigServerCheck::isInstalled();
    if (readCat)
        return;
    UserDialogs &dialogs = m_platform.dialogs;
    if (!dialogs.askYesNo(RigServerCheck::kRigServerQuestion))
        return;
    QString error;
    if (!RigServerCheck::startInstaller(m_engine.folders.ProgramDir, &error)) {
        // The rest of the settings are still read: saving the designed
        // defaults over them later would lose the operator's memories.
        dialogs.error(error);
        return;
    }
    dialogs.message(RigServerCheck::kRigServerInstalled);
    // Only a mark: the loading goes on as usual, and start() returns false at its end.
    m_endRequested = true;
}

// Reads the settings file into m_settings and hands the values to the engine and the windows. The
// signals of the interfaces window are already connected, so a control set here can set off its
// handler at once. For that reason the rig, the keyer and the windows used below must exist before
// this is called.
void Program::LoadConfiguration()
{
    bool readCat = false;
    checkRigServer(readCat);
    m_settings = m_configuration.load(readCat);

    m_logWindow->setGeometry(rectOf(m_settings.logWindow));
    m_stationWindow->setGeometry(rectOf(m_settings.stationWindow));
    m_logWindow->applyGridLayout({m_settings.columnWidths, m_settings.rowHeight, m_settings.fontSize,
                                  m_settings.gridWidth});
    m_setup.restoreKeptTexts({m_settings.operatorName, m_settings.operatorAddress, m_settings.operatorCity,
                              m_settings.myEmail, m_settings.smtpServer, m_settings.smtpPort});
    for (int n = 1; n <= MessageMemories::kCount; ++n)
        m_engine.memories.setText(n, m_settings.memories[size_t(n - 1)]);
    EnterSendsMessages &enterSends = m_engine.enterSends;
    enterSends.setTicked(m_settings.enterSendsMessages);
    enterSends.setMode(EnterSendsMessages::modeFromIni(m_settings.enterSendsMode));
    enterSends.setOwnCallMemory(m_settings.enterSendsOwnCallMemory);
    applyRigSettings(m_settings.rig);
    m_interfacesWindow->setGeometry(rectOf(m_settings.interfacesWindow));
    m_interfacesWindow->setCatTicked(m_settings.catUsed);
    // Output and address come before the tick, because the handler of the tick selects and opens
    // the output shown at that moment. The port comes after it: openKeyerPort() opens a port only
    // while the keyer is ticked.
    m_interfacesWindow->setOutput(m_settings.keyerOutput);
    m_interfacesWindow->setCwdaemonAddress(m_settings.cwdaemonAddress);
    m_interfacesWindow->setKeyerUsed(m_settings.keyerUsed);
    m_interfacesWindow->setPortName(m_settings.keyerPort);
    m_interfacesWindow->setSpeed(m_settings.keyerSpeed);
    m_interfacesWindow->setWeight(m_settings.keyerWeight);
    m_interfacesWindow->setParisTiming(m_settings.keyerParisTiming);
    // A stored value equal to the control's first position raises no change.
    applyKeyerTiming();
    m_interfacesWindow->showMemories();
    m_interfacesWindow->setSidetone({m_settings.sidetoneUsed, m_settings.sidetoneHz, m_settings.sidetoneVolume});
    m_autoCallWindow->setGeometry(rectOf(m_settings.autoCallWindow));
    m_autoCallWindow->setIntervalIndex(m_settings.autoCallIntervalIndex);
    QComboBox *backup = m_stationWindow->ComboBox_save();
    // The list may be shorter than when the index was saved. With three entries a stored 3 is out
    // of range, and -1 leaves nothing selected.
    backup->setCurrentIndex(m_settings.backupDriveIndex < backup->count() ? m_settings.backupDriveIndex : -1);
    m_engine.callCheck.setSources({m_settings.callListPath, m_engine.members.index().path()});
}

// Collects the state of the windows and the engine into m_settings and writes it. The station,
// interfaces and automatic call windows must exist; the log window and the mail account may be
// missing, and their loaded values are then kept. The rig and network settings are not gathered
// here: their dialogs put them into m_settings when they are accepted.
void Program::SaveConfiguration()
{
    if (m_logWindow) {
        m_settings.logWindow = boundsOf(*m_logWindow);
        const TForm_main::GridLayout grid = m_logWindow->gridLayout();
        m_settings.columnWidths = grid.columnWidths;
        m_settings.rowHeight = grid.rowHeight;
        m_settings.fontSize = grid.fontSize;
        m_settings.gridWidth = grid.gridWidth;
    }
    m_settings.stationWindow = boundsOf(*m_stationWindow);
    m_settings.interfacesWindow = boundsOf(*m_interfacesWindow);
    m_settings.autoCallWindow = boundsOf(*m_autoCallWindow);
    m_settings.autoCallIntervalIndex = m_autoCallWindow->intervalIndex();
    m_settings.catUsed = m_interfacesWindow->catTicked();
    m_settings.keyerUsed = m_interfacesWindow->keyerUsed();
    m_settings.keyerPort = m_interfacesWindow->portName();
    m_settings.keyerOutput = m_interfacesWindow->output();
    m_settings.cwdaemonAddress = m_interfacesWindow->cwdaemonAddress();
    m_settings.keyerSpeed = m_interfacesWindow->speed();
    m_settings.keyerWeight = m_interfacesWindow->weight();
    m_settings.keyerParisTiming = m_interfacesWindow->parisTiming();
    const TForm_interfaces::Sidetone tone = m_interfacesWindow->sidetone();
    m_settings.sidetoneUsed = tone.used;
    m_settings.sidetoneHz = tone.hz;
    m_settings.sidetoneVolume = tone.volume;
    const KeptStationTexts kept = m_setup.keptTexts();
    m_settings.operatorName = kept.name;
    m_settings.operatorAddress = kept.address;
    m_settings.operatorCity = kept.city;
    m_settings.myEmail = kept.email;
    m_settings.smtpServer = kept.smtpServer;
    m_settings.smtpPort = kept.smtpPort;
    if (m_smtpAccount)
        m_settings.smtpLogin = m_smtpAccount->login();
    for (int n = 1; n <= MessageMemories::kCount; ++n)
        m_settings.memories[size_t(n - 1)] = m_engine.memories.text(n);
    m_settings.enterSendsMessages = m_engine.enterSends.ticked();
    m_settings.enterSendsMode = EnterSendsMessages::modeIniValue(m_engine.enterSends.mode());
    m_settings.enterSendsOwnCallMemory = m_engine.enterSends.ownCallMemory();
    m_settings.backupDriveIndex = m_stationWindow->ComboBox_save()->currentIndex();
    if (!m_configuration.save(m_settings, ReadProgramVersion()))
        m_platform.dialogs.error(m_configuration.lastError());
}

// The client and the process come first: RigControl is built on the client, and the failure signal
// is connected to the process. The engine gets its rig link here, before the settings are applied.
void Program::createRigControl()
{
    m_rigClient = std::make_unique<RigctldClient>();
    m_rigProcess = std::make_unique<RigctldProcess>();
    m_rig = std::make_unique<RigControl>(RigControl::Parts{*m_rigClient, m_engine.log, m_engine.bands, m_engine.rig,
                                                           m_platform.dialogs,
                                                           [this] { return m_engine.session.row(); }});
    m_rig->setBandLimits(readBandLimits(m_engine.folders.ConfigDir));
    m_engine.setRigLink(*m_rig);
    connect(m_rig.get(), &RigControl::frequencyDisplayChanged, m_logWindow.get(), &TForm_main::showFrequency);
    connect(m_rigProcess.get(), &RigctldProcess::failedToStart, this,
            [this](const QString &reason) { m_platform.dialogs.error(reason); });
}

// The running rigctld is stopped even if the new settings want none, so that two of them are not
// left competing for the same rig. A new one is started only if the settings ask for it.
void Program::applyRigSettings(const RigSettings &settings)
{
    m_rigClient->setSettings(settings);
    m_rigProcess->stop();
    if (settings.startsRigctld())
        m_rigProcess->start(settings);
}

void Program::Button_setup_catClick()
{
    RigSetupDialog dialog(m_rigClient->settings(), m_interfacesWindow.get());
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Takes effect at once, but reaches the settings file only with the next SaveConfiguration().
    m_settings.rig = dialog.settings();
    applyRigSettings(m_settings.rig);
}

// Makes the keyer with its key line, clock and text outputs, then the automatic call window and
// the signals between them. Nothing is opened here: that waits for the tick in the interfaces
// window or for a change of output. The log window must exist already, as it is connected to the
// keyer.
void Program::createKeyer()
{
    m_keyLine = std::make_unique<SerialKeyLine>();
    m_keyerClock = std::make_unique<SteadyKeyerClock>();
    LogEngine &engine = m_engine;
    // Functions and not values: call, name and memories are looked up when the keyer asks, so a
    // message follows the row being worked and the latest edits.
    KeyerSources sources{
        [&engine] { return engine.session.RealTimeMode(); },
        [&engine] { return engine.log.cells(ColCall, engine.session.row()); },
        [&engine] { return engine.log.cells(ColFirstName, engine.session.row()); },
        [&engine] { return engine.station.StationCall; },
        [&engine] { return engine.station.MemberNumber; },
        [&engine](int n) { return engine.memories.memory(n); },
    };
    // The keys reach it once "Utiliser le Keyer interne" is ticked.
    m_keyer = std::make_unique<MorseKeyer>(engine.keyer, sources, m_platform.dialogs, *m_keyLine, *m_keyerClock);
    m_rigCwOutput = std::make_unique<RigctldCwOutput>(*m_rigClient);
    m_cwdaemonOutput = std::make_unique<CwdaemonOutput>();
    m_winKeyerOutput = std::make_unique<WinKeyerOutput>();
    connect(m_keyer.get(), &MorseKeyer::clockPaused, m_logWindow.get(), &TForm_main::pauseClock);
    // Edges come from the keying thread; the tone is played from this one.
    connect(m_keyer.get(), &MorseKeyer::keyDownChanged, this, [this](bool down) {
        const TForm_interfaces::Sidetone tone = m_interfacesWindow->sidetone();
        if (!m_platform.tones || !tone.used)
            return;
        down ? m_platform.tones->startTone(tone.hz, tone.volume) : m_platform.tones->stopTone();
    }, Qt::QueuedConnection);

    m_autoCallWindow = std::make_unique<TForm_automatique>(m_platform.dialogs, m_logWindow.get());
    TForm_automatique *autoCall = m_autoCallWindow.get();
    connect(m_keyer.get(), &MorseKeyer::repetitionStopRequested, autoCall, &TForm_automatique::stopRepetition);
    connect(m_keyer.get(), &MorseKeyer::repetitionStartRequested, autoCall,
            [this, autoCall] { autoCall->startRepetitionIfWanted(m_keyer->isSending()); });
    connect(m_keyer.get(), &MorseKeyer::messageFinished, autoCall, &TForm_automatique::messageFinished);
    // The repetition sends memory 1. If nothing is being sent afterwards, as may happen with an
    // empty memory, no end of message will come from the keyer, so the window is told here and
    // does not wait for it.
    connect(autoCall, &TForm_automatique::repeatRequested, this, [this] {
        m_keyer->sendRepetition(m_engine.memories.text(1));
        if (!m_keyer->isSending())
            m_autoCallWindow->messageFinished();
    });
    connect(autoCall, &TForm_automatique::saveRequested, this, &Program::SaveConfiguration);
    connect(m_logWindow.get(), &TForm_main::autoCallRequested, autoCall, [autoCall] { autoCall->exec(); });
}

// The tick connects the engine to the keyer, then selects the output, which also opens it.
// Removing the tick undoes this in the reverse direction, starting with the keying so that nothing
// is cut from under a message.
void Program::CheckBox_Keyer_interneClick(bool used)
{
    if (used) {
        m_engine.setCwSender(*m_keyer);
        selectCwOutput(m_interfacesWindow->output());
        return;
    }
    // Unticked is off: what goes out stops within the element in progress,
    // the line is lowered and released, and the keys send nothing more.
    m_keyer->stopKeying();
    m_autoCallWindow->stopRepetition();
    m_engine.unplugCwSender();
    m_keyLine->close();
    if (CwOutput *output = m_keyer->output())
        output->close();
    m_interfacesWindow->showKeyerPort(false);
}

// Gives the output that takes whole texts, or null for the serial lines, where the keyer keys
// m_keyLine itself. The other methods test keyer->output() for null to tell the two ways apart.
CwOutput *Program::textOutput(CwOutputKind kind) const
{
    switch (kind) {
    case CwOutputKind::Rigctld:
        return m_rigCwOutput.get();
    case CwOutputKind::Cwdaemon:
        return m_cwdaemonOutput.get();
    case CwOutputKind::WinKeyer:
        return m_winKeyerOutput.get();
    case CwOutputKind::SerialLines:
        break;
    }
    return nullptr;
}

// Switches the keyer to another way of sending. Keying and repetition stop first, then the old
// output and the key line are closed, and only then is the new one set. Address, port and timing
// are given before open(), so that the device starts with the right values.
void Program::selectCwOutput(CwOutputKind kind)
{
    m_keyer->stopKeying();
    m_autoCallWindow->stopRepetition();
    if (CwOutput *previous = m_keyer->output())
        previous->close();
    m_keyLine->close();
    CwOutput *output = textOutput(kind);
    m_keyer->setOutput(output);
    m_cwdaemonOutput->setAddress(m_interfacesWindow->cwdaemonAddress());
    m_winKeyerOutput->setPortName(m_interfacesWindow->portName());
    // After setOutput(), because the timing depends on which output the keyer has.
    applyKeyerTiming();
    // The choice is kept but nothing is opened. A later tick comes through here again and opens
    // it.
    if (!m_interfacesWindow->keyerUsed()) {
        m_interfacesWindow->showKeyerPort(false);
        return;
    }
    if (output) {
        output->open();
        m_interfacesWindow->showKeyerPort(true);
    } else {
        openKeyerPort(m_interfacesWindow->portName());
    }
}

// Handles a new port name. With a text output selected the name goes to the WinKeyer, which is
// opened only if it is the one in use. Otherwise the serial key line is closed and opened again on
// the new port.
void Program::openKeyerPort(const QString &port)
{
    if (m_keyer->output()) {
        // The port is the WinKeyer box's; the other outputs have none.
        m_winKeyerOutput->setPortName(port);
        if (m_keyer->output() == m_winKeyerOutput.get() && m_interfacesWindow->keyerUsed())
            m_winKeyerOutput->open();
        return;
    }
    // Closed even when no new port is wanted, so the previous one is released when the keyer is
    // unticked or the name is empty.
    m_keyLine->close();
    const bool wanted = m_interfacesWindow->keyerUsed() && !port.isEmpty();
    if (wanted && !m_keyLine->open(port)) {
        m_platform.dialogs.message(QStringLiteral("               Port ") + port
                                   + QStringLiteral(" indisponible             \r\n           Revoyez la configuration des interfaces"));
        // If this raises portChanged, openKeyerPort() is entered again with an empty name; no port
        // is wanted then, and no second message appears.
        m_interfacesWindow->setPortName(QString()); // a later save stores no port
    }
    m_interfacesWindow->showKeyerPort(m_keyLine->isOpen());
}

void Program::Button_testClick()
{
    if (!m_interfacesWindow->keyerUsed())
        return;
    if (m_keyer->output()) {
        m_keyer->sendTest(); // the output opens itself again if it must
        return;
    }
    const QString port = m_interfacesWindow->portName();
    // A second chance for a port that was absent or busy when it was chosen, such as an adapter
    // plugged in since.
    if (TForm_interfaces::IsPortPresent(port) && !m_keyLine->isOpen())
        m_keyLine->open(port);
    m_interfacesWindow->showKeyerPort(m_keyLine->isOpen());
    m_keyer->sendTest(); // the keyer pauses the log's clock while it keys
}

// Passes speed and weight from the interfaces window to whatever does the keying. It runs on each
// change of speed, weight or timing, when an output is selected, and once at the end of the keyer
// settings in LoadConfiguration().
void Program::applyKeyerTiming()
{
    const int wpm = m_interfacesWindow->speed();
    const int weight = m_interfacesWindow->weight();
    if (CwOutput *output = m_keyer->output()) {
        // The device keys the standard timing with its own weighting; the
        // keyer only counts how long the text takes there.
        output->setSpeed(wpm, weight);
        // The fixed 5 replaces the window's weight, which the device has just been given and
        // applies itself.
        m_keyer->setTiming(ComputeParisTiming(wpm, 5));
        return;
    }
    // Both functions take speed and weight in that order, so one call serves for either.
    const auto compute = m_interfacesWindow->parisTiming() ? ComputeParisTiming : ComputeKeyerTiming;
    m_keyer->setTiming(compute(wpm, weight));
}

bool Program::eventFilter(QObject *watched, QEvent *event)
{
    // Quitter, the menu and the title bar all close the log window: the
    // keying stops there, before the log is written.
    if (watched == m_logWindow.get() && event->type() == QEvent::Close)
        m_keyer->stopKeying();
    // The event is only observed: passing it on lets the window close as usual.
    return QObject::eventFilter(watched, event);
}

// Builds the window on the rig control and the memories, and connects its signals to the methods
// that do the work. The rig control and the log window must exist by now, and the keyer too before
// a signal can arrive, since the handlers use it without a test.
void Program::createInterfacesWindow()
{
    m_interfacesWindow = std::make_unique<TForm_interfaces>(*m_rig, m_engine.memories, m_logWindow.get());
    TForm_interfaces *window = m_interfacesWindow.get();
    connect(m_logWindow.get(), &TForm_main::interfacesRequested, window, [window] {
        // The memories may have changed since the last opening, so they are shown afresh before
        // the window runs.
        window->showMemories();
        window->exec();
    });
    connect(window, &TForm_interfaces::saveRequested, this, &Program::SaveConfiguration);
    connect(window, &TForm_interfaces::helpRequested, this, [this] { m_help.open(kInterfacesHelpPage); });
    connect(window, &TForm_interfaces::setupCatRequested, this, &Program::Button_setup_catClick);
    // The speed travels both ways between this window and the log window. A speed that changes
    // nothing must not be signalled again, or the two would keep calling each other.
    connect(window, &TForm_interfaces::speedChanged, m_logWindow.get(), &TForm_main::setSpeed);
    connect(window, &TForm_interfaces::speedChanged, this, &Program::applyKeyerTiming);
    connect(window, &TForm_interfaces::weightChanged, this, &Program::applyKeyerTiming);
    connect(window, &TForm_interfaces::parisTimingChanged, this, &Program::applyKeyerTiming);
    connect(window, &TForm_interfaces::portChanged, this, &Program::openKeyerPort);
    connect(window, &TForm_interfaces::outputChanged, this, &Program::selectCwOutput);
    connect(window, &TForm_interfaces::cwdaemonAddressChanged, this,
            [this](const QString &address) { m_cwdaemonOutput->setAddress(address); });
    connect(window, &TForm_interfaces::keyerUsedChanged, this, &Program::CheckBox_Keyer_interneClick);
    connect(window, &TForm_interfaces::testCwRequested, this, &Program::Button_testClick);
    connect(window, &TForm_interfaces::macroHelpRequested, this,
            [this] { m_platform.dialogs.message(kMacroHelpText); });
    connect(m_logWindow.get(), &TForm_main::speedChanged, window, &TForm_interfaces::setSpeed);
}

void Program::createReportWindows()
{
    m_reports = std::make_unique<ReportCommands>(m_engine, [this] {
        // The question comes first and in a statement of its own, because isQrp() is to be read
        // after the operator has answered.
        const QString power = m_powerWindow->askPowerClass();
        return PowerChoice{power, m_powerWindow->isQrp()};
    });
    m_passwords = std::make_unique<KeychainPasswordStore>();
    m_smtpAccount = std::make_unique<SmtpAccount>(*m_passwords, m_platform.dialogs);
    // Set before loginChanged is connected, so that restoring the stored login does not set off a
    // save.
    m_smtpAccount->setLogin(m_settings.smtpLogin);
    // The identifiant is kept at once; the password never goes to the settings.
    connect(m_smtpAccount.get(), &SmtpAccount::loginChanged, this, &Program::SaveConfiguration);
    m_sending = std::make_unique<ReportSending>(m_engine, *m_reports, *m_smtpAccount, m_settings.committeeAddress);
    m_mailWindow = std::make_unique<TForm_mail>(*m_sending);
    connect(m_sending.get(), &ReportSending::clockPaused, m_logWindow.get(), &TForm_main::pauseClock);
    connect(m_mailWindow.get(), &TForm_mail::cancelled, this, &Program::SaveConfiguration);
    connect(m_logWindow.get(), &TForm_main::writeReportsRequested, this, [this](bool fromMenu) {
        fromMenu ? m_reports->CrationdufichierCabrillocompterendu1Click() : m_reports->EcrireLogClick();
    });
    connect(m_logWindow.get(), &TForm_main::sendReportRequested, this, &Program::Info_CRClick);
}

// The log's clock stands still during the checks and runs again before the mail window appears.
// While a report is being sent, ReportSending pauses it through its own signal.
void Program::Info_CRClick()
{
    m_logWindow->pauseClock(true);
    const bool allowed = m_reports->Info_CRClick();
    m_logWindow->pauseClock(false);
    if (allowed)
        m_mailWindow->present();
}

void Program::createNetworkWindow()
{
    m_networkWindow = std::make_unique<TForm_reseau>(m_engine.network);
    connect(m_logWindow.get(), &TForm_main::networkRequested, this, [this] {
        // Filled in from the settings at each opening, so text typed earlier but not applied is
        // replaced. The window is shown and not run with exec(), which leaves the log usable
        // beside it.
        m_networkWindow->setSettings(m_settings.networkServer, m_settings.networkStation);
        m_networkWindow->refresh();
        m_networkWindow->show();
        m_networkWindow->raise();
    });
    connect(m_networkWindow.get(), &TForm_reseau::applyRequested, this,
            [this](const QString &server, const QString &station, const QString &password, bool remember) {
                m_settings.networkServer = server;
                m_settings.networkStation = station.toUpper();
                // Saved before any attempt to join, so the choice is kept even if the server
                // cannot be joined.
                SaveConfiguration();
                const auto address = ServerAddress::parse(server);
                // An empty field keeps the password given earlier in this session. A new one is
                // written to the store only if the operator wants it remembered and the server's
                // address can be parsed, because the address is part of the key. joinNetwork()
                // must build the same key to find it again.
                if (!password.isEmpty()) {
                    m_networkPassword = password;
                    if (remember && address)
                        m_passwords->write(kNetworkLogin + address->shown(), password, this, [](bool) {});
                }
                // Before a log is opened the settings are only stored; openLog() joins later.
                if (m_logOpened)
                    joinNetwork();
            });
}

// Applies the network settings: no server means leaving the network, and otherwise the station
// joins under its name. A failure is reported and the program goes on, since the log is also kept
// without a network. The password follows after the join.
void Program::joinNetwork()
{
    StationNetwork &network = m_engine.network;
    if (m_settings.networkServer.isEmpty()) {
        network.leave();
        return;
    }
    if (m_settings.networkStation.isEmpty()) {
        // A name of its own for this computer until the operator gives one.
        QString host = QSysInfo::machineHostName().toUpper();
        host.remove(QRegularExpression(QStringLiteral("[^A-Z0-9_-]")));
        // "Shack-2.local" becomes "SHACK-2LOCAL": upper case, without the dot, cut to 16
        // characters. If no character is left, the name is POSTE. It stays in m_settings and is
        // written with the next save.
        m_settings.networkStation = host.left(16).isEmpty() ? QStringLiteral("POSTE") : host.left(16);
    }
    QString error;
    if (!network.join(m_settings.networkServer, m_settings.networkStation, &error)) {
        m_platform.dialogs.errorAside(QStringLiteral("Réseau : %1.\nCe poste continue à tenir son log seul.").arg(error));
        return;
    }
    // A password typed in this session goes before the one in the store, which is then not read.
    if (!m_networkPassword.isEmpty()) {
        network.setPassword(m_networkPassword);
        return;
    }
    // A password remembered in the desktop's store, if the server wants one.
    if (const auto address = ServerAddress::parse(m_settings.networkServer); address && m_passwords) {
        // The answer comes through the callback, possibly after this method has returned. If no
        // password is found nothing is set, and the join stands as it is.
        m_passwords->read(kNetworkLogin + address->shown(), this,
                          [this](PasswordStore::Status status, const QString &password) {
                              if (status == PasswordStore::Status::Found)
                                  m_engine.network.setPassword(password);
                          });
    }
}

// Runs each time the station window has opened a log. A station already joined stays joined, so
// going back to that window and opening a log again does not start a second join.
void Program::openLog()
{
    // The member list may have been downloaded meanwhile.
    m_engine.callCheck.refreshSources();
    if (!m_engine.network.isJoined())
        joinNetwork();
    // From now on ending from the station window asks the log window first, and new network
    // settings are applied at once.
    m_logOpened = true;
    m_logWindow->show();
    m_logWindow->startLogging();
}
