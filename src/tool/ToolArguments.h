#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

class QTextStream;

// True when every path is a readable file; otherwise says which is not.
bool allReadable(const QStringList &paths, QTextStream &err);

// Says the problem, when there is one, then the usage; gives the exit code
// of bad arguments.
int badArguments(QTextStream &err, const QString &problem, const char *usage);

// "FILE --name VALUE ..." split into positional arguments and options.
struct ToolArguments {
    QStringList positional;
    QHash<QString, QString> options;

    // Nothing, with the reason in `problem`, when an option is unknown or
    // lacks its value.
    static std::optional<ToolArguments> parse(const QStringList &arguments,
                                              const QStringList &knownOptions, QString &problem);
    // "FICHIER.ZVK --cty CTY_WT.DAT --members LISTE.CSV" and the options in
    // `more`, for the commands that rescore a log; nothing otherwise.
    static std::optional<ToolArguments> parseRescoring(const QStringList &arguments, const QStringList &more,
                                                       QString &problem);
    QString cty() const { return options.value(QStringLiteral("--cty")); }
    QString members() const { return options.value(QStringLiteral("--members")); }
    // The station's shared log, in place of (or beside) a working file.
    QString server() const { return options.value(kServerOption); }
    // One working file, or none when a server is given.
    bool hasLogSource() const { return positional.size() == 1 || (positional.isEmpty() && !server().isEmpty()); }

    static inline const QString kServerOption = QStringLiteral("--serveur");
};
