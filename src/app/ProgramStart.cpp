/*
 * Picks the folders for shipped and operator files, and turns the system's time zone into a
 * whole-hour offset.
 */
#include "ProgramStart.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTimeZone>

#include <cstdlib>

ProgramLayout layoutOf(const QString &executableDir, const QString &userDataDir)
{
    const QDir executable(executableDir);
    const QString installed = QDir::cleanPath(executable.filePath(QStringLiteral(ZVK_INSTALLED_DATA_DIR)));
    const QString beside = executable.filePath(QStringLiteral("data"));
    // The installed folder is taken only when no "data" lies beside the executable; with neither
    // present, the path beside it is still returned.
    if (!QFileInfo(beside).isDir() && QFileInfo(installed).isDir())
        return {userDataDir, installed};
    return {QFileInfo(executableDir).isWritable() ? executableDir : userDataDir, beside};
}

std::optional<int> ReadUtcOffset()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid())
        return std::nullopt;
    // UTC+2 gives 7200 seconds, so -120 minutes and -2; UTC-3:30 gives 210 minutes and 3.
    const int biasMinutes = -zone.offsetFromUtc(QDateTime::currentDateTime()) / 60;
    const int hours = std::abs(biasMinutes) / 60;
    return biasMinutes >= 0 ? hours : -hours;
}

bool isUsableUtcOffset(int hours)
{
    return hours >= -14 && hours <= 12;
}
