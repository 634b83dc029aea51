/*
 * Answers the command line first: help, version and a bad option print their text and end the run
 * before any window exists. A normal start builds the application object, takes the
 * single-instance lock, works out the folders and hands them to Program with the platform objects.
 * Control then stays in the event loop until Program signals that it has finished.
 */
#include "CommandLine.h"
#include "Program.h"
#include "ProgramStart.h"
#include "SingleInstance.h"
#include "platform/Clock.h"
#include "platform/FileSizeLimit.h"
#include "platform/QtUserDialogs.h"
#include "platform/ToneGenerator.h"
#include "refdata/NetworkDownloader.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QToolTip>
#include <QTranslator>

#include <cstdio>

namespace {

// Where this run's files are; needs the application object, for the folder
// of the executable and the name of the user's data folder.
ProgramLayout programLayout()
{
    return layoutOf(QCoreApplication::applicationDirPath(),
                    QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
}

// The same before the windows: the help has no display to rely on.
ProgramLayout programLayout(int &argc, char **argv)
{
    // Lives only for this call, long enough for the folder lookups. Qt allows one application
    // object at a time, so this overload must not be used once main() has built its QApplication.
    const QCoreApplication core(argc, argv);
    QCoreApplication::setApplicationName(kApplicationTitle);
    return programLayout();
}

}

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLineRequest request = parseCommandLine(arguments);
    switch (request.action) {
    case CommandLineRequest::Action::Start:
        break;
    case CommandLineRequest::Action::Help:
        std::fputs(helpText(programLayout(argc, argv)).toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLineRequest::Action::Version:
        std::fputs(versionLine(QStringLiteral("kalmorinde-zvk")).toLocal8Bit().constData(), stdout);
        return 0;
    case CommandLineRequest::Action::Fail:
        std::fputs(request.error.toLocal8Bit().constData(), stderr);
        return kCommandLineErrorExit;
    }

    QApplication app(argc, argv);
    letWritesFailAtTheFileSizeLimit();
    QApplication::setApplicationName(kApplicationTitle);
    QToolTip::setFont(QFont(QStringLiteral("Times New Roman"), 10));
    // File dialogs and standard buttons in French, where the system has it.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    // Program receives references and pointers to these locals, so they are declared before it and
    // destroyed after it.
    ToneGenerator tones;
    QtUserDialogs dialogs(tones);
    // Held until main() returns, which keeps the lock for the whole run. It is tested before any
    // folder is made or setting read, so a second copy leaves the first one's files alone.
    const SingleInstance instance;
    if (!instance.isFirst()) {
        dialogs.message(kAlreadyRunning);
        return 0;
    }

    const ProgramLayout layout = programLayout();
    QDir().mkpath(layout.programDir);
    SystemClock clock;
    const ProgramFolders folders = ProgramFolders::under(layout.programDir);
    NetworkDownloader downloader(QDir(folders.ConfigDir).filePath(QStringLiteral("cache")));
    Program program(folders, {dialogs, clock, layout.shippedDir, &dialogs, &downloader, &tones});
    if (!program.start())
        return 1;
    program.engine().workFile.setBackgroundSaving(true);
    QApplication::setQuitOnLastWindowClosed(false);
    // Queued, so a finished() emitted before exec() is still acted on once the loop runs; a direct
    // quit() at that point would be lost. With quitting on the last closed window turned off, this
    // connection is what ends the loop.
    QObject::connect(&program, &Program::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    program.showStationWindow();
    return app.exec();
}
