#include "ScoreCommand.h"

#include "ConsoleDialogs.h"
#include "ToolArguments.h"
#include "ToolCountries.h"
#include "ToolLog.h"
#include "ToolMain.h"

namespace {

const char *const kScoreUsage =
    "zvk-tool: usage : zvk-tool score FICHIER.ZVK --cty CTY_WT.DAT --members LISTE.CSV\n";

}

int runScoreCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString problem;
    const auto args = ToolArguments::parse(
        arguments, {QStringLiteral("--cty"), QStringLiteral("--members")}, problem);
    if (!args || args->positional.size() != 1 || !args->options.contains(QStringLiteral("--cty"))
        || !args->options.contains(QStringLiteral("--members"))) {
        if (!problem.isEmpty())
            err << "zvk-tool: " << problem << '\n';
        err << kScoreUsage;
        return ToolExit::Usage;
    }
    const QString ctyPath = args->options.value(QStringLiteral("--cty"));
    const QString membersPath = args->options.value(QStringLiteral("--members"));
    // The recalculation scores the member numbers as logged, like the log
    // window does; the list is checked so that a wrong path is caught early.
    if (!allReadable({ctyPath, membersPath}, err))
        return ToolExit::Failed;

    ConsoleDialogs dialogs(err);
    ToolLog file;
    if (!file.load(args->positional.first(), dialogs))
        return ToolExit::Failed;

    ToolCountries countries(ctyPath, dialogs);
    if (!countries.build(err))
        return ToolExit::Failed;
    const QString scoreLine = file.rescore(countries.resolver(), dialogs);

    for (int row = 1; row < file.log.rowCount(); ++row) {
        if (file.log.cells(ColCall, row).isEmpty())
            continue;
        out << file.log.cells(ColNr, row) << '\t' << file.log.cells(ColCall, row) << '\t'
            << file.log.cells(ColPoints, row) << '\t' << file.log.cells(ColMultiplier, row) << '\n';
    }
    out << scoreLine << '\n';
    return ToolExit::Ok;
}
