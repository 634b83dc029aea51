#include "ProgramVersion.h"

#include <QStringList>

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
