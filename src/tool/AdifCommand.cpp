#include "AdifCommand.h"

#include "ConsoleDialogs.h"
#include "ReportOutput.h"
#include "ToolArguments.h"
#include "ToolCountries.h"
#include "ToolExit.h"
#include "ToolLog.h"
#include "platform/ProgramVersion.h"
#include "reports/AdifWriter.h"
#include "rules/MemberDatabase.h"

namespace {

const char *const kAdifUsage =
    "zvk-tool: usage : zvk-tool adif FICHIER.ZVK --cty CTY_WT.DAT --members LISTE.CSV [-o SORTIE.ADI]\n";

int usage(QTextStream &err, const QString &problem)
{
    return badArguments(err, problem, kAdifUsage);
}

}

int runAdifCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString problem;
    const auto report = ReportArguments::take(arguments, problem);
    if (!report)
        return usage(err, problem);
    if (report->qrp)
        return usage(err, QStringLiteral("option inconnue : --qrp"));
    const auto args = ToolArguments::parseRescoring(report->rest, {}, problem);
    if (!args)
        return usage(err, problem);
    // A missing member list would only make every station a non-member:
    // better to stop than to write a quietly wrong file.
    if (!allReadable({args->cty(), args->members()}, err))
        return ToolExit::Failed;

    ConsoleDialogs dialogs(err);
    ToolLog file;
    if (!file.load(args->positional.first(), dialogs))
        return ToolExit::Failed;
    // The working file keeps the category as last chosen, which is what the
    // station window's OK confirms.
    file.station.ConfirmedCategory = file.station.Category;

    ToolCountries countries(args->cty(), dialogs);
    if (!countries.build(err))
        return ToolExit::Failed;
    MemberDatabase members(args->members(), dialogs);
    AdifWriter writer(file.log, file.station, members, countries.resolver(), ReadProgramVersion());
    const QByteArray bytes = writer.Bytes();
    if (dialogs.hadError())
        return ToolExit::Failed;
    return emitReport(bytes, report->outputPath, QStringLiteral("ADIF"), out, err);
}
