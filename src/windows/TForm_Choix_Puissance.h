#pragma once

#include <QDialog>

class QRadioButton;
class UserDialogs;

// Asks the power class before each Cabrillo report. It cannot be left
// without an answer, and keeps its answer for the next report.
class TForm_Choix_Puissance : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Choix_Puissance(UserDialogs &dialogs, QWidget *parent = nullptr);

    // Shows the window modally and returns "HIGH", "LOW" or "QRP".
    QString askPowerClass();
    bool isQrp() const;

protected:
    void closeEvent(QCloseEvent *event) override;
    void reject() override;

private:
    bool FormCloseQuery();

    UserDialogs &m_dialogs;
    QRadioButton *m_qrp;
    QRadioButton *m_low;
    QRadioButton *m_high;
};
