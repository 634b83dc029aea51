#include "StatsCommand.h"

#include "ConsoleDialogs.h"
#include "ToolArguments.h"
#include "ToolCountries.h"
#include "ToolLog.h"
#include "ToolMain.h"
#include "stats/ContestStatistics.h"
#include "stats/StatisticsCharts.h"

namespace {

const char *const kStatsUsage =
    "zvk-tool: usage : zvk-tool stats FICHIER.ZVK --cty CTY_WT.DAT --members LISTE.CSV [--png DOSSIER]\n";

const QString kPng = QStringLiteral("--png");

void printBand(QTextStream &out, const QString &name, const ContestStatistics::Band &band)
{
    out << name << '\t' << band.qsos << '\t' << band.duplicates << '\t' << band.points << '\t' << band.multipliers
        << '\n';
}

}

bool statsCommandDrawsCharts(const QStringList &arguments)
{
    return arguments.value(0) == QLatin1String("stats") && arguments.contains(kPng);
}

int runStatsCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString problem;
    const auto args = ToolArguments::parse(arguments, {QStringLiteral("--cty"), QStringLiteral("--members"), kPng},
                                           problem);
    if (!args || args->positional.size() != 1 || !args->options.contains(QStringLiteral("--cty"))
        || !args->options.contains(QStringLiteral("--members"))) {
        if (!problem.isEmpty())
            err << "zvk-tool: " << problem << '\n';
        err << kStatsUsage;
        return ToolExit::Usage;
    }
    const QString ctyPath = args->options.value(QStringLiteral("--cty"));
    if (!allReadable({ctyPath, args->options.value(QStringLiteral("--members"))}, err))
        return ToolExit::Failed;

    ConsoleDialogs dialogs(err);
    ToolLog file;
    if (!file.load(args->positional.first(), dialogs))
        return ToolExit::Failed;
    ToolCountries countries(ctyPath, dialogs);
    if (!countries.build(err))
        return ToolExit::Failed;
    const QString scoreLine = file.rescore(countries.resolver(), dialogs);

    const ContestStatistics stats = ContestStatistics::of(file.log);
    out << "Bande\tQSO\tDoublons\tPoints\tMultis\n";
    for (size_t i = 0; i < stats.bands.size(); ++i)
        printBand(out, i < 5 ? stats.bands[i].name + QStringLiteral(" m") : stats.bands[i].name, stats.bands[i]);
    printBand(out, stats.total.name, stats.total);
    out << scoreLine << '\n';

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
