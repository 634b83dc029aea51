/*
 * Switches the session between real-time and deferred entry and does the periodic work of the log
 * window's clock. A switch acts only when the other mode is on: it tells the operator, sets the
 * flag in the session and puts the cursor on a call cell. Timer1Timer reads that flag at each tick
 * to decide whether the entry row gets the current date and time, then writes a backup once the
 * period has run out.
 */
#include "EntryModes.h"

#include "LogSession.h"
#include "files/WorkFile.h"
#include "files/WorkFileInfo.h"
#include "model/Bands.h"
#include "model/LogColumns.h"
#include "model/LogFormatSettings.h"
#include "model/LogModel.h"
#include "model/StationData.h"
#include "platform/Clock.h"
#include "platform/UserDialogs.h"

#include <QDir>

EntryModes::EntryModes(LogSession &session) : m_session(session)
{
    // Counting from zero instead would make the first tick write a backup whenever the clock
    // already read 600000 ms or more.
    restartBackupPeriod();
}

void EntryModes::restartBackupPeriod()
{
    m_lastBackupMs = m_session.parts().clock.monotonicMs();
}

void EntryModes::Mode_directClick()
{
    if (m_session.RealTimeMode())
        return;
    m_session.dialogs().information(QStringLiteral("Vous passez maintenant en saisie en temps réel"));
    m_session.setRealTimeMode(true);
    // Real time is for the next QSO heard: the entry row.
    m_session.setCursor(m_session.log().lastRow(), ColCall);
}

void EntryModes::Mode_differeClick()
{
    if (!m_session.RealTimeMode())
        return;
    m_session.dialogs().information(QStringLiteral("Vous passez maintenant en saisie en temps différé"));
    m_session.setRealTimeMode(false);
    // The mode is already off, so no tick refills the time cleared here; a logged QSO under the
    // cursor keeps its own.
    if (m_session.onEntryRow())
        m_session.log().setCell(ColTime, m_session.row(), QString());
    m_session.setCol(ColCall);
}

QString EntryModes::Timer1Timer()
{
    LogSession::Parts &parts = m_session.parts();
    const QDateTime now = parts.clock.utcNow();
    const QString header = QStringLiteral("Station : ") + parts.station.StationCall
                           + QStringLiteral("    Date : ") + LogFormatSettings::dateText(now.date())
                           + QStringLiteral(" , Heure : ") + now.time().toString(QStringLiteral("HH:mm:ss"))
                           + QStringLiteral(" , Bande active : ") + parts.bands.currentName()
                           + QStringLiteral(" m");

    if (m_session.RealTimeMode() && m_session.onEntryRow())
        m_session.stampNow(m_session.row());

    // Measured on a monotonic clock, so the period goes on across midnight.
    const qint64 nowMs = parts.clock.monotonicMs();
    if (nowMs - m_lastBackupMs >= kBackupPeriodMs) {
        // Set before the save and whatever its result, so a failed backup waits a full period
        // instead of being retried at each tick.
        m_lastBackupMs = nowMs;
        writeBackup();
    }
    return header;
}

void EntryModes::writeBackup()
{
    const QString folder = m_backupFolder();
    if (folder.isEmpty())
        return;
    LogSession::Parts &parts = m_session.parts();
    parts.workFile.SaveWorkFile(QDir(folder).filePath(parts.info.WorkFileTitle));
}
