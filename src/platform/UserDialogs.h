#pragma once

#include <QString>

// Everything the logic shows or asks the operator goes through here: the
// windows give the real boxes, beeps and labels, tests a recording double.
class UserDialogs {
public:
    virtual ~UserDialogs() = default;

    virtual void message(const QString &text) = 0;      // plain message box
    virtual void information(const QString &text) = 0;  // information icon, OK
    virtual void error(const QString &text) = 0;        // error icon, OK
    // An error box that stays beside the windows without taking the keys,
    // for what goes wrong while the operator types.
    virtual void errorAside(const QString &text) { error(text); }
    virtual bool askOkCancel(const QString &text) = 0;  // question icon; true for OK
    virtual bool askYesNo(const QString &text) = 0;     // question icon; true for Yes
    virtual void beep(int frequencyHz, int durationMs) = 0;
    // An existing file chosen by the operator, or an empty text.
    virtual QString chooseExistingFile(const QString &title, const QString &filter,
                                       const QString &folder) = 0;
    // A file name to create (an existing file may be chosen), or an empty text.
    virtual QString chooseNewFile(const QString &title, const QString &filter, const QString &folder) = 0;

    virtual void setStatusLine(const QString &text) = 0;     // Statictext1 of the log window
    virtual void setCountryDisplay(const QString &text) = 0; // StaticText_DX_cont
    virtual void setKeyerDisplay(const QString &text) = 0;   // Panel1: the Morse text going out
};
