#pragma once

#include "CwSender.h"

struct KeyerState;
class UserDialogs;

// Stands in for the Morse keyer until one is set up: nothing is keyed, and
// the operator is told so where the text would have shown.
class NoCwSender : public CwSender {
public:
    NoCwSender(KeyerState &keyer, UserDialogs &dialogs) : m_keyer(keyer), m_dialogs(dialogs) {}

    void SendCwMessage() override;
    void stopRepetition() override {}
    void startRepetitionIfWanted() override {}

private:
    KeyerState &m_keyer;
    UserDialogs &m_dialogs;
};
