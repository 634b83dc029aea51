#include "ToolMain.h"

#include "DumpCommand.h"
#include "ScoreCommand.h"

namespace {

const char *const kUsage =
    "Usage: zvk-tool COMMAND ...\n"
    "Outil en ligne de commande du logiciel de concours Kalmorinde ZVK-HF.\n"
    "\n"
    "Commandes :\n"
    "  dump FICHIER.ZVK\n"
    "      Affiche la station et les QSO du fichier de travail (texte UTF-8,\n"
    "      champs séparés par des tabulations).\n"
    "  score FICHIER.ZVK --cty CTY_WT.DAT --members LISTE.CSV\n"
    "      Recalcule chaque QSO (Nr, indicatif, points, multiplicateur) et\n"
    "      affiche la ligne de score.\n"
    "  --help\n"
    "      Affiche cette aide.\n";

}

int runZvkTool(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.isEmpty()) {
        err << kUsage;
        return ToolExit::Usage;
    }
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << kUsage;
        return ToolExit::Ok;
    }
    if (command == QLatin1String("dump"))
        return runDumpCommand(rest, out, err);
    if (command == QLatin1String("score"))
        return runScoreCommand(rest, out, err);
    err << "zvk-tool: commande inconnue : " << command << "\n\n" << kUsage;
    return ToolExit::Usage;
}
