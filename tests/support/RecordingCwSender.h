#pragma once

#include "keyer/CwSender.h"
#include "keyer/KeyerState.h"

#include <QStringList>

// Stands in for the Morse keyer and remembers what it was asked to send.
// By default a message goes out at once and leaves the buffer empty, so each
// entry of `sent` is what one key produced. With `busy` set the text stays
// in the buffer, as while an earlier message is still being keyed: a test
// then sees whether a key adds to what is going out or replaces it.
class RecordingCwSender : public CwSender {
public:
    explicit RecordingCwSender(KeyerState &keyer) : m_keyer(keyer) {}

    void SendCwMessage() override
    {
        sent << m_keyer.CwMessageBuffer;
        if (!busy)
            m_keyer.CwMessageBuffer.clear();
    }
    void stopRepetition() override { repetition << QStringLiteral("stop"); }
    void startRepetitionIfWanted() override { repetition << QStringLiteral("start"); }

    bool busy = false;
    QStringList sent;
    QStringList repetition; // "stop" and "start", in the order asked

private:
    KeyerState &m_keyer;
};
