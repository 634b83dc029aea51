#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

// True when every path is a readable file; otherwise says which is not.
bool allReadable(const QStringList &paths, QTextStream &err);

// "FILE --name VALUE ..." split into positional arguments and options.
struct ToolArguments {
    QStringList positional;
    QHash<QString, QString> options;

    // Nothing, with the reason in `problem`, when an option is unknown or
    // lacks its value.
    static std::optional<ToolArguments> parse(const QStringList &arguments,
                                              const QStringList &knownOptions, QString &problem);
};
