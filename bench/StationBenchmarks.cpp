// The station window looks the operator's call up at every keystroke of the
// call field; with a large member list that must still feel instant.

#include "BenchSupport.h"

#include "entry/LogEngine.h"
#include "files/Cp1252.h"
#include "files/ReferenceFileNames.h"
#include "platform/Clock.h"
#include "station/StationSetup.h"

#include <QDir>
#include <QFile>

namespace {

// Times what one keystroke in the call field costs with a large member list. The benchmark puts a
// country file and a generated member list into scratch folders, builds a LogEngine and a
// StationSetup on them, then hands callChange() a growing call; only that loop is timed. The clock
// stands still, so no run depends on the time of day.
class StoppedClock : public Clock {
public:
    QDateTime utcNow() const override { return QDateTime(QDate(2026, 3, 14), QTime(12, 0), Qt::UTC); }
    qint64 monotonicMs() const override { return 0; }
};

void writeMemberList(const QString &path, int members)
{
    QByteArray text;
    // For i = 37 the line is "F7ZAAA11;37;Prénom37;": 37 is 11 in base 36, filled up to five
    // characters with A, which keeps the calls distinct.
    for (int i = 0; i < members; ++i)
        text += Cp1252::encode(QStringLiteral("F%1Z%2;%3;Prénom%3;\r\n").arg(i % 10).arg(i, 5, 36, QLatin1Char('A')).arg(i));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size())
        qFatal("zvk_bench: cannot write the member list");
}

void BM_CallFieldKeystroke(benchmark::State &state)
{
    ScratchDir scratch;
    QuietDialogs dialogs;
    StoppedClock clock;
    const ProgramFolders folders = ProgramFolders::under(scratch.filePath(QStringLiteral(".")));
    QFile::copy(shippedCountryFile(), QDir(folders.ConfigDir).filePath(kCountryFileName));
    writeMemberList(QDir(folders.DatabaseDir).filePath(kMemberListFileName), int(state.range(0)));
    LogEngine engine(folders, dialogs, clock, QStringLiteral("bench"));
    if (!engine.countries.BuildCountryTable())
        qFatal("zvk_bench: no country table");
    StationSetup setup(engine);
    const QString call = QStringLiteral("F5BMI");
    int length = 0;
    for (auto _ : state) {
        // Runs through the lengths 1 to 5 and starts again, so the time reported is an average
        // over short and complete calls.
        length = length % call.size() + 1;
        setup.callChange(call.left(length));
    }
}
BENCHMARK(BM_CallFieldKeystroke)->Arg(10000)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}
