#include "QtUserDialogs.h"

#include "ToneGenerator.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace {

int showBox(QWidget *parent, QMessageBox::Icon icon, const QString &text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, kApplicationTitle, text, buttons, parent);
    // The answers read in French whatever translations the system has.
    const std::pair<QMessageBox::StandardButton, const char16_t *> captions[] = {
        {QMessageBox::Yes, u"&Oui"}, {QMessageBox::No, u"&Non"}, {QMessageBox::Cancel, u"&Annuler"}};
    for (const auto &[button, caption] : captions) {
        if (QAbstractButton *shown = box.button(button))
            shown->setText(QString::fromUtf16(caption));
    }
    return box.exec();
}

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

void QtUserDialogs::message(const QString &text)
{
    showBox(m_window, QMessageBox::NoIcon, text, QMessageBox::Ok);
}

void QtUserDialogs::information(const QString &text)
{
    showBox(m_window, QMessageBox::Information, text, QMessageBox::Ok);
}

void QtUserDialogs::error(const QString &text)
{
    showBox(m_window, QMessageBox::Critical, text, QMessageBox::Ok);
}

bool QtUserDialogs::askOkCancel(const QString &text)
{
    return showBox(m_window, QMessageBox::Question, text, QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
}

bool QtUserDialogs::askYesNo(const QString &text)
{
    return showBox(m_window, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QString QtUserDialogs::chooseNewFile(const QString &title, const QString &filter, const QString &folder)
{
    return QFileDialog::getSaveFileName(m_window, title, folder, filter, nullptr,
                                        QFileDialog::DontConfirmOverwrite);
}

void QtUserDialogs::beep(int frequencyHz, int durationMs)
{
    m_tones.play(frequencyHz, durationMs);
}

QString QtUserDialogs::chooseExistingFile(const QString &title, const QString &filter, const QString &folder)
{
    return QFileDialog::getOpenFileName(m_window, title, folder, filter);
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
