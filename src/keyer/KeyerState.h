#pragma once

#include <QString>

// What the keys of the log and the Morse keyer share while a message goes out.
struct KeyerState {
    QString CwMessageBuffer;  // the text still to send; keys add to it or replace it
    bool KeyerAbort = false;  // Escape: stop at the next character
    QString KeyerDisplayText; // the text shown while it is sent
};
