/*
 * Checks the command line at two levels: the parser called directly with a table of arguments,
 * then the built program run as a child process for its output and exit code. The build must
 * define ZVK_PROGRAM_PATH and ZVK_VERSION as string literals, and the program must exist before
 * the second test runs.
 */
#include "app/CommandLine.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

using Action = CommandLineRequest::Action;

TEST(CommandLine, HelpAndVersionAreAskedAndUnknownArgumentsFail)
{
    struct Case {
        QStringList arguments;
        Action action;
        QString error;
    };
    const Case cases[] = {
        {{}, Action::Start, {}},
        {{"--help"}, Action::Help, {}},
        {{"-h"}, Action::Help, {}},
        {{"--version"}, Action::Version, {}},
        {{"-v"}, Action::Version, {}},
        {{"--verbose"}, Action::Fail, "option inconnue : verbose"},
        {{"log.ZVK"}, Action::Fail, "argument inattendu : log.ZVK"},
        {{"--help=x"}, Action::Fail, "option incorrecte"},
    };
    for (const Case &c : cases) {
        // The program's name comes first, as in a real argument list, so the empty case is the
        // name alone and must lead to a normal start.
        const CommandLineRequest request = parseCommandLine(QStringList{"kalmorinde-zvk"} + c.arguments);
        const std::string name = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(request.action, c.action) << name;
        // The whole message is compared, including the prefix and the closing hint, so a change of
        // wording in the parser has to be repeated here.
        if (c.action == Action::Fail)
            EXPECT_EQ(request.error, "kalmorinde-zvk : " + c.error + "\nEssayez « kalmorinde-zvk --help ».\n") << name;
        else
            EXPECT_TRUE(request.error.isEmpty()) << name;
    }
}

// The real program answers without a display: no window may be opened.
TEST(CommandLine, TheProgramPrintsWithoutADisplay)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The platform choice is removed too: an inherited "offscreen" would let a program that starts
    // its GUI pass unnoticed.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    struct Case {
        QString argument;
        int exitCode;
        QByteArray outStart;
        QByteArray errStart;
    };
    const Case cases[] = {
        {"--version", 0, "kalmorinde-zvk " ZVK_VERSION "\n", ""},
        {"--help", 0, "Usage : kalmorinde-zvk [OPTION]\n", ""},
        {"-h", 0, "Usage : kalmorinde-zvk [OPTION]\n", ""},
        {"--bogus", 2, "", "kalmorinde-zvk : option inconnue : bogus"},
    };
    for (const Case &c : cases) {
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(QStringLiteral(ZVK_PROGRAM_PATH), {c.argument});
        ASSERT_TRUE(program.waitForFinished(10000)) << c.argument.toStdString();
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << c.argument.toStdString();
        EXPECT_EQ(program.exitCode(), c.exitCode) << c.argument.toStdString();
        const QByteArray out = program.readAllStandardOutput();
        // Every text starts with an empty string, so startsWith() alone would accept stray output.
        // The second half demands that the stream be empty exactly when the case expects nothing.
        EXPECT_TRUE(out.startsWith(c.outStart) && (c.outStart.isEmpty() == out.isEmpty())) << out.toStdString();
        const QByteArray err = program.readAllStandardError();
        EXPECT_TRUE(err.startsWith(c.errStart) && (c.errStart.isEmpty() == err.isEmpty())) << err.toStdString();
    }
    // A build run in place reads its shipped files beside it.
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(ZVK_PROGRAM_PATH), {QStringLiteral("--help")});
    ASSERT_TRUE(program.waitForFinished(10000));
    const QString shipped = QFileInfo(QStringLiteral(ZVK_PROGRAM_PATH)).absolutePath() + QStringLiteral("/data");
    // The newline after the path makes the match end there, so a longer path such as one ending in
    // "/data2" would fail.
    EXPECT_TRUE(QString::fromLocal8Bit(program.readAllStandardOutput())
                    .contains(QStringLiteral("Fichiers livrés avec le programme : ") + shipped + u'\n'));
}

}
