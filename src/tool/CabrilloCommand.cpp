/*
 * Checks the arguments, loads the log, settles the power and emits the Cabrillo report. Bad
 * arguments end with the usage text, a log that does not load with ToolExit::Failed. The power is
 * checked in two stages: its spelling before loading, and whether it may be left out afterwards,
 * because the category is known only from the loaded station data.
 */
#include "CabrilloCommand.h"

#include "ConsoleDialogs.h"
#include "ReportOutput.h"
#include "ToolArguments.h"
#include "ToolExit.h"
#include "ToolLog.h"
#include "platform/ProgramVersion.h"
#include "reports/CabrilloWriter.h"

namespace {

const char *const kCabrilloUsage =
    "zvk-tool: usage : zvk-tool cabrillo FICHIER.ZVK [--serveur URI] --power HIGH|LOW|QRP [--qrp] [-o SORTIE.CBR]\n";

const QStringList kPowerClasses = {QStringLiteral("HIGH"), QStringLiteral("LOW"), QStringLiteral("QRP")};

int usage(QTextStream &err, const QString &problem)
{
    return badArguments(err, problem, kCabrilloUsage);
}

}

int runCabrilloCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString problem;
    // Must come before parse, which expects a value after each option it knows, while --qrp has
    // none.
    const auto report = ReportArguments::take(arguments, problem);
    if (!report)
        return usage(err, problem);
    const auto args = ToolArguments::parse(report->rest, {QStringLiteral("--power"), ToolArguments::kServerOption},
                                           problem);
    if (!args || !args->hasLogSource())
        return usage(err, problem);
    const bool powerGiven = args->options.contains(QStringLiteral("--power"));
    // Upper case lets "low" pass; the message below quotes the value as typed. An empty value
    // counts as given and is refused.
    const QString power = args->options.value(QStringLiteral("--power")).toUpper();
    if (powerGiven && !kPowerClasses.contains(power))
        return usage(err, QStringLiteral("puissance inconnue : %1 (HIGH, LOW ou QRP)")
                              .arg(args->options.value(QStringLiteral("--power"))));

    ConsoleDialogs dialogs(err);
    ToolLog file;
    if (!file.load(*args, dialogs, err))
        return ToolExit::Failed;
    // The program asks the power of every category but SWL; so does the tool.
    if (!powerGiven && AsksPowerClass(file.station.Category))
        return usage(err, QStringLiteral("la catégorie « %1 » demande la puissance (--power)")
                              .arg(file.station.Category));

    // Choosing QRP in the power window is selecting its QRP button; --qrp
    // stands for that button left selected when nothing is asked (SWL).
    PowerChoice choice;
    choice.PowerClass = power;
    // The class and the button are separate: "--power LOW --qrp" gives class LOW with QRP
    // selected.
    choice.qrpSelected = report->qrp || power == QLatin1String("QRP");
    const CabrilloWriter writer(file.log, file.station, longProgramVersion());
    return emitReport(writer.Bytes(choice), report->outputPath, QStringLiteral("Cabrillo"), out, err);
}
