/*
 * Asks for one of three power classes in a modal window and refuses to close until one is chosen.
 * The OK button, the window's close event and reject() each pass through FormCloseQuery(), which
 * is what lets askPowerClass() rely on an answer afterwards. The buttons keep their state between
 * calls, so a later question opens with the previous choice.
 */
#include "TForm_Choix_Puissance.h"

#include "platform/UserDialogs.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TForm_Choix_Puissance::TForm_Choix_Puissance(UserDialogs &dialogs, QWidget *parent)
    : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Form_Choix_Puissance"));
    setWindowTitle(QStringLiteral("Info sur votre puissance"));
    resize(440, 195);
    auto *layout = new QVBoxLayout(this);
    auto *question = new QLabel(QStringLiteral("Quelle est votre puissance ?"));
    question->setObjectName(QStringLiteral("StaticText1"));
    question->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    layout->addWidget(question);
    auto *choices = new QHBoxLayout;
    m_qrp = new QRadioButton(QStringLiteral("QRP (<=5W)"));
    m_qrp->setObjectName(QStringLiteral("RadioButton_QRP"));
    m_low = new QRadioButton(QStringLiteral("LOW (<=100W)"));
    m_low->setObjectName(QStringLiteral("RadioButton_Low"));
    m_high = new QRadioButton(QStringLiteral("HIGH (>100W)"));
    m_high->setObjectName(QStringLiteral("RadioButton_High"));
    // Radio buttons under one parent exclude each other, so at most one is checked. None is
    // preset, which makes the first question a real one.
    for (QRadioButton *choice : {m_qrp, m_low, m_high})
        choices->addWidget(choice);
    layout->addLayout(choices);
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("BitBtn1"));
    connect(ok, &QPushButton::clicked, this, [this] {
        if (FormCloseQuery())
            accept();
    });
    layout->addWidget(ok, 0, Qt::AlignRight);
}

bool TForm_Choix_Puissance::FormCloseQuery()
{
    if (m_qrp->isChecked() || m_low->isChecked() || m_high->isChecked())
        return true;
    m_dialogs.beep(800, 200);
    m_dialogs.message(QStringLiteral("Choisissez une puissance"));
    return false;
}

void TForm_Choix_Puissance::closeEvent(QCloseEvent *event)
{
    // Accepting the event lets the window hide, and hiding a modal dialog ends exec(). Ignoring it
    // leaves the question on screen.
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

void TForm_Choix_Puissance::reject()
{
    // Escape and the close box are the same question: a class is needed.
    if (FormCloseQuery())
        QDialog::reject();
}

QString TForm_Choix_Puissance::askPowerClass()
{
    exec();
    // QRP and LOW are tested by name and HIGH is what remains, since the window does not close
    // with all three unchecked.
    if (m_qrp->isChecked())
        return QStringLiteral("QRP");
    return m_low->isChecked() ? QStringLiteral("LOW") : QStringLiteral("HIGH");
}

bool TForm_Choix_Puissance::isQrp() const
{
    return m_qrp->isChecked();
}
