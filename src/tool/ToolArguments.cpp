/*
 * Splits command lines into positional arguments and options, and reports what is wrong with them.
 * The parsers only fill in a problem text and return nothing; the command then passes that text to
 * badArguments, which prints it and supplies the exit code.
 */
#include "ToolArguments.h"

#include "ToolExit.h"

#include <QFileInfo>
#include <QTextStream>

bool allReadable(const QStringList &paths, QTextStream &err)
{
    for (const QString &path : paths) {
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable()) {
            err << "zvk-tool: le fichier " << path << " est absent ou illisible.\n";
            return false;
        }
    }
    return true;
}

int badArguments(QTextStream &err, const QString &problem, const char *usage)
{
    // The problem is empty when the options are well formed but something required is missing;
    // then the usage alone is shown.
    if (!problem.isEmpty())
        err << "zvk-tool: " << problem << '\n';
    err << usage;
    return ToolExit::Usage;
}

std::optional<ToolArguments> ToolArguments::parse(const QStringList &arguments,
                                                  const QStringList &knownOptions, QString &problem)
{
    ToolArguments parsed;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        // A single dash is not an option here: "-o" would count as positional, so the report
        // commands remove it beforehand.
        if (!argument.startsWith(QLatin1String("--"))) {
            parsed.positional.append(argument);
            continue;
        }
        if (!knownOptions.contains(argument)) {
            problem = QStringLiteral("option inconnue : %1").arg(argument);
            return std::nullopt;
        }
        if (i + 1 >= arguments.size()) {
            problem = QStringLiteral("l'option %1 attend une valeur").arg(argument);
            return std::nullopt;
        }
        // The increment steps over the value so that it is not read as an argument. A repeated
        // option keeps its last value.
        parsed.options.insert(argument, arguments.at(++i));
    }
    return parsed;
}

std::optional<ToolArguments> ToolArguments::parseRescoring(const QStringList &arguments, const QStringList &more,
                                                           QString &problem)
{
    auto parsed = parse(arguments, QStringList{QStringLiteral("--cty"), QStringLiteral("--members"), kServerOption} + more,
                        problem);
    // A missing country file, member list or log source leaves the problem empty.
    if (!parsed || !parsed->hasLogSource() || parsed->cty().isEmpty() || parsed->members().isEmpty())
        return std::nullopt;
    return parsed;
}
