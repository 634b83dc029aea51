#pragma once

#include <QWidget>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ReportSending;

// The report e-mail window ("ENVOI CR"): sender, recipient (editable), copy,
// subject, attachment and the message, then "Envoi de l'email".
class TForm_mail : public QWidget {
    Q_OBJECT
public:
    explicit TForm_mail(ReportSending &sending, QWidget *parent = nullptr);

    // Shows the window with a fresh report and message.
    void present();

signals:
    // "Annuler": closed without sending.
    void cancelled();

private:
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
};
