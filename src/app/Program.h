#pragma once

#include "HelpPages.h"
#include "entry/LogEngine.h"
#include "platform/KeepOnScreen.h"
#include "rig/RigSettings.h"
#include "station/Configuration.h"
#include "station/StationSetup.h"

#include <QObject>

#include <memory>

class Clock;
class ReportCommands;
class RigControl;
class RigctldClient;
class RigctldProcess;
class CwOutput;
class CwdaemonOutput;
class MorseKeyer;
class RigctldCwOutput;
class WinKeyerOutput;
class SerialKeyLine;
class SteadyKeyerClock;
class TForm_automatique;
class TForm_interfaces;
class ToneGenerator;
class PasswordStore;
class ReportSending;
class SmtpAccount;
class TForm_Choix_Puissance;
class TForm_mail;
class Downloader;
class QtUserDialogs;
class TForm_infos;
class TForm_main;
class TForm_reseau;
class UserDialogs;

// The running program: its windows created in their order, the settings read
// into them and written back, and the way from the station window to the log
// and back. main() and the start-up tests drive it.
class Program : public QObject {
    Q_OBJECT
public:
    struct Platform {
        UserDialogs &dialogs;
        const Clock &clock;
        QString shippedDir;              // reference files shipped with the program
        QtUserDialogs *windowDialogs = nullptr; // the real boxes, when not under test
        // Fetches the reference files; without one nothing is downloaded and
        // the shipped country file and the member list in place are used.
        Downloader *downloader = nullptr;
        ToneGenerator *tones = nullptr; // the sidetone, when there is audio
        // Opens the help pages; the desktop's browser when not given.
        HelpPages::Browser browser = {};
    };

    Program(const ProgramFolders &folders, Platform platform);
    ~Program() override;

    // Creates the windows and reads the settings. False when the program must
    // end at once (its reason already shown).
    bool start();
    // Shows the station window, as at the start of a run.
    void showStationWindow();

    LogEngine &engine() { return m_engine; }
    StationSetup &stationSetup() { return m_setup; }
    TForm_infos *stationWindow() const { return m_stationWindow.get(); }
    TForm_main *logWindow() const { return m_logWindow.get(); }
    TForm_mail *mailWindow() const { return m_mailWindow.get(); }
    TForm_interfaces *interfacesWindow() const { return m_interfacesWindow.get(); }
    TForm_automatique *autoCallWindow() const { return m_autoCallWindow.get(); }
    RigControl &rig() { return *m_rig; }
    MorseKeyer &keyer() { return *m_keyer; }
    ReportCommands &reports() { return *m_reports; }
    bool endRequested() const { return m_endRequested; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

signals:
    // The program is over: the event loop should stop.
    void finished();

private:
    bool prepareCountryTable();
    void checkRigServer(bool &readCat);
    void LoadConfiguration();
    void SaveConfiguration();
    void openLog();
    void createReportWindows();
    void createRigControl();
    void createInterfacesWindow();
    void createKeyer();
    void CheckBox_Keyer_interneClick(bool used);
    // The output of the "Sortie CW" list, or nullptr for the serial lines.
    CwOutput *textOutput(CwOutputKind kind) const;
    // Keys the chosen output from now on; what was going out stops.
    void selectCwOutput(CwOutputKind kind);
    // Opens `port` while the keyer is used; closes the line otherwise.
    void openKeyerPort(const QString &port);
    void Button_testClick();
    void applyKeyerTiming();
    void applyRigSettings(const RigSettings &settings);
    void Button_setup_catClick();
    void Info_CRClick();
    void createNetworkWindow();
    // Joins the station's shared log as the settings say, or leaves it.
    void joinNetwork();

    Platform m_platform;
    LogEngine m_engine;
    StationSetup m_setup;
    Configuration m_configuration;
    HelpPages m_help;
    Settings m_settings;
    KeepOnScreen m_onScreen;
    std::unique_ptr<TForm_infos> m_stationWindow;
    std::unique_ptr<TForm_main> m_logWindow;
    std::unique_ptr<RigctldClient> m_rigClient;
    std::unique_ptr<RigctldProcess> m_rigProcess;
    std::unique_ptr<RigControl> m_rig;
    std::unique_ptr<TForm_interfaces> m_interfacesWindow;
    std::unique_ptr<SerialKeyLine> m_keyLine;
    std::unique_ptr<SteadyKeyerClock> m_keyerClock;
    std::unique_ptr<RigctldCwOutput> m_rigCwOutput;
    std::unique_ptr<CwdaemonOutput> m_cwdaemonOutput;
    std::unique_ptr<WinKeyerOutput> m_winKeyerOutput;
    std::unique_ptr<MorseKeyer> m_keyer;
    std::unique_ptr<TForm_automatique> m_autoCallWindow;
    std::unique_ptr<TForm_Choix_Puissance> m_powerWindow;
    std::unique_ptr<ReportCommands> m_reports;
    std::unique_ptr<PasswordStore> m_passwords;
    std::unique_ptr<SmtpAccount> m_smtpAccount;
    std::unique_ptr<ReportSending> m_sending;
    std::unique_ptr<TForm_mail> m_mailWindow;
    std::unique_ptr<TForm_reseau> m_networkWindow;
    QString m_networkPassword; // typed for this run only
    bool m_endRequested = false;
    bool m_logOpened = false;
};
