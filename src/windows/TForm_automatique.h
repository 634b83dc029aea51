#pragma once

#include <QDialog>
#include <QTimer>

class QCheckBox;
class QComboBox;
class UserDialogs;

// "Appel automatique (touche F1)": after F1, memory 1 is keyed again after
// the chosen pause, from the end of one message to the start of the next,
// until any other key is pressed in the log.
class TForm_automatique : public QDialog {
    Q_OBJECT
public:
    explicit TForm_automatique(UserDialogs &dialogs, QWidget *parent = nullptr);

    void setIntervalIndex(int index);
    int intervalIndex() const;
    int pauseSeconds() const { return m_pauseSeconds; }
    bool repetitionWanted() const;

    // The log's keys: F1 arms the repetition, any other key ends it.
    void stopRepetition();
    void startRepetitionIfWanted(bool messageGoingOut);
    // The keyer finished a message: the pause starts now.
    void messageFinished();

signals:
    // Time to key memory 1 again.
    void repeatRequested();
    void saveRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void Timer_repetitionTimer();

    UserDialogs &m_dialogs;
    QCheckBox *m_repeat;
    QComboBox *m_interval;
    QTimer m_timer;
    int m_pauseSeconds = 7;
    bool m_running = false;
};
