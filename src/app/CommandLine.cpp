/*
 * Turns the arguments into a CommandLineRequest and builds the help and version texts. It prints
 * nothing and does not exit: the caller acts on the request it gets back.
 */
#include "CommandLine.h"

#include "ProgramStart.h"

#include <QCommandLineParser>
#include <QDir>

namespace {

const QString kProgramName = QStringLiteral("kalmorinde-zvk");

// The text ends with a newline and names the program, so it can be printed as it stands.
CommandLineRequest failure(const QString &what)
{
    return {CommandLineRequest::Action::Fail,
            kProgramName + QStringLiteral(" : ") + what + QStringLiteral("\nEssayez « kalmorinde-zvk --help ».\n")};
}

}

QString versionLine(const QString &programName)
{
    return programName + u' ' + QStringLiteral(ZVK_VERSION) + u'\n';
}

QString helpText(const ProgramLayout &layout)
{
    // Both folders go into one arg() call, which fills the places in a single pass: a folder name
    // that contains "%2" is left as it is.
    return QStringLiteral("Usage : kalmorinde-zvk [OPTION]\n"
                          "Logiciel de log du concours CW Kalmorinde ZVK-HF.\n"
                          "Sans option, le programme s'ouvre sur la fenêtre de la station.\n"
                          "\n"
                          "Options :\n"
                          "  -h, --help     Affiche cette aide et quitte.\n"
                          "  -v, --version  Affiche la version et quitte.\n"
                          "\n"
                          "Fichiers de travail, comptes rendus et réglages : %1\n"
                          "Fichiers livrés avec le programme : %2\n")
        .arg(QDir::toNativeSeparators(layout.programDir), QDir::toNativeSeparators(layout.shippedDir));
}

CommandLineRequest parseCommandLine(const QStringList &arguments)
{
    QCommandLineParser parser;
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, {});
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")}, {});
    parser.addOption(help);
    parser.addOption(version);
    // Qt's own error texts are English before any translator is loaded.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty())
            return failure(QStringLiteral("option inconnue : ") + unknown.first());
        // No unknown name means a known option was misused, as in "--help=x", where a value is
        // given to an option that takes none.
        return failure(QStringLiteral("option incorrecte"));
    }
    // Checked before the options, so "--help log" is an error and not a request for help. The
    // parser has already set the program's name aside.
    if (!parser.positionalArguments().isEmpty())
        return failure(QStringLiteral("argument inattendu : ") + parser.positionalArguments().first());
    // Help wins when both options are given, as in "-v -h".
    if (parser.isSet(help))
        return {CommandLineRequest::Action::Help, {}};
    if (parser.isSet(version))
        return {CommandLineRequest::Action::Version, {}};
    return {};
}
