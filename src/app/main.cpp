#include "app/Program.h"
#include "app/ProgramStart.h"
#include "app/SingleInstance.h"
#include "files/FileSizeLimit.h"
#include "platform/Clock.h"
#include "platform/QtUserDialogs.h"
#include "platform/ToneGenerator.h"
#include "refdata/NetworkDownloader.h"
#include "refdata/ShippedFiles.h"

#include <QApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QToolTip>
#include <QTranslator>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    letWritesFailAtTheFileSizeLimit();
    QApplication::setApplicationName(kApplicationTitle);
    QToolTip::setFont(QFont(QStringLiteral("Times New Roman"), 10));
    // File dialogs and standard buttons in French, where the system has it.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::French), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTexts);

    ToneGenerator tones;
    QtUserDialogs dialogs(tones);
    const SingleInstance instance;
    if (!instance.isFirst()) {
        dialogs.message(kAlreadyRunning);
        return 0;
    }

    const QString executableDir = QCoreApplication::applicationDirPath();
    const QString programDir = chooseProgramDir(executableDir);
    QDir().mkpath(programDir);
    SystemClock clock;
    const ProgramFolders folders = ProgramFolders::under(programDir);
    NetworkDownloader downloader(QDir(folders.ConfigDir).filePath(QStringLiteral("cache")));
    Program program(folders, {dialogs, clock, ShippedFiles::besideExecutable(executableDir), &dialogs, &downloader, &tones});
    if (!program.start())
        return 1;
    program.engine().workFile.setBackgroundSaving(true);
    QApplication::setQuitOnLastWindowClosed(false);
    QObject::connect(&program, &Program::finished, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    program.showStationWindow();
    return app.exec();
}
