#include "ScoreCommand.h"

#include "ConsoleDialogs.h"
#include "ToolArguments.h"
#include "ToolLog.h"
#include "ToolMain.h"
#include "files/ReferenceFileNames.h"
#include "rules/CountryResolver.h"
#include "rules/QsoScorer.h"
#include "rules/ScoreCalculator.h"

#include <QFileInfo>
#include <QTemporaryDir>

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

    // The derived country table is a scratch file here: nothing of the
    // operator's is written.
    QTemporaryDir scratch;
    CountryResolver countries(ctyPath, scratch.filePath(kCountryTableFileName), dialogs);
    if (!scratch.isValid() || !countries.BuildCountryTable()) {
        err << "zvk-tool: la table des pays n'a pas pu être construite depuis " << ctyPath << ".\n";
        return ToolExit::Failed;
    }
    countries.CountryOfCall(file.station.StationCall);
    file.station.StationContinent = countries.LastContinent();

    QsoScorer scorer(file.log, countries, file.station, dialogs);
    ScoreCalculator calculator(file.log, scorer, countries, dialogs);
    const QString scoreLine = calculator.RecalculateScore();

    for (int row = 1; row < file.log.rowCount(); ++row) {
        if (file.log.cells(ColCall, row).isEmpty())
            continue;
        out << file.log.cells(ColNr, row) << '\t' << file.log.cells(ColCall, row) << '\t'
            << file.log.cells(ColPoints, row) << '\t' << file.log.cells(ColMultiplier, row) << '\n';
    }
    out << scoreLine << '\n';
    return ToolExit::Ok;
}
