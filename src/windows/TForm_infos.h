#pragma once

#include "station/StationSetup.h"

#include <QWidget>

#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The station window, shown first: the operator's call and member number,
// category, country, personal data for the reports, backup drive and e-mail
// settings, and the working file to create or load before OK opens the log.
class TForm_infos : public QWidget {
    Q_OBJECT
public:
    TForm_infos(StationSetup &setup, const QString &programVersion, QWidget *parent = nullptr);

    // Shows the window and asks the member-list question, as each time the
    // operator arrives here.
    void showAndActivate();
    void setCaption(const QString &caption) { setWindowTitle(caption); }

    // The backup places: "Aucun", then the media, network folders and home
    // folder the user can write.
    QComboBox *ComboBox_save() const { return m_save; }
    // The root folder of the chosen backup drive, or empty for "Aucun".
    QString backupFolder() const;
    QLineEdit *callField() const { return m_call; }
    // Asked before the close box or the abort button ends the program: the
    // open log is written, with its backup copy; false keeps the window.
    void setCanEnd(std::function<bool()> canEnd) { m_canEnd = std::move(canEnd); }

signals:
    // The abort button: save the settings and end.
    void abortRequested();
    // The reset: end without saving anything.
    void resetRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QWidget *buildBanner(const QString &programVersion);
    QGroupBox *buildFileGroup();
    QGroupBox *buildOperatorGroup();
    QGroupBox *buildPersonalGroup();
    QWidget *buildMailPanel();
    void fillBackupDrives();
    void showFields();
    void moveFocus(StationSetup::Focus focus);

    StationSetup &m_setup;
    std::function<bool()> m_canEnd = [] { return true; };
    QLineEdit *m_call = nullptr;
    QLineEdit *m_nrClub = nullptr;
    QLabel *m_nrClubLabel = nullptr;
    QComboBox *m_category = nullptr;
    QLineEdit *m_station = nullptr;
    QComboBox *m_dxcc = nullptr;
    QLabel *m_operatorsLabel = nullptr;
    QLineEdit *m_operators = nullptr;
    QLineEdit *m_nom = nullptr;
    QLineEdit *m_adresse = nullptr;
    QLineEdit *m_city = nullptr;
    QLineEdit *m_zip = nullptr;
    QLineEdit *m_email = nullptr;
    QLineEdit *m_smtp = nullptr;
    QLineEdit *m_port = nullptr;
    QComboBox *m_save = nullptr;
    QLabel *m_fileLabel = nullptr;
    QLabel *m_updateLabel = nullptr;
    QLabel *m_dateLabel = nullptr;
    QPushButton *m_create = nullptr;
    QPushButton *m_load = nullptr;
    QPushButton *m_ok = nullptr;
    QGroupBox *m_fileGroup = nullptr;
};
