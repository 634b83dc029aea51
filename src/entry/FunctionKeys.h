#pragma once

#include <QString>
#include <Qt>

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

private:
    void escape();
    void insertKey();
    void keypadPlus();
    void sendMemory(int memory);
    void appendAndSend(int memory);

    LogSession &m_session;
};

inline const QString kKeyerStopped = QStringLiteral("STOP");
