#pragma once

#include "CabrilloWriter.h"

#include <QString>

#include <functional>

class LogEngine;

// The report commands of the log window: the Cabrillo report (after the
// power class) and the ADIF file, and the check before the e-mail window.
class ReportCommands {
public:
    // `askPower` shows the power window and returns its answer.
    ReportCommands(LogEngine &engine, std::function<PowerChoice()> askPower);

    static inline const QString kQsosWithoutBand = QStringLiteral(
        "QSO sans bande connue : n° %1.\nIls figurent dans le compte rendu Cabrillo sans fréquence ; "
        "corrigez leur bande avant d'envoyer le compte rendu.");

    // The Cabrillo report; false, with the reason shown, when it failed.
    bool WriteCabrilloFile();
    // The same report written again for the e-mail window the operator came
    // back to: the power class answered at its opening stands, and a warning
    // is not given twice in a row.
    bool RewriteCabrilloFile();
    bool WriteAdifFile();
    void EcrireLogClick();
    void CrationdufichierCabrillocompterendu1Click();
    // True when the e-mail settings allow the e-mail window to open; the
    // operator is told otherwise.
    bool Info_CRClick();

    const QString &CabrilloFileName() const { return m_cabrilloFileName; }
    const QString &AdifFileName() const { return m_adifFileName; }
    const PowerChoice &power() const { return m_power; }

private:
    bool writeCabrillo(bool rewrite);
    // Shows `text` unless a rewrite would repeat the last warning.
    void tell(const QString &text, bool rewrite, bool error);
    bool writeBoth();

    LogEngine &m_engine;
    std::function<PowerChoice()> m_askPower;
    PowerChoice m_power;
    QString m_cabrilloFileName;
    QString m_adifFileName;
    QString m_lastTold;
};
