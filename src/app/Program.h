#pragma once

#include "app/LogEngine.h"
#include "station/Configuration.h"
#include "station/StationSetup.h"

#include <QObject>

#include <memory>

class Clock;
class QtUserDialogs;
class TForm_infos;
class TForm_main;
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
    bool endRequested() const { return m_endRequested; }

signals:
    // The program is over: the event loop should stop.
    void finished();

private:
    bool prepareCountryTable();
    void checkRigServer(bool &readCat);
    void LoadConfiguration();
    void SaveConfiguration();
    void openLog();

    Platform m_platform;
    LogEngine m_engine;
    StationSetup m_setup;
    Configuration m_configuration;
    Settings m_settings;
    std::unique_ptr<TForm_infos> m_stationWindow;
    std::unique_ptr<TForm_main> m_logWindow;
    bool m_endRequested = false;
};
