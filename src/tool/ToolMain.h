#pragma once

#include <QStringList>
#include <QTextStream>

// The command line of zvk-tool, apart from the process: arguments without
// the program name, and the two output streams. Returns the exit code.
int runZvkTool(const QStringList &arguments, QTextStream &out, QTextStream &err);
