#pragma once

#include <QString>

// The keying output: the transmitter is keyed while the line is down. The
// keyer calls it from its own thread only.
class KeyLine {
public:
    virtual ~KeyLine() = default;
    // Keys (true) or releases (false). False when the line could not be
    // switched; errorText() then says why, in French, naming the port.
    virtual bool setKeyDown(bool down) = 0;
    virtual QString errorText() const = 0;
};
