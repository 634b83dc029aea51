#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWindow;
class ReportSending;

// The report e-mail window ("ENVOI CR"): sender, recipient (editable), copy,
// subject, attachment and the message, then "Envoi de l'email".
class TForm_mail : public QWidget {
    Q_OBJECT
public:
    explicit TForm_mail(ReportSending &sending, QWidget *parent = nullptr);

    // Shows the window; as it becomes the active window the report is
    // written again and a fresh message prepared.
    void present();
    // "Compte SMTP"; with a note, the sending goes on once it is confirmed.
    void openAccountDialog(const QString &note = QString());

signals:
    // "Annuler": closed without sending.
    void cancelled();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // Each time the operator comes back to the window from another window of
    // the program, QSOs may have been logged meanwhile: the report and the
    // message are made again, so what leaves is never older than the log.
    void onActiveWindowChanged(QWindow *active);
    void FormActivate();
    void showMail();

    ReportSending &m_sending;
    QLabel *m_from;
    QLineEdit *m_to;
    QLabel *m_toError;
    QLabel *m_cc;
    QLabel *m_subject;
    QLabel *m_attachment;
    QPlainTextEdit *m_memo;
    QPushButton *m_send;
    bool m_opening = true;     // the next activation is the first since present()
    bool m_stale = true;       // another window was used since the last activation
    bool m_activating = false; // an activation is on its way or running
};
