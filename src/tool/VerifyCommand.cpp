/*
 * Runs the cross-check of a folder of logs from the command line. Arguments are checked first,
 * then the folder, the country file and the member list, so that a mistake there is reported
 * before the logs are read. The logs then go through LogFolder, ContestVerifier and VerifyReports
 * in turn, carried by one ContestCheck that gathers logs, refusals, options and results. Bad
 * arguments end in badArguments with the usage text, other failures in ToolExit::Failed; refused
 * logs are listed but do not make the run fail.
 */
#include "VerifyCommand.h"

#include "ConsoleDialogs.h"
#include "ReportOutput.h"
#include "ToolArguments.h"
#include "ToolCountries.h"
#include "ToolExit.h"
#include "rules/MemberListIndex.h"
#include "verify/ContestVerifier.h"
#include "verify/LogFolder.h"
#include "verify/VerifyReports.h"

#include <QDir>
#include <QFileInfo>

namespace {

const char *const kVerifyUsage =
    "zvk-tool: usage : zvk-tool verifier DOSSIER --members LISTE.CSV --cty CTY_WT.DAT\n"
    "                  [--fenetre MINUTES] [--uniques garder|retirer] [--penalite N] [-o DOSSIER_SORTIE]\n";

const QString kWindow = QStringLiteral("--fenetre");
const QString kUniques = QStringLiteral("--uniques");
const QString kPenalty = QStringLiteral("--penalite");

// Beyond these a QSO would match anything, or a penalty wipe out any score.
constexpr int kLargestWindow = 120;
constexpr int kLargestPenalty = 100;

// The number when it is whole and within low to high, both ends included. With 1 and 120, "120"
// passes while "0", "121" and "5x" give nothing. The ok flag is needed because toInt returns 0 on
// a text it cannot read, and 0 is a permitted penalty.
std::optional<int> boundedNumber(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < low || value > high)
        return std::nullopt;
    return value;
}

}

int runVerifyCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString problem;
    // The report arguments may include --qrp, which belongs to the cabrillo command; for a folder
    // of logs it is refused as an unknown option.
    const auto report = ReportArguments::take(arguments, problem);
    if (!report || report->qrp)
        return badArguments(err, report ? QStringLiteral("option inconnue : --qrp") : problem, kVerifyUsage);
    const auto args = ToolArguments::parseRescoring(report->rest, {kWindow, kUniques, kPenalty}, problem);
    if (!args)
        return badArguments(err, problem, kVerifyUsage);

    // An option left out keeps the default VerifyOptions gives it, hence the contains test before
    // each value is read.
    VerifyOptions options;
    if (args->options.contains(kWindow)) {
        const auto window = boundedNumber(args->options.value(kWindow), 1, kLargestWindow);
        if (!window)
            return badArguments(err, QStringLiteral("--fenetre attend un nombre de minutes de 1 à %1").arg(kLargestWindow),
                                kVerifyUsage);
        options.windowMinutes = *window;
    }
    if (args->options.contains(kUniques)) {
        const QString uniques = args->options.value(kUniques);
        if (uniques != QLatin1String("garder") && uniques != QLatin1String("retirer"))
            return badArguments(err, QStringLiteral("--uniques attend garder ou retirer"), kVerifyUsage);
        options.keepUniques = uniques == QLatin1String("garder");
    }
    if (args->options.contains(kPenalty)) {
        const auto penalty = boundedNumber(args->options.value(kPenalty), 0, kLargestPenalty);
        if (!penalty)
            return badArguments(err, QStringLiteral("--penalite attend un nombre de 0 à %1").arg(kLargestPenalty),
                                kVerifyUsage);
        options.penalty = *penalty;
    }

    const QString folder = args->positional.first();
    if (!QFileInfo(folder).isDir()) {
        err << "zvk-tool: le dossier " << folder << " est absent.\n";
        return ToolExit::Failed;
    }
    if (!allReadable({args->cty(), args->members()}, err))
        return ToolExit::Failed;
    ConsoleDialogs dialogs(err);
    ToolCountries countries(args->cty(), dialogs);
    if (!countries.build(err))
        return ToolExit::Failed;
    MemberListIndex members(args->members());
    members.refresh();
    if (members.unreadable()) {
        err << "zvk-tool: la liste des membres " << args->members() << " ne peut pas être lue.\n";
        return ToolExit::Failed;
    }

    LogFolder read = LogFolder::read(folder);
    ContestCheck check;
    check.logs = std::move(read.logs);
    check.refused = std::move(read.refused);
    check.options = options;
    // The logs are moved into check first, because the results refer to them by position
    // (logIndex); they must stay in this order until the reports are written.
    check.checks = ContestVerifier(countries.resolver(), members, options).check(check.logs);

    const QString outputFolder = report->outputPath.isEmpty() ? folder : report->outputPath;
    if (const auto failure = VerifyReports::writeAll(check, outputFolder)) {
        err << "zvk-tool: " << *failure << '\n';
        return ToolExit::Failed;
    }

    qsizetype qsoCount = 0;
    for (const CabrilloLog &log : check.logs)
        qsoCount += qsizetype(log.qsos.size());
    for (const RefusedFile &file : check.refused)
        out << "Fichier refusé : " << file.fileName << " : " << file.reason << '\n';
    out << check.logs.size() << " journaux contrôlés (" << qsoCount << " QSO), " << check.refused.size()
        << " fichier(s) refusé(s). Résultats dans " << QDir::toNativeSeparators(outputFolder) << ".\n";
    return ToolExit::Ok;
}
