#pragma once

#include <QStringList>
#include <QTextStream>

// zvk-tool dump FILE.ZVK
int runDumpCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);
