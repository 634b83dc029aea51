// The two moments of a contest where the operator waits on the program: a
// character typed in the call column of a long log (the early match scans
// every earlier call), and Return on the entry row (lookups, duplicate check,
// scoring, a new row, the working file saved, the running score updated).

#include "BenchSupport.h"
#include "RealisticLog.h"

#include "entry/LogEngine.h"
#include "files/ReferenceFileNames.h"
#include "platform/Clock.h"

#include <QDir>
#include <QFile>

namespace {

class FixedClock : public Clock {
public:
    QDateTime utcNow() const override { return QDateTime(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC); }
    qint64 monotonicMs() const override { return 0; }
};

// The log window's logic on a log of `qsoCount` QSOs, with the shipped country file
// and member list, saving into a scratch folder.
struct EntrySetup {
    explicit EntrySetup(int qsoCount)
        : folders(ProgramFolders::under(scratch.filePath(QStringLiteral(".")))),
          engine(folders, dialogs, clock, QStringLiteral("bench"))
    {
        for (const QString &name : {kCountryFileName, kMemberListFileName}) {
            const QString target = QDir(name == kCountryFileName ? folders.ConfigDir : folders.DatabaseDir).filePath(name);
            QFile::copy(QDir(QStringLiteral(ZVK_DATA_DIR)).filePath(name), target);
        }
        if (!engine.countries.BuildCountryTable())
            qFatal("zvk_bench: no country table");
        engine.station.StationCall = QStringLiteral("F5XYZ");
        engine.station.StationContinent = QStringLiteral("EU");
        engine.info.WorkFileName = QDir(folders.ContestFilesDir).filePath(QStringLiteral("BENCH.ZVK"));
        engine.info.WorkFileTitle = QStringLiteral("BENCH.ZVK");
        buildRealisticLog(engine.log, qsoCount);
        engine.session.CalculClick();
        engine.workFile.setBackgroundSaving(true); // as the program runs
    }

    ScratchDir scratch;
    QuietDialogs dialogs;
    FixedClock clock;
    ProgramFolders folders;
    LogEngine engine;
};

void typeCharacter(LogEngine &engine, QChar key)
{
    engine.entryKeys.GrilleKeyPress(key);
    const int row = engine.session.row();
    const QString text = engine.log.cells(ColCall, row) + key;
    engine.log.setCell(ColCall, row, text);
    engine.entryKeys.GrilleSetEditText(ColCall, row, text, true);
}

void BM_KeystrokeInCallColumn(benchmark::State &state)
{
    EntrySetup setup(int(state.range(0)));
    LogEngine &engine = setup.engine;
    const int entry = engine.log.lastRow();
    for (auto _ : state) {
        // Two letters typed, the third one runs the early match over the log.
        engine.log.setCell(ColCall, entry, QStringLiteral("ZZ"));
        typeCharacter(engine, u'9');
    }
}
BENCHMARK(BM_KeystrokeInCallColumn)->Arg(10000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

// Return as the program wires it, the working file saved on the saver's
// thread, in a log of 10,000 and of 100,000 QSOs: the same cost at both is
// the point. The time per Return is the wall clock's; its percentiles, by
// the wall clock and by the thread's CPU time, come as counters.
void BM_ReturnOnEntryRow(benchmark::State &state)
{
    EntrySetup setup(int(state.range(0)));
    LogEngine &engine = setup.engine;
    Latencies latencies;
    int serial = 0;
    for (auto _ : state) {
        const int entry = engine.log.lastRow();
        engine.log.setCell(ColCall, entry, QStringLiteral("F4Z%1").arg(serial++ % 676 + 100));
        engine.log.setCell(ColMember, entry, QStringLiteral("NM"));
        QChar key = u'\r';
        latencies.start();
        engine.entryKeys.GrilleKeyPress(key);
        latencies.stop();
    }
    engine.workFile.waitForSaves();
    state.counters["rows"] = engine.log.rowCount();
    latencies.report(state);
}
BENCHMARK(BM_ReturnOnEntryRow)->Arg(10000)->Arg(100000)->Iterations(300)->Unit(benchmark::kMillisecond);

// The same number of passes of a fixed 0.2 ms of CPU work on a plain
// thread: what the machine alone adds to the wall-clock figures above.
void BM_PlainThreadFixedWork(benchmark::State &state)
{
    Latencies latencies;
    for (auto _ : state) {
        latencies.start();
        for (const double start = threadCpuMs(); threadCpuMs() - start < 0.2;) {
        }
        latencies.stop();
    }
    latencies.report(state);
}
BENCHMARK(BM_PlainThreadFixedWork)->Iterations(300)->Unit(benchmark::kMillisecond);

}
