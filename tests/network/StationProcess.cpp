// One computer of a station as a process of its own, for the tests that
// kill it: opens (or begins) the working file of its program folder, joins
// the shared log, logs the QSOs it is given, says "LOGGED" once they are on
// disk, then runs until it is killed.
//   zvk_test_station FOLDER URI STATION CALL...
#include "support/TestStation.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 4)
        return 2;
    TestStation station(arguments[3], arguments[1]);
    station.engine.workFile.setBackgroundSaving(true);
    station.reopen();
    if (!station.engine.network.join(arguments[2], arguments[3]))
        return 3;
    for (const QString &call : arguments.mid(4)) {
        station.clock.advanceMs(61000);
        station.log(call);
    }
    station.engine.workFile.waitForSaves();
    std::printf("LOGGED %d\n", station.qsoCount());
    std::fflush(stdout);
    return app.exec();
}
