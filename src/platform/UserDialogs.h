#pragma once

#include <QString>

// Everything the logic shows or asks the operator goes through here: the
// windows give the real boxes, beeps and labels, tests a recording double.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    virtual void message(const QString &text) = 0;       // plain message box
    virtual void error(const QString &text) = 0;         // error box, OK button
    virtual void beep(int frequencyHz, int durationMs) = 0;
    virtual void setStatusLine(const QString &text) = 0; // Statictext1 of the log window
    virtual void setCountryDisplay(const QString &text) = 0; // StaticText_DX_cont
};
