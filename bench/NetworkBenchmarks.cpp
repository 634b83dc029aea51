// The station's shared log on a real PostgreSQL server started on loopback
// (the tests' throwaway cluster): how long a QSO logged on one computer takes
// to show on another, and how long a computer that joins late takes to catch
// up with a long log. Each needs an event loop, so this program has its own
// main().

#include "support/PostgresTestServer.h"
#include "support/TestStation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

PostgresTestServer &server()
{
    static PostgresTestServer cluster;
    if (!cluster.failure().isEmpty())
        qFatal("zvk_network_bench: %s", qPrintable(cluster.failure()));
    return cluster;
}

QString callNumber(int i)
{
    return QStringLiteral("DL%1%2%3").arg(i % 10).arg(QChar(u'A' + (i / 10) % 26)).arg(QChar(u'A' + (i / 260) % 26));
}

// p50, p99 and the worst of the times measured, in milliseconds.
void reportPercentiles(benchmark::State &state, std::vector<double> times)
{
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    const auto at = [&](double q) { return times[std::min(times.size() - 1, size_t(q * double(times.size())))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = times.back();
}

void BM_QsoReachesTheOtherStation(benchmark::State &state)
{
    const QString uri = server().uri(server().createDatabase());
    TestStation run(QStringLiteral("RUN"));
    TestStation mult(QStringLiteral("MULT"));
    run.engine.workFile.setBackgroundSaving(true);
    mult.engine.workFile.setBackgroundSaving(true);
    if (!run.engine.network.join(uri, QStringLiteral("RUN")) || !mult.engine.network.join(uri, QStringLiteral("MULT"))
        || !waitFor([&] { return run.engine.network.isOnline() && mult.engine.network.isOnline(); }))
        qFatal("zvk_network_bench: the stations did not join");
    std::vector<double> times;
    int n = 0;
    for (auto _ : state) {
        run.clock.advanceMs(15000);
        const int expected = mult.qsoCount() + 1;
        QElapsedTimer timer;
        timer.start();
        run.log(callNumber(n++));
        if (!waitFor([&] { return mult.qsoCount() == expected; }))
            qFatal("zvk_network_bench: a QSO did not arrive");
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    reportPercentiles(state, times);
}
BENCHMARK(BM_QsoReachesTheOtherStation)->Iterations(500)->Unit(benchmark::kMillisecond);

void BM_LateStationCatchesUp(benchmark::State &state)
{
    const int qsos = int(state.range(0));
    const QString database = server().createDatabase();
    const QString uri = server().uri(database);
    {
        // The schema as the program makes it, then the evening of the others.
        TestStation first(QStringLiteral("RUN"));
        if (!first.engine.network.join(uri, QStringLiteral("RUN"))
            || !waitFor([&] { return first.engine.network.isOnline(); }))
            qFatal("zvk_network_bench: no server");
    }
    server().queryValue(database, QStringLiteral(
        "INSERT INTO changes (change_id, qso, station, record) "
        "SELECT gen_random_uuid(), gen_random_uuid(), 'MULT', json_build_object("
        " 'date', '14/03/2026', 'heure', to_char(timestamp '2026-03-14 06:00' + i * interval '4 seconds', 'HH24:MI'),"
        " 'bande', (ARRAY['80','40','20','15','10'])[i % 5 + 1],"
        " 'indicatif', 'K' || (i % 10) || chr(65 + (i / 10) % 26) || chr(65 + (i / 260) % 26),"
        " 'zvk', 'NM', 'rstr', '599', 'rsts', '599', 'prenom', '')::text "
        "FROM generate_series(1, %1) AS i").arg(qsos));
    std::vector<double> times;
    for (auto _ : state) {
        TestStation late(QStringLiteral("SEARCH"));
        late.engine.workFile.setBackgroundSaving(true);
        QElapsedTimer timer;
        timer.start();
        if (!late.engine.network.join(uri, QStringLiteral("SEARCH"))
            || !waitFor([&] { return late.qsoCount() == qsos && !late.engine.session.scoreText().isEmpty(); }))
            qFatal("zvk_network_bench: the late station did not catch up");
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    reportPercentiles(state, times);
}
BENCHMARK(BM_LateStationCatchesUp)->Arg(10000)->Iterations(10)->Unit(benchmark::kMillisecond);

// Return on the entry row, alone and with a server that takes the connection
// and never answers: the keys must not feel the difference.
void BM_ReturnWithTheServerSilent(benchmark::State &state)
{
    const bool networked = state.range(0) != 0;
    QTcpServer silent;
    if (!silent.listen(QHostAddress::LocalHost, 0))
        qFatal("zvk_network_bench: no loopback port");
    TestStation station(QStringLiteral("RUN"));
    station.engine.workFile.setBackgroundSaving(true);
    if (networked
        && !station.engine.network.join(QStringLiteral("postgresql://zvk@127.0.0.1:%1/zvk").arg(silent.serverPort()),
                                        QStringLiteral("RUN")))
        qFatal("zvk_network_bench: no network");
    std::vector<double> times;
    int n = 0;
    for (auto _ : state) {
        station.clock.advanceMs(15000);
        QElapsedTimer timer;
        timer.start();
        station.log(callNumber(n++));
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        state.PauseTiming();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    reportPercentiles(state, times);
}
BENCHMARK(BM_ReturnWithTheServerSilent)->Arg(0)->Arg(1)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
