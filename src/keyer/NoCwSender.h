#pragma once

#include "CwSender.h"

#include <QString>

struct KeyerState;
class UserDialogs;

// Stands in for the Morse keyer while "Utiliser le Keyer interne" is
// unticked: nothing is keyed, and the operator is told so where the text
// would have shown.
inline const QString kKeyerNotUsed =
    QStringLiteral("Keyer interne non utilisé (menu Interfaces), non transmis : ");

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
