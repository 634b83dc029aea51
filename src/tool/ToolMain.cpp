/*
 * Picks the subcommand from the first argument and hands what follows, with both streams, to that
 * command's function, whose return value becomes the tool's exit code. Help and version are
 * answered here on the output stream with ToolExit::Ok. A call with no argument or with an unknown
 * command puts the usage text on the error stream and gives ToolExit::Usage, so that output piped
 * to a file stays free of it.
 */
#include "ToolMain.h"

#include "ToolExit.h"

#include "AdifCommand.h"
#include "CabrilloCommand.h"
#include "DumpCommand.h"
#include "ScoreCommand.h"
#include "StatsCommand.h"
#include "VerifyCommand.h"
#include "app/CommandLine.h"

namespace {

// Goes out through QTextStream, which in Qt 6 reads a char pointer as UTF-8, so the accents need
// this literal to hold UTF-8 bytes. A command added to the dispatch below needs its entry here
// too, as nothing ties the two together.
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
    "  cabrillo FICHIER.ZVK --power HIGH|LOW|QRP [--qrp] [-o SORTIE.CBR]\n"
    "      Écrit le compte rendu Cabrillo du fichier de travail, tel que le\n"
    "      logiciel l'envoie. --power donne la puissance (sauf catégorie SWL) ;\n"
    "      QRP ou --qrp ajoute /QRP à l'indicatif. Sans -o, le fichier va sur la\n"
    "      sortie standard, octet pour octet (Windows-1252, fins de ligne CR LF).\n"
    "  adif FICHIER.ZVK --cty CTY_WT.DAT --members LISTE.CSV [-o SORTIE.ADI]\n"
    "      Écrit le journal au format ADIF, comme le logiciel ; sans -o, sur la\n"
    "      sortie standard, octet pour octet.\n"
    "  stats FICHIER.ZVK --cty CTY_WT.DAT --members LISTE.CSV [--png DOSSIER]\n"
    "      Recalcule le score et affiche, par bande, les QSO, les doublons, les\n"
    "      points et les multiplicateurs, puis la ligne de score ; --png écrit\n"
    "      les graphiques (QSO par heure, score) dans DOSSIER.\n"
    "  verifier DOSSIER --members LISTE.CSV --cty CTY_WT.DAT [--fenetre MINUTES]\n"
    "           [--uniques garder|retirer] [--penalite N] [-o DOSSIER_SORTIE]\n"
    "      Contrôle croisé des comptes rendus Cabrillo reçus par le comité :\n"
    "      rapproche chaque QSO du journal de l'autre station, recalcule les\n"
    "      scores et écrit controle.csv, resultats.csv, resultats.html et un\n"
    "      UBN_<INDICATIF>.txt par participant (dans DOSSIER sans -o).\n"
    "  --help\n"
    "      Affiche cette aide.\n"
    "  --version\n"
    "      Affiche la version.\n"
    "\n"
    "dump, score, stats et cabrillo lisent aussi le log partagé de la station :\n"
    "--serveur postgresql://zvk@MACHINE:5432/zvk à la place de FICHIER.ZVK (ou\n"
    "avec lui : la station vient alors du fichier, les QSO du serveur). Le mot\n"
    "de passe éventuel se donne dans l'URI ou par la variable PGPASSWORD.\n";

}

int runZvkTool(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.isEmpty()) {
        err << kUsage;
        return ToolExit::Usage;
    }
    const QString command = arguments.first();
    // "score LOG.ZVK --cty C" gives the command score and a rest of three arguments. A command
    // alone gets an empty list and has to deal with it.
    const QStringList rest = arguments.mid(1);
    // Options are recognised in first place only: in "dump --help" the word --help goes to
    // runDumpCommand as one more argument. The comparison is exact, so "Dump" is an unknown
    // command.
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << kUsage;
        return ToolExit::Ok;
    }
    if (command == QLatin1String("--version")) {
        out << versionLine(QStringLiteral("zvk-tool"));
        return ToolExit::Ok;
    }
    if (command == QLatin1String("dump"))
        return runDumpCommand(rest, out, err);
    if (command == QLatin1String("score"))
        return runScoreCommand(rest, out, err);
    if (command == QLatin1String("cabrillo"))
        return runCabrilloCommand(rest, out, err);
    if (command == QLatin1String("adif"))
        return runAdifCommand(rest, out, err);
    if (command == QLatin1String("stats"))
        return runStatsCommand(rest, out, err);
    if (command == QLatin1String("verifier"))
        return runVerifyCommand(rest, out, err);
    err << "zvk-tool: commande inconnue : " << command << "\n\n" << kUsage;
    return ToolExit::Usage;
}
