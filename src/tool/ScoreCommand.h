#pragma once

#include <QStringList>
#include <QTextStream>

// zvk-tool score FILE.ZVK --cty PATH --members PATH
int runScoreCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
