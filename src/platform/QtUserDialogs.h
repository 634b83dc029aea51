#pragma once

#include "UserDialogs.h"

#include <QPointer>

class QLabel;
class QWidget;
class ToneGenerator;

// The real boxes, beeps and labels of the program.
class QtUserDialogs : public UserDialogs {
public:
    explicit QtUserDialogs(ToneGenerator &tones) : m_tones(tones) {}

    // The window whose labels show the status line, the country and the
    // Morse text, and over which the boxes open.
    void attachLogWindow(QWidget *window, QLabel *statusLine, QLabel *country, QLabel *keyer);

    void message(const QString &text) override;
    void information(const QString &text) override;
    void error(const QString &text) override;
    bool askOkCancel(const QString &text) override;
    bool askYesNo(const QString &text) override;
    void beep(int frequencyHz, int durationMs) override;
    QString chooseExistingFile(const QString &title, const QString &filter, const QString &folder) override;
    QString chooseNewFile(const QString &title, const QString &filter, const QString &folder) override;
    // Boxes open over this window when no log window is attached yet.
    void setDialogParent(QWidget *window) { m_window = window; }
    void setStatusLine(const QString &text) override;
    void setCountryDisplay(const QString &text) override;
    void setKeyerDisplay(const QString &text) override;

private:
    ToneGenerator &m_tones;
    QPointer<QWidget> m_window;
    QPointer<QLabel> m_statusLine;
    QPointer<QLabel> m_country;
    QPointer<QLabel> m_keyer;
};

inline const QString kApplicationTitle = QStringLiteral("KALMORINDE_ZVK");
