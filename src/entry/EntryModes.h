#pragma once

#include <QString>

#include <functional>

class LogSession;

// Real-time and deferred entry, and the one-second clock of the log window:
// the header line, the date and time of the entry row, the backup copy.
class EntryModes {
public:
    explicit EntryModes(LogSession &session);

    void Mode_directClick();
    void Mode_differeClick();
    // Returns the header line to show.
    QString Timer1Timer();

    // The root folder of the backup drive chosen in the station window, or an
    // empty text for none.
    void setBackupFolder(std::function<QString()> folder) { m_backupFolder = std::move(folder); }
    QString backupFolder() const { return m_backupFolder(); }
    // The log window was made: the ten-minute period starts now.
    void restartBackupPeriod();

    static constexpr qint64 kBackupPeriodMs = 10 * 60 * 1000;

private:
    void writeBackup();

    LogSession &m_session;
    std::function<QString()> m_backupFolder = [] { return QString(); };
    qint64 m_lastBackupMs = 0;
};

inline const QString kRealTimeLabel = QStringLiteral("   Saisie en temps réel   ");
inline const QString kDeferredLabel = QStringLiteral("   Saisie en temps différé   ");
