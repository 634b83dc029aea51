#pragma once

#include <QStringList>
#include <QTextStream>

// zvk-tool cabrillo FILE.ZVK --power HIGH|LOW|QRP [--qrp] [-o OUT]
int runCabrilloCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
