#pragma once

#include "StationFields.h"

#include <QObject>

#include <functional>

class LogEngine;
class SmtpTable;

// The operator's texts that the settings keep whole: the working file keeps
// only the beginning of some of them, and not the SMTP server at all.
struct KeptStationTexts {
    QString name;
    QString address;
    QString city;
    QString email;
    QString smtpServer;
    QString smtpPort;
};

// The logic of the station window: the operator's call looked up as it is
// typed, the personal fields, the e-mail settings, and the working file
// created or loaded before OK opens the log. No widget: the window forwards
// its events here and shows `fields()`.
class StationSetup : public QObject {
    Q_OBJECT
public:
    // Controls the logic moves the focus to.
    enum class Focus { FirstControl, AfterCall, AfterMemberNumber, Adresse, Zip, BackupList };

    StationSetup(LogEngine &engine, QObject *parent = nullptr);

    const StationFields &fields() const { return m_fields; }
    void setDxccItems(const QStringList &primaries);
    void setBackupIndex(int index) { m_backupIndex = index; }
    // Fetches a fresh member list when the operator asks for one; true when
    // it was replaced. Without a downloader the update fails.
    void setMemberListUpdater(std::function<bool()> update) { m_updateMembers = std::move(update); }

    // The call field.
    void callChange(const QString &text);
    void callExit();
    void callEnter();
    QString LookupOperatorMember(const QString &call);
    // The other fields.
    void Edit_stationChange(const QString &text);
    void nr_clubChange(const QString &text);
    void ComboBox_DXCCChange(int index);
    void ComboBox_categorieChange(const QString &text, int index);
    void Edit_operateursChange(const QString &text) { m_fields.operators = text; }
    void personalFieldEdited(QString StationFields::*field, const QString &text);
    void nomDone();      // Enter or leaving `nom`
    void Adresse1Done(bool enter);
    void CITYDone(bool enter);
    void Zip_townDone();
    void Edit_emailChange(const QString &text);
    void smtpEdited(const QString &host, const QString &port);

    // The texts read from the settings at start: the e-mail and its server
    // go into the fields at once; name, address and town replace the
    // working file's copy when that copy is their beginning.
    void restoreKeptTexts(const KeptStationTexts &kept);
    // What the settings keep now: the fields, or what they were given when
    // a field was never filled in this run.
    KeptStationTexts keptTexts() const;

    // The buttons.
    void BitBtn_creerClick();
    void SpeedButton_fichierClick();
    // False when the working file could not be written: the log does not open.
    bool BitBtn_OKClick();
    void FormActivate();
    void SpeedButton_aideClick();
    bool BitBtn_init_interfacesClick(); // true when the program must end

    void UpdateOkButton();
    void rendre_actif();

signals:
    void fieldsChanged();
    void focusRequested(StationSetup::Focus focus);
    // OK: hide the station window, show the log.
    void logOpened();

private:
    void refreshFromCall();
    void setNrClub(const QString &text);
    void resolveStationCountry(const QString &stationCall, bool keepSelectionWhenUnknown);
    void applyLoadedStation();
    // The server the operator set for the kept e-mail, over the table's.
    void restoreKeptSmtp();
    void showMemberListDate(const QString &prefix);
    void reportSmtpTableError(const QString &error);

    LogEngine &m_engine;
    StationFields m_fields;
    int m_backupIndex = 0;
    QString m_smtpTableError; // the last one shown, until the table reads again
    KeptStationTexts m_kept;
    // The call whose member the fields show: tabbing through the call field
    // does not look it up again, which would wipe what a loaded file gave.
    QString m_memberOfCall;
    std::function<bool()> m_updateMembers = [] { return false; };
};

inline const QString kCallMissingMessage =
    QStringLiteral("         Vous devez taper le call de la station           ");
inline const QString kMemberListMissingMessage =
    QStringLiteral("La base de données ZVK est absente; la recherche des membres ZVK est impossible");
inline const QString kMemberListQuestion =
    QStringLiteral("Voulez-vous mettre à jour la base de données des membres ?");
inline const QString kMemberListUpdateFailed =
    QStringLiteral("La mise à jour de la BD a échoué; votre connexion Internet est-elle OK ?");
