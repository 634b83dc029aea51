/*
 * Rescores a log and prints one tab-separated line per QSO, with its number, call, points and
 * multiplier, followed by the score line. The loading, checking and rescoring are done by
 * ToolLog::loadRescored, so the cells read afterwards hold the new results.
 */
#include "ScoreCommand.h"

#include "ConsoleDialogs.h"
#include "ToolArguments.h"
#include "ToolExit.h"
#include "ToolLog.h"

namespace {

const char *const kScoreUsage =
    "zvk-tool: usage : zvk-tool score FICHIER.ZVK|--serveur URI --cty CTY_WT.DAT --members LISTE.CSV\n";

}

int runScoreCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString problem;
    const auto args = ToolArguments::parseRescoring(arguments, {}, problem);
    if (!args)
        return badArguments(err, problem, kScoreUsage);
    ConsoleDialogs dialogs(err);
    ToolLog file;
    const std::optional<QString> scoreLine = file.loadRescored(*args, dialogs, err);
    if (!scoreLine)
        return ToolExit::Failed;

    for (int row = 1; row < file.log.rowCount(); ++row) {
        // Rows without a call are passed over, which also leaves out the empty entry row at the
        // end.
        if (file.log.cells(ColCall, row).isEmpty())
            continue;
        out << file.log.cells(ColNr, row) << '\t' << file.log.cells(ColCall, row) << '\t'
            << file.log.cells(ColPoints, row) << '\t' << file.log.cells(ColMultiplier, row) << '\n';
    }
    out << *scoreLine << '\n';
    return ToolExit::Ok;
}
