#pragma once

#include "model/SmtpSecurity.h"

#include <QString>
#include <QStringList>

// The station window's controls as its logic sees them: texts, the lists'
// choices and what is enabled or shown. The window copies this onto its
// widgets after each handler.
struct StationFields {
    QString call;            // `call`
    QString nrClub;          // `nr_club`
    QString category;        // `ComboBox_categorie` text
    int categoryIndex = 0;
    QString station;         // `Edit_station`
    QStringList dxccItems;   // `ComboBox_DXCC` items
    int dxccIndex = -1;      // -1: nothing selected
    QString operators;       // `Edit_operateurs`
    bool operatorsVisible = false;
    QString nom;
    QString adresse;         // `Adresse1`
    QString city;            // `CITY`
    QString zip;             // `Zip_town`
    QString email;           // `Edit_email`
    QString smtp;            // `Edit_SMTP`
    QString port;            // `Edit_port`
    SmtpSecurity smtpSecurity = SmtpSecurity::Automatic; // from the SMTP table, not shown
    QString club;            // `Edit_club` (hidden)
    QString fileLabel = QStringLiteral("Fichier ???");
    QString updateLabel = QStringLiteral("La BD des membres ZVK a été mises à jour");
    bool updateLabelVisible = false;
    QString dateLabel = QStringLiteral("Date du fichier : ");

    // What "rendre_actif" and the call field's handlers enable.
    bool memberNumberEnabled = false; // `nr_club` and its label
    bool dxccEnabled = false;
    bool personalEnabled = true;      // name, address, town, ZIP, category, load button
    bool okEnabled = false;
};

inline const QStringList kCategories = {QStringLiteral("A: Mono op"), QStringLiteral("B: Multi op / RC"),
                                        QStringLiteral("C: QRP (<= 5W)"), QStringLiteral("D: SWL")};
