#pragma once

#include <QString>
#include <Qt>

#include <functional>

class LogSession;

// The keys the operator works the contest with: F1-F7 send the memories,
// Insert the exchange, the keypad plus logs and sends the closing message,
// Escape stops the transmitter, Alt+F1/F2 change band, Alt+W and F11 wipe
// the QSO being typed.
class FunctionKeys {
public:
    explicit FunctionKeys(LogSession &session) : m_session(session) {}

    // Sees every key before the grid moves; true when the key is consumed.
    bool GrilleKeyDown(int key, Qt::KeyboardModifiers modifiers);
    void GrilleMouseWheelDown();

    // Keys another handler may take first (Return when it sends the
    // messages); true when it took the key. Escape is never offered.
    using KeyHandler = std::function<bool(int key, Qt::KeyboardModifiers modifiers)>;
    void setKeysTakenFirst(KeyHandler handler) { m_keysTakenFirst = std::move(handler); }

    // Rechecks the QSO of the current row as Insert does and returns what
    // Insert sends: memory 8, or the call and " QSO B4" for a duplicate.
    QString exchange();
    // `message` replaces whatever was still to be sent.
    void sendInstead(const QString &message);

private:
    void escape();
    void insertKey();
    void keypadPlus();
    void appendAndSend(int memory);

    LogSession &m_session;
    KeyHandler m_keysTakenFirst;
};

inline const QString kKeyerStopped = QStringLiteral("STOP");
