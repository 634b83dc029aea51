#pragma once

struct KeyerState;

// Sends the keyer's message buffer in Morse. The log's keys fill the buffer
// and call SendCwMessage; the keyer decides what goes out.
class CwSender {
public:
    virtual ~CwSender() = default;
    virtual void SendCwMessage() = 0;
    // The automatic repetition of memory 1 after F1.
    virtual void stopRepetition() = 0;
    virtual void startRepetitionIfWanted() = 0;
};

// Lets the program plug its keyer in after the log's keys were wired.
class CwSenderSlot : public CwSender {
public:
    explicit CwSenderSlot(CwSender &initial) : m_target(&initial) {}
    void plug(CwSender &target) { m_target = &target; }

    void SendCwMessage() override { m_target->SendCwMessage(); }
    void stopRepetition() override { m_target->stopRepetition(); }
    void startRepetitionIfWanted() override { m_target->startRepetitionIfWanted(); }

private:
    CwSender *m_target;
};
