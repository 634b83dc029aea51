/*
 * Times the repetition of a keyed message. startRepetitionIfWanted() arms it, a single-shot timer
 * measures the pause, and repeatRequested asks for the next message; messageFinished() then starts
 * the following pause. m_running separates an armed repetition from a mere tick in the box, and
 * stopRepetition() clears it together with the timer. Opening the window disarms the repetition,
 * and closing it checks the typed pause.
 */
#include "TForm_automatique.h"

#include "platform/UserDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TForm_automatique::TForm_automatique(UserDialogs &dialogs, QWidget *parent) : QDialog(parent), m_dialogs(dialogs)
{
    setObjectName(QStringLiteral("Form_automatique"));
    setWindowTitle(QStringLiteral("Appel automatique (touche F1)"));
    auto *layout = new QVBoxLayout(this);
    m_repeat = new QCheckBox(QStringLiteral("Répétition touche F1"));
    m_repeat->setObjectName(QStringLiteral("CheckBox_repetition"));
    m_interval = new QComboBox;
    m_interval->setObjectName(QStringLiteral("ComboBox_repetition"));
    m_interval->setEditable(true);
    // Entry 0 is 2 seconds, so index 5 stands for 7. The field is editable, so other pauses can be
    // typed.
    for (int seconds = 2; seconds <= 15; ++seconds)
        m_interval->addItem(QString::number(seconds));
    auto *row = new QHBoxLayout;
    row->addWidget(m_repeat);
    row->addWidget(new QLabel(QStringLiteral("toutes les ")));
    row->addWidget(m_interval);
    row->addWidget(new QLabel(QStringLiteral("secondes")));
    layout->addLayout(row);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setObjectName(QStringLiteral("BitBtn2"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto *cancel = new QPushButton(QStringLiteral("Annuler"));
    cancel->setObjectName(QStringLiteral("BitBtn1"));
    connect(cancel, &QPushButton::clicked, this, [this] {
        // Unticked before reject(), because closing emits saveRequested and a listener must
        // already see the repetition off.
        m_repeat->setChecked(false);
        reject();
    });
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);

    m_timer.setSingleShot(true);
    // A coarse timer may end a 7 s pause a third of a second early or late.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TForm_automatique::Timer_repetitionTimer);
}

void TForm_automatique::setIntervalIndex(int index)
{
    // An index outside the list falls back to the first entry, 2 seconds.
    m_interval->setCurrentIndex(index >= 0 && index < m_interval->count() ? index : 0);
    m_pauseSeconds = m_interval->currentText().toInt();
    m_repeat->setChecked(false);
    stopRepetition();
}

int TForm_automatique::intervalIndex() const
{
    return m_interval->currentIndex();
}

bool TForm_automatique::repetitionWanted() const
{
    return m_repeat->isChecked();
}

void TForm_automatique::stopRepetition()
{
    m_running = false;
    m_timer.stop();
}

void TForm_automatique::startRepetitionIfWanted(bool messageGoingOut)
{
    if (!repetitionWanted())
        return;
    // Armed even while a message is going out; messageFinished() then starts the pause.
    m_running = true;
    // The pause runs from the end of the message.
    if (!messageGoingOut)
        m_timer.start(m_pauseSeconds * 1000);
}

void TForm_automatique::messageFinished()
{
    // A pause already running is not restarted, so a second report of the end does not lengthen
    // it.
    if (m_running && repetitionWanted() && !m_timer.isActive())
        m_timer.start(m_pauseSeconds * 1000);
}

void TForm_automatique::Timer_repetitionTimer()
{
    // Checked again because the box may have been unticked during the pause.
    if (m_running && repetitionWanted())
        emit repeatRequested();
}

void TForm_automatique::showEvent(QShowEvent *event)
{
    stopRepetition(); // no repetition while the window is open
    QDialog::showEvent(event);
}

void TForm_automatique::done(int result)
{
    // Accepting and rejecting both pass here, so the pause is checked either way. Blanks around
    // the number are allowed; zero, negative numbers and text are refused.
    bool isNumber = false;
    const int seconds = m_interval->currentText().trimmed().toInt(&isNumber);
    if (!isNumber || seconds <= 0) {
        m_dialogs.error(QStringLiteral("« %1 » n'est pas un nombre de secondes valide.").arg(m_interval->currentText()));
        return; // the window stays open, nothing is saved
    }
    // Set before the signal so that a listener reading pauseSeconds() gets the new value.
    m_pauseSeconds = seconds;
    emit saveRequested();
    QDialog::done(result);
}
