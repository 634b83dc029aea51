#include "app/LogEngine.h"
#include "app/ProgramStart.h"
#include "files/ReferenceFileNames.h"
#include "log/TForm_main.h"
#include "platform/Clock.h"
#include "platform/QtUserDialogs.h"
#include "platform/ToneGenerator.h"
#include "refdata/ShippedFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>

namespace {

// Until the station window exists the log opens straight on this file.
const QString kScratchWorkFile = QStringLiteral("Brouillon.ZVK");

}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(kApplicationTitle);

    const QString executableDir = QCoreApplication::applicationDirPath();
    QDir().mkpath(chooseProgramDir(executableDir));
    const ProgramFolders folders = ProgramFolders::under(chooseProgramDir(executableDir));
    const ShippedFiles shipped(ShippedFiles::besideExecutable(executableDir));
    shipped.installMissing(folders);

    ToneGenerator tones;
    QtUserDialogs dialogs(tones);
    SystemClock clock;
    LogEngine engine(folders, dialogs, clock, programVersion());

    if (!shipped.installCountryFileIfMissing(folders) || !engine.countries.BuildCountryTable()) {
        dialogs.message(kCountryFileMissing);
        return 1;
    }

    engine.workFile.setBackgroundSaving(true);
    engine.info.WorkFileName = QDir(folders.ContestFilesDir).filePath(kScratchWorkFile);
    engine.info.WorkFileTitle = kScratchWorkFile;
    TForm_main window(engine, &dialogs);
    engine.book.ResetLogGrid();
    if (QFile::exists(engine.info.WorkFileName))
        engine.workFile.LoadWorkFile(engine.info.WorkFileName);
    engine.countries.CountryOfCall(engine.station.StationCall);
    engine.station.StationContinent = engine.countries.LastContinent();
    engine.session.CalculClick();
    engine.workFile.SaveWorkFile(engine.info.WorkFileName);

    window.show();
    window.startLogging();
    return app.exec();
}
