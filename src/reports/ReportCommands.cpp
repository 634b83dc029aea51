#include "ReportCommands.h"

#include "AdifWriter.h"
#include "EmailAddress.h"
#include "entry/LogEngine.h"
#include "platform/ProgramVersion.h"
#include "platform/UserDialogs.h"

#include <QFileInfo>

ReportCommands::ReportCommands(LogEngine &engine, std::function<PowerChoice()> askPower)
    : m_engine(engine), m_askPower(std::move(askPower))
{
}

bool ReportCommands::WriteCabrilloFile()
{
    return writeCabrillo(false);
}

bool ReportCommands::RewriteCabrilloFile()
{
    return writeCabrillo(true);
}

void ReportCommands::tell(const QString &text, bool rewrite, bool error)
{
    // A box taken away from the e-mail window brings the operator back to
    // it, which rewrites the report: the same box again would never end.
    if (rewrite && text == m_lastTold)
        return;
    m_lastTold = text;
    UserDialogs &dialogs = m_engine.session.dialogs();
    error ? dialogs.error(text) : dialogs.message(text);
}

bool ReportCommands::writeCabrillo(bool rewrite)
{
    if (!rewrite && AsksPowerClass(m_engine.station.Category))
        m_power = m_askPower();
    const CabrilloWriter writer(m_engine.log, m_engine.station, longProgramVersion());
    const ReportOutcome outcome =
        writer.WriteCabrilloFile(m_engine.folders.ContestFilesDir, m_power, m_engine.session.parts().clock);
    m_cabrilloFileName = outcome.fileName;
    if (!outcome.ok()) {
        tell(outcome.error, rewrite, true);
        return false;
    }
    // A QSO whose band went missing (typed by hand, or a rig that answered
    // outside the bands) is in the report but cannot be scored as it is:
    // the operator hears of it before the committee does.
    const QStringList withoutBand = writer.QsosWithoutBand();
    if (!withoutBand.isEmpty())
        tell(kQsosWithoutBand.arg(withoutBand.join(QStringLiteral(", "))), rewrite, false);
    else
        m_lastTold.clear();
    return true;
}

bool ReportCommands::WriteAdifFile()
{
    AdifWriter writer(m_engine.log, m_engine.station, m_engine.members, m_engine.countries, ReadProgramVersion());
    const ReportOutcome outcome = writer.WriteAdifFile(m_engine.info.WorkFileName);
    m_adifFileName = outcome.fileName;
    if (!outcome.ok())
        m_engine.session.dialogs().error(outcome.error);
    return outcome.ok();
}

bool ReportCommands::writeBoth()
{
    return WriteCabrilloFile() && WriteAdifFile();
}

void ReportCommands::EcrireLogClick()
{
    if (!writeBoth())
        return;
    m_engine.session.dialogs().message(
        QStringLiteral("Les fichiers:") + QString(92, u' ') + QStringLiteral("\n\r\r-- ADIF : ") + m_adifFileName
        + QStringLiteral(",\n\r-- CABRILLO : ") + QFileInfo(m_cabrilloFileName).fileName()
        + QStringLiteral(",\n\r\ront été créés dans le répertoire \"Fichiers concours\"."));
}

void ReportCommands::CrationdufichierCabrillocompterendu1Click()
{
    if (!writeBoth())
        return;
    m_engine.session.dialogs().message(
        QStringLiteral("Les fichier Cabrillo (*.CBR) et ADIF (*.ADI), ont été créés sur le répertoire des fichiers"));
}

bool ReportCommands::Info_CRClick()
{
    const StationData &station = m_engine.station;
    if (IsValidEmail(station.OperatorEmail) && !station.SmtpServer.isEmpty() && !station.SmtpPort.isEmpty())
        return true;
    m_engine.session.dialogs().message(
        QStringLiteral("Les données fournies (EMail, SMTP, Port) ne permettent pas d'envoyer votre compte rendu\n\r"
                       "Utilisez votre propre gestionnaire d'emails"));
    return false;
}
