/*
 * Drives one log engine with simulated typing and reads its log back as text, so that tests can
 * compare several stations. The constructor prepares the engine, log() types a QSO through the
 * same key path as a user, and waitFor() keeps the event loop turning while other threads work.
 */
#include "TestStation.h"

#include "model/LogColumns.h"
#include "support/LogEngineFixture.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QThread>

// Each initialiser uses members declared before it: folder needs dir, and engine needs folder,
// dialogs and clock. Keep that order in the class.
TestStation::TestStation(const QString &stationName, const QString &programFolder)
    : name(stationName), folder(programFolder.isEmpty() ? dir.path() : programFolder),
      engine(ProgramFolders::under(folder), dialogs, clock, QStringLiteral("V1.0"))
{
    prepareTestEngine(engine, cw);
}

bool TestStation::reopen()
{
    const QString path = engine.info.WorkFileName;
    if (!QFileInfo::exists(path) || !engine.workFile.LoadWorkFile(path))
        return false;
    // Reached only after a successful load, so a file that fails to load does not become the
    // working file.
    engine.workFile.useAsWorkingFile(path);
    engine.session.CalculClick();
    return true;
}

bool TestStation::join(const QString &uri)
{
    QString error;
    const bool joined = engine.network.join(uri, name, &error);
    EXPECT_TRUE(joined) << error.toStdString();
    return joined;
}

void TestStation::log(const QString &call, const QString &band)
{
    LogModel &log = engine.log;
    engine.session.setCursor(log.lastRow(), ColCall);
    log.setCell(ColBand, log.lastRow(), band);
    // The band is set both in the entry row's cell and as the current band before the first key is
    // typed.
    engine.bands.CurrentBand = BandIndexOfName(band);
    keys.type(call + QStringLiteral("\r"));
}

int TestStation::rowOf(const QString &call) const
{
    // The last row is the entry row, not a QSO, so it is left out. QSO rows start at 1, which
    // leaves 0 to mean not found.
    for (int row = 1; row < engine.log.lastRow(); ++row)
        if (engine.log.cells(ColCall, row) == call)
            return row;
    return 0;
}

QStringList TestStation::qsos() const
{
    QStringList lines;
    for (int row = 1; row < engine.log.lastRow(); ++row) {
        QStringList cells;
        for (int col = 0; col < kLogColumnCount; ++col)
            if (col != ColNr)
                cells << engine.log.cells(col, row);
        lines << cells.join(u'|');
    }
    return lines;
}

bool waitFor(const std::function<bool()> &done, int maxMs)
{
    QDeadlineTimer deadline(maxMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        // Handles events in this thread, then sleeps briefly to leave time to the others. `done`
        // is tested before the deadline, so it is asked at least once.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return true;
}
