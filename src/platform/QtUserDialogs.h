#pragma once

#include "AsideBox.h"
#include "UserDialogs.h"

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QVector>

class QLabel;
class QWidget;
class ToneGenerator;

// The real boxes, beeps and labels of the program. Boxes asked for inside a
// window's handler wait until it has returned, and the operator's place is
// kept around every box: see DeferredBoxes.h.
class QtUserDialogs : public UserDialogs {
public:
    explicit QtUserDialogs(ToneGenerator &tones) : m_tones(tones) {}

    // The window whose labels show the status line, the country and the
    // Morse text, and over which the boxes open.
    void attachLogWindow(QWidget *window, QLabel *statusLine, QLabel *country, QLabel *keyer);

    void message(const QString &text) override;
    void information(const QString &text) override;
    void error(const QString &text) override;
    void errorAside(const QString &text) override;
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
    struct PendingBox {
        QMessageBox::Icon icon;
        QString text;
    };
    void tell(QMessageBox::Icon icon, const QString &text);
    void showPending();
    void showPendingLater();
    int showBox(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons);

    ToneGenerator &m_tones;
    QObject m_queueOwner; // the queued showing dies with this object
    QVector<PendingBox> m_pending;
    bool m_showing = false;
    QPointer<QWidget> m_window;
    QPointer<AsideBox> m_aside;
    QPointer<QLabel> m_statusLine;
    QPointer<QLabel> m_country;
    QPointer<QLabel> m_keyer;
};

inline const QString kApplicationTitle = QStringLiteral("KALMORINDE_ZVK");
