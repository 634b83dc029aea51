#include "ProgramStart.h"

#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QTimeZone>

#include <cstdlib>

QString chooseProgramDir(const QString &executableDir)
{
    if (QFileInfo(executableDir).isWritable())
        return executableDir;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString ReadProgramVersion()
{
    QStringList parts = QStringLiteral(ZVK_VERSION).split(u'.');
    while (parts.size() < 4)
        parts << QStringLiteral("0");
    return parts.mid(0, 4).join(u'.');
}

QString longProgramVersion()
{
    return QStringLiteral("Kalmorinde ZVK-HF  Version: ") + ReadProgramVersion() + QStringLiteral(" ()");
}

std::optional<int> ReadUtcOffset()
{
    const QTimeZone zone = QTimeZone::systemTimeZone();
    if (!zone.isValid())
        return std::nullopt;
    const int biasMinutes = -zone.offsetFromUtc(QDateTime::currentDateTime()) / 60;
    const int hours = std::abs(biasMinutes) / 60;
    return biasMinutes >= 0 ? hours : -hours;
}

bool isUsableUtcOffset(int hours)
{
    return hours >= -14 && hours <= 12;
}
