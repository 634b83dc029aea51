#pragma once

#include <QMainWindow>

#include <array>
#include <functional>

class LogEngine;
class LogGrid;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QSpinBox;
class QTimer;
class QToolButton;
class QtUserDialogs;
struct FrequencyDisplay;

// The log window: the tool bar, the header line, the band panel, the grid,
// the Morse panel and the status fields. It forwards every event to the log
// logic and shows what comes back.
class TForm_main : public QMainWindow {
    Q_OBJECT
public:
    // `dialogs` gets the window's labels; tests pass none and record instead.
    explicit TForm_main(LogEngine &engine, QtUserDialogs *dialogs = nullptr, QWidget *parent = nullptr);

    LogGrid *Grille() const { return m_grid; }
    QLabel *scoreLabel() const { return m_staticText2; }
    QLabel *modeLabel() const { return m_label3; }
    QLabel *saveNotice() const { return m_saveNotice; }
    // "Réseau : 3 postes", hidden without a network.
    QLabel *networkLabel() const { return m_labelNetwork; }
    // What Return sends next, while it sends the messages.
    QLabel *nextMessageLabel() const { return m_nextMessage; }

    // What the station window's OK does before it shows this window.
    void startLogging();
    // The grid's layout kept between runs.
    struct GridLayout {
        std::array<int, 11> columnWidths;
        int rowHeight;
        int fontSize;
        int gridWidth;
    };
    GridLayout gridLayout() const;
    void applyGridLayout(const GridLayout &layout);
    // The backup copy and the working file, as closing writes them; false,
    // with the reason shown, when one could not be written.
    bool FormClose();
    // Runs when the window closes, once the working file is written.
    void setAfterClose(std::function<void()> afterClose) { m_afterClose = std::move(afterClose); }


    void Timer1Timer();
    void SpeedButton5Click();
    void SpeedButton3Click();

    // Stops the clock while something must not be stamped or backed up.
    void pauseClock(bool paused);
    // The rig's frequency and the band-limit warning.
    void showFrequency(const FrequencyDisplay &display);
    // The keyer speed, kept equal to the interface window's.
    void setSpeed(int wpm);

signals:
    // "Retour Station": back to the station window.
    void returnToStation();
    // "Aide": the program's help page.
    void helpRequested();
    // The report button (a message naming the files) or the report menu
    // (a fixed message).
    void writeReportsRequested(bool fromMenu);
    // "CR" and "Envoi du compte rendu".
    void sendReportRequested();
    void interfacesRequested();
    void autoCallRequested();
    void networkRequested();
    void speedChanged(int wpm);

protected:
    void closeEvent(QCloseEvent *event) override;
    // Tab moves nothing anywhere in the window.
    bool focusNextPrevChild(bool) override { return false; }

private:
    QWidget *buildToolBar();
    QWidget *buildHeaderLine();
    QWidget *buildBandPanel();
    QWidget *buildKeyerPanel();
    void buildEnterSendsControls(QHBoxLayout *row);
    void showEnterSends();
    void showNextMessage(const QString &next);
    QWidget *buildInfoPanel();
    void buildMenu();
    // A command of the tool bar or the menu: its boxes wait until it has
    // returned, then the keys go back to the grid.
    template <typename Handler>
    std::function<void()> command(Handler handler);
    void connectLogic();
    void showMode(bool realTime);
    // Activates the window, the grid's editor on the logic's cursor.
    void giveKeysToGrid();
    void RetourClick();
    void Aide1Click();

    LogEngine &m_engine;
    LogGrid *m_grid = nullptr;
    QTimer *m_timer1 = nullptr;
    QLabel *m_label2 = nullptr;        // header line
    QLabel *m_labelRate = nullptr;     // QSO rate
    QLabel *m_labelNetwork = nullptr;  // the shared log's state
    QLabel *m_labelFtx = nullptr;      // frequency
    QLabel *m_labelFlimites = nullptr; // band limits
    QLabel *m_panel1 = nullptr;        // Morse text
    QLabel *m_statictext1 = nullptr;   // status line
    QLabel *m_dxCont = nullptr;        // country of the call
    QLabel *m_label3 = nullptr;        // entry mode
    QLabel *m_staticText2 = nullptr;   // score
    QLabel *m_saveNotice = nullptr;    // the working file is not being saved
    QToolButton *m_direct = nullptr;
    QToolButton *m_differe = nullptr;
    QSpinBox *m_speed = nullptr;
    QCheckBox *m_enterSends = nullptr;
    QToolButton *m_enterMode = nullptr;
    QComboBox *m_ownCallMemory = nullptr;
    QLabel *m_nextMessage = nullptr;
    int m_fontSize = 8;
    int m_rowHeight = 16;
    std::function<void()> m_afterClose = [] {};
};
