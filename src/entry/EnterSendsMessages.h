#pragma once

#include <QObject>
#include <QString>
#include <Qt>

class EntryKeys;
class FunctionKeys;
class LogSession;

// "Entrée envoie les messages": Return sends the message the QSO is at, so
// the operator works a whole QSO with one key. Running (Run), Return calls
// CQ on an empty call, sends the exchange once a call is typed and logs
// with the closing message once the number is there. Searching and
// pouncing (S&P), it sends the station's own call to the station heard,
// then the exchange while it logs. Ctrl+Return logs without sending, and
// Alt+R switches Run and S&P.
//
// It acts only while ticked, in real time, on the entry row: unticked, in
// deferred entry and on a logged QSO being corrected, every key keeps its
// usual meaning. Each step is what the operator's own keys would do (Space,
// Insert, F1, the keypad plus, Return), so the QSO is checked and logged
// exactly as by hand.
class EnterSendsMessages : public QObject {
    Q_OBJECT
public:
    enum class Mode { Run, SearchAndPounce };

    EnterSendsMessages(LogSession &session, EntryKeys &entryKeys, FunctionKeys &functionKeys,
                       QObject *parent = nullptr);

    bool ticked() const { return m_ticked; }
    void setTicked(bool ticked);
    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    void switchMode();
    // The memory Return sends in S&P for the station's own call (1..10).
    int ownCallMemory() const { return m_ownCallMemory; }
    void setOwnCallMemory(int memory);

    // Return, keypad Enter, Ctrl+Return and Alt+R, before the function keys
    // see them; true when the key was taken here.
    bool GrilleKeyDown(int key, Qt::KeyboardModifiers modifiers);

    // What Return will send next, as the log window shows it; empty while
    // Return keeps its usual meaning.
    QString nextMessage() const;

    // The ini file's words for the mode.
    static QString modeIniValue(Mode mode);
    static Mode modeFromIni(const QString &value);
    static QString modeCaption(Mode mode);

    static constexpr int kDefaultOwnCallMemory = 10;

signals:
    // Ticked, mode or memory changed: the window shows them, the settings
    // keep them.
    void settingsChanged();
    void nextMessageChanged(const QString &text);

private:
    // Where the QSO of the entry row stands.
    enum class Step {
        NoCall,   // nothing typed yet
        Call,     // a call whose number was not looked up since it was typed
        Complete, // call and number
    };

    bool acting() const;
    Step step() const;
    void returnKey();
    void runStep(Step step);
    void searchStep(Step step);
    // What Space does on the call; false when the cursor stayed on it (the
    // station's own call).
    bool lookUpCall();
    bool isDuplicate() const;
    void sendOwnCall();
    void sendExchangeAndLog();
    // The usual Return: checks and logs the QSO, sends nothing. True when a
    // QSO was logged.
    bool logQso();
    void refresh();

    LogSession &m_session;
    EntryKeys &m_entryKeys;
    FunctionKeys &m_functionKeys;
    bool m_ticked = false;
    Mode m_mode = Mode::Run;
    int m_ownCallMemory = kDefaultOwnCallMemory;
    QString m_shown;
};

inline const QString kEnterSendsCaption = QStringLiteral("Entrée envoie les messages");
inline const QString kRunCaption = QStringLiteral("Run");
inline const QString kSearchCaption = QStringLiteral("S&P");
// An empty own-call memory still sends the call: what the memory would hold.
inline const QString kOwnCallFallback = QStringLiteral("$MYCALL");
