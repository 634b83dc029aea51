#pragma once

#include <QStringList>
#include <QTextStream>

// zvk-tool adif FILE.ZVK --cty PATH --members PATH [-o OUT]
int runAdifCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
