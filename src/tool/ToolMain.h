#pragma once

#include <QStringList>
#include <QTextStream>

// The command line of zvk-tool, apart from the process: arguments without
// the program name, and the two output streams. Returns the exit code.
int runZvkTool(const QStringList &arguments, QTextStream &out, QTextStream &err);

namespace ToolExit {
inline constexpr int Ok = 0;
inline constexpr int Failed = 1; // a file could not be read
inline constexpr int Usage = 2;  // bad arguments
}
