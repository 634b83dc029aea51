#pragma once

#include <QString>
#include <QStringList>

struct ProgramLayout;

// What the program's command line asks for, decided before any window
// exists, so that --help and --version work without a display.
struct CommandLineRequest {
    enum class Action { Start, Help, Version, Fail };
    Action action = Action::Start;
    QString error; // for Fail: what to print on standard error
};

inline constexpr int kCommandLineErrorExit = 2;

// `arguments` as main() received them, the program's name first.
CommandLineRequest parseCommandLine(const QStringList &arguments);

// The --help text, with the folders the program uses.
QString helpText(const ProgramLayout &layout);

// "NAME VERSION", the --version line of the program and of zvk-tool.
QString versionLine(const QString &programName);
