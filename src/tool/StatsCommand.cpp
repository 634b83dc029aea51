/*
 * Rescores a log, prints a table of figures per band with the total and the score line, and draws
 * the charts when a folder is given. The statistics are taken after loadRescored, so that they
 * rest on the rescored log. The table is written before the charts, so it is still printed when
 * saving them fails.
 */
#include "StatsCommand.h"

#include "ConsoleDialogs.h"
#include "ToolArguments.h"
#include "ToolExit.h"
#include "ToolLog.h"
#include "stats/ContestStatistics.h"
#include "stats/StatisticsCharts.h"

namespace {

const char *const kStatsUsage =
    "zvk-tool: usage : zvk-tool stats FICHIER.ZVK|--serveur URI --cty CTY_WT.DAT --members LISTE.CSV [--png DOSSIER]\n";

const QString kPng = QStringLiteral("--png");

void printBand(QTextStream &out, const QString &name, const ContestStatistics::Band &band)
{
    out << name << '\t' << band.qsos << '\t' << band.duplicates << '\t' << band.points << '\t' << band.multipliers
        << '\n';
}

}

// This list starts with the command name, but the one given to runStatsCommand must not: there
// "stats" would be taken for a working file. An empty list gives an empty first value, hence
// false.
bool statsCommandDrawsCharts(const QStringList &arguments)
{
    return arguments.value(0) == QLatin1String("stats") && arguments.contains(kPng);
}

int runStatsCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString problem;
    const auto args = ToolArguments::parseRescoring(arguments, {kPng}, problem);
    if (!args)
        return badArguments(err, problem, kStatsUsage);
    ConsoleDialogs dialogs(err);
    ToolLog file;
    const std::optional<QString> scoreLine = file.loadRescored(*args, dialogs, err);
    if (!scoreLine)
        return ToolExit::Failed;

    const ContestStatistics stats = ContestStatistics::of(file.log);
    out << "Bande\tQSO\tDoublons\tPoints\tMultis\n";
    // Only the first five bands are named in metres; later ones keep their bare name.
    for (size_t i = 0; i < stats.bands.size(); ++i)
        printBand(out, i < 5 ? stats.bands[i].name + QStringLiteral(" m") : stats.bands[i].name, stats.bands[i]);
    printBand(out, stats.total.name, stats.total);
    out << *scoreLine << '\n';

    if (args->options.contains(kPng)) {
        const QString folder = args->options.value(kPng);
        const QString failure = StatisticsCharts::saveBoth(stats, folder);
        if (!failure.isEmpty()) {
            err << "zvk-tool: " << failure << '\n';
            return ToolExit::Failed;
        }
    }
    return ToolExit::Ok;
}
