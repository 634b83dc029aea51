/*
 * Puts messages, questions, beeps and label texts on screen. Boxes that only tell go through the
 * m_pending queue, which is emptied at once or, when a handler scope is alive or a box is up, from
 * the event loop. Questions skip the queue and open directly, then schedule whatever gathered
 * meanwhile. Both kinds pass through showBox, whose m_showing flag stops the queue from opening a
 * box over another.
 */
#include "QtUserDialogs.h"

#include "DeferredBoxes.h"
#include "ToneGenerator.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopedValueRollback>

#include <utility>

namespace {

int execBox(QWidget *parent, QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, kApplicationTitle, text, buttons, parent);
    // The answers read in French whatever translations the system has.
    const std::pair<QMessageBox::StandardButton, const char16_t *> captions[] = {
        {QMessageBox::Yes, u"&Oui"}, {QMessageBox::No, u"&Non"}, {QMessageBox::Cancel, u"&Annuler"}};
    for (const auto &[button, caption] : captions) {
        // button() returns null for an answer this box does not offer.
        if (QAbstractButton *shown = box.button(button))
            shown->setText(QString::fromUtf16(caption));
    }
    return box.exec();
}

// The labels are held in QPointers, so before a window is attached, or once it is destroyed, the
// text is simply dropped.
void setLabel(QLabel *label, const QString &text)
{
    if (label)
        label->setText(text);
}

}

void QtUserDialogs::attachLogWindow(QWidget *window, QLabel *statusLine, QLabel *country, QLabel *keyer)
{
    m_window = window;
    m_statusLine = statusLine;
    m_country = country;
    m_keyer = keyer;
}

int QtUserDialogs::showBox(QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons)
{
    // The rollback restores the previous value, not false: a question closing over another box
    // leaves the flag set for the one still up.
    QScopedValueRollback showing(m_showing, true);
    // The box's event loop may delete this widget, in which case the QPointer reads null below.
    const QPointer<QWidget> hadKeys = QApplication::focusWidget();
    const int answer = execBox(m_window, icon, text, buttons);
    // Without a window manager nobody hands the keys back to the window
    // that had them; with one, this is what it would have done anyway.
    if (hadKeys && hadKeys->isVisible()) {
        hadKeys->activateWindow();
        hadKeys->setFocus();
    }
    return answer;
}

void QtUserDialogs::tell(QMessageBox::Icon icon, const QString &text)
{
    // Queued even when it can show at once, so it comes after those already waiting.
    m_pending.append({icon, text});
    if (DeferredBoxes::active() || m_showing)
        showPendingLater();
    else
        showPending();
}

void QtUserDialogs::showPendingLater()
{
    if (!m_pending.isEmpty())
        QMetaObject::invokeMethod(&m_queueOwner, [this] { showPending(); }, Qt::QueuedConnection);
}

void QtUserDialogs::showPending()
{
    // Another box is up (this runs inside its event loop): the waiting ones
    // follow when it closes.
    if (m_showing)
        return;
    while (!m_pending.isEmpty()) {
        // Taken out before it opens, because its event loop can add more. If B is asked for while
        // A is up, B's queued call returns at the check above, and this loop shows B once A
        // closes.
        const PendingBox box = m_pending.takeFirst();
        showBox(box.icon, box.text, QMessageBox::Ok);
    }
}

void QtUserDialogs::message(const QString &text)
{
    tell(QMessageBox::NoIcon, text);
}

void QtUserDialogs::information(const QString &text)
{
    tell(QMessageBox::Information, text);
}

void QtUserDialogs::error(const QString &text)
{
    tell(QMessageBox::Critical, text);
}

void QtUserDialogs::errorAside(const QString &text)
{
    // One box at a time: a new failure replaces the text of the one up.
    if (!m_aside) {
        // The box deletes itself on closing, which empties this QPointer, so the next failure
        // builds a new one.
        m_aside = new AsideBox(m_window);
        m_aside->setWindowTitle(kApplicationTitle);
    }
    m_aside->tell(text);
}

bool QtUserDialogs::askOkCancel(const QString &text)
{
    const bool ok = showBox(QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
    // Boxes asked for during the question could not show then. They are scheduled rather than
    // shown here, so the caller gets its answer first.
    showPendingLater();
    return ok;
}

bool QtUserDialogs::askYesNo(const QString &text)
{
    const bool yes = showBox(QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    showPendingLater();
    return yes;
}

QString QtUserDialogs::chooseNewFile(const QString &title, const QString &filter, const QString &folder)
{
    // An existing file is accepted without a question, so asking before overwriting falls to the
    // caller. Cancelling gives an empty string.
    return QFileDialog::getSaveFileName(m_window, title, folder, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void QtUserDialogs::beep(int frequencyHz, int durationMs)
{
    m_tones.play(frequencyHz, durationMs);
}

QString QtUserDialogs::chooseExistingFile(const QString &title, const QString &filter, const QString &folder)
{
    QFileDialog dialog(m_window, title, folder, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // The name field starts on the filter's pattern ("*.ZVK"), which the
    // operator may overtype with a name.
    static const QRegularExpression firstPattern(QStringLiteral(R"(\(([^\s)]+))"));
    // "Journal (*.ZVK *.TXT)" gives "*.ZVK"; a filter without parentheses gives nothing and leaves
    // the name field alone.
    const QString pattern = firstPattern.match(filter).captured(1);
    if (!pattern.isEmpty())
        dialog.selectFile(pattern);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

void QtUserDialogs::setStatusLine(const QString &text)
{
    setLabel(m_statusLine, text);
}

void QtUserDialogs::setCountryDisplay(const QString &text)
{
    setLabel(m_country, text);
}

void QtUserDialogs::setKeyerDisplay(const QString &text)
{
    setLabel(m_keyer, text);
}
