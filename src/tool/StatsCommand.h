#pragma once

#include <QStringList>
#include <QTextStream>

// zvk-tool stats FILE.ZVK --cty PATH --members PATH [--png DIR]
int runStatsCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

// The charts need a graphical application object; the other commands do not.
bool statsCommandDrawsCharts(const QStringList &arguments);
