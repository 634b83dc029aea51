#include "model/LogColumns.h"
#include "network/SharedLog.h"
#include "support/FullRecount.h"
#include "support/PostgresTestServer.h"
#include "support/TestStation.h"
#include "tool/ToolMain.h"
#include "files/ReferenceFileNames.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

// Calls the member list does not know, all different.
QString callNumber(int i)
{
    return QStringLiteral("DL%1%2%3").arg(i % 10).arg(QChar(u'A' + (i / 10) % 26)).arg(QChar(u'A' + (i / 260) % 26));
}

int dupesIn(const TestStation &station)
{
    int dupes = 0;
    for (int row = 1; row < station.engine.log.lastRow(); ++row)
        dupes += station.engine.log.cells(ColMultiplier, row).contains(QStringLiteral("DUPE")) ? 1 : 0;
    return dupes;
}

class SharedLogServerTest : public testing::Test {
protected:
    static void SetUpTestSuite() { server = std::make_unique<PostgresTestServer>(); }
    static void TearDownTestSuite() { server.reset(); }

    void SetUp() override
    {
        ASSERT_TRUE(server->failure().isEmpty()) << server->failure().toStdString();
        if (!server->isRunning()) {
            ASSERT_TRUE(server->start());
        }
        database = server->createDatabase();
        uri = server->uri(database);
    }

    int changesOnServer(const QString &where = QString()) const
    {
        return server->queryValue(database, QStringLiteral("SELECT count(*) FROM changes ") + where).toInt();
    }

    // Both computers show the same log (the numbers aside, every cell) and
    // the same score line, with nothing left to send.
    static bool agree(const TestStation &a, const TestStation &b, int qsos)
    {
        return a.qsoCount() == qsos && b.qsoCount() == qsos && a.qsos() == b.qsos()
               && a.engine.session.scoreText() == b.engine.session.scoreText()
               && a.engine.network.waiting() == 0 && b.engine.network.waiting() == 0;
    }

    static void expectRecounted(TestStation &station)
    {
        LogEngine &engine = station.engine;
        expectMatchesFullRecount(engine.log, engine.countries, engine.station,
                                 {engine.calculator.TotalPoints(), engine.calculator.TotalMultipliers()},
                                 station.name);
    }

    static inline std::unique_ptr<PostgresTestServer> server;
    QString database;
    QString uri;
};

TEST_F(SharedLogServerTest, TwoStationsLoggingAtOnceKeepOneLogAndOneScore)
{
    TestStation run(QStringLiteral("RUN"));
    TestStation mult(QStringLiteral("MULT"));
    ASSERT_TRUE(run.join(uri));
    ASSERT_TRUE(mult.join(uri));

    // Members and non-members, the same calls on other bands, some QSOs of
    // one minute on both computers.
    const QStringList members = {QStringLiteral("F6QQQ"), QStringLiteral("F5ABC"), QStringLiteral("JA1XYZ")};
    for (int i = 0; i < 30; ++i) {
        run.clock.advanceMs(i % 3 ? 20000 : 61000);
        mult.clock.utc = run.clock.utc;
        run.log(i % 10 == 0 ? members[(i / 10) % 3] : callNumber(i), QStringLiteral("40"));
        mult.log(i % 10 == 5 ? members[(i / 10) % 3] : callNumber(i), QStringLiteral("20"));
        if (i % 7 == 0)
            waitFor([] { return false; }, 10);
    }
    ASSERT_TRUE(waitFor([&] { return agree(run, mult, 60); }))
        << run.qsoCount() << " / " << mult.qsoCount();
    EXPECT_EQ(changesOnServer(), 60);
    // Which computer logged each QSO, known on both: RUN works 40 m, MULT 20 m.
    for (const TestStation *station : {&run, &mult}) {
        for (int row = 1; row <= 60; ++row)
            EXPECT_EQ(station->engine.network.sharedLog().stationOf(row),
                      station->engine.log.cells(ColBand, row) == u"40" ? u"RUN" : u"MULT")
                << row;
    }
    expectRecounted(run);
    expectRecounted(mult);
    EXPECT_TRUE(waitFor([&] { return run.engine.network.headerText() == QStringLiteral("Réseau : 2 postes"); }))
        << run.engine.network.headerText().toStdString();
}

TEST_F(SharedLogServerTest, SameCallSameBandFromBothIsOneDupeOnBoth)
{
    TestStation run(QStringLiteral("RUN"));
    TestStation mult(QStringLiteral("MULT"));
    ASSERT_TRUE(run.join(uri));
    ASSERT_TRUE(mult.join(uri));
    // Within one minute and before either has seen the other's QSO: both
    // log it; once shared, the one the server numbered second is the dupe
    // on both.
    const QStringList calls = {QStringLiteral("F6QQQ"), QStringLiteral("JA1XYZ"), callNumber(7)};
    for (const QString &call : calls) {
        run.clock.advanceMs(60000);
        mult.clock.utc = run.clock.utc;
        run.log(call);
        mult.log(call);
    }
    ASSERT_TRUE(waitFor([&] { return agree(run, mult, 6); }));
    EXPECT_EQ(dupesIn(run), 3);
    EXPECT_EQ(dupesIn(mult), 3);
    for (const QString &call : calls) {
        const int first = run.rowOf(call);
        EXPECT_FALSE(run.engine.log.cells(ColMultiplier, first).contains(QStringLiteral("DUPE"))) << call.toStdString();
        EXPECT_TRUE(run.engine.log.cells(ColMultiplier, first + 1).contains(QStringLiteral("DUPE")));
    }
    expectRecounted(mult);
}

TEST_F(SharedLogServerTest, AQsoArrivingWhileACallIsTypedLeavesTheEntryRowAsItWas)
{
    TestStation run(QStringLiteral("RUN"));
    TestStation mult(QStringLiteral("MULT"));
    ASSERT_TRUE(run.join(uri));
    ASSERT_TRUE(mult.join(uri));
    mult.engine.session.setCursor(mult.engine.log.lastRow(), ColCall);
    mult.keys.type(QStringLiteral("DL9"));
    run.log(callNumber(1));
    ASSERT_TRUE(waitFor([&] { return mult.qsoCount() == 1; }));
    EXPECT_EQ(mult.engine.session.row(), mult.engine.log.lastRow());
    EXPECT_EQ(mult.engine.log.cells(ColCall, mult.engine.log.lastRow()), QStringLiteral("DL9"));
    mult.keys.type(QStringLiteral("ZZ\r"));
    ASSERT_TRUE(waitFor([&] { return agree(run, mult, 2); }));
    EXPECT_EQ(run.rowOf(QStringLiteral("DL9ZZ")), 2);
}

TEST_F(SharedLogServerTest, ServerStoppedThenStartedEverythingArrivesOnce)
{
    TestStation run(QStringLiteral("RUN"));
    TestStation mult(QStringLiteral("MULT"));
    ASSERT_TRUE(run.join(uri));
    ASSERT_TRUE(mult.join(uri));
    int n = 0;
    for (int i = 0; i < 3; ++i) {
        run.log(callNumber(n++));
        mult.log(callNumber(n++), QStringLiteral("80"));
    }
    ASSERT_TRUE(waitFor([&] { return agree(run, mult, 6); }));

    ASSERT_TRUE(server->stop());
    for (int i = 0; i < 4; ++i) {
        run.clock.advanceMs(60000);
        mult.clock.utc = run.clock.utc;
        run.log(callNumber(n++));
        mult.log(callNumber(n++), QStringLiteral("80"));
    }
    // Each goes on alone and says what waits.
    EXPECT_EQ(run.qsoCount(), 10);
    EXPECT_TRUE(waitFor([&] {
        return run.engine.network.headerText() == QStringLiteral("Réseau : hors ligne – 4 QSO en attente");
    })) << run.engine.network.headerText().toStdString();
    EXPECT_TRUE(QFile::exists(SharedLog::sideFilePath(run.engine.info.WorkFileName)));

    ASSERT_TRUE(server->start());
    ASSERT_TRUE(waitFor([&] { return agree(run, mult, 14); }))
        << run.qsoCount() << " / " << mult.qsoCount();
    EXPECT_EQ(changesOnServer(), 14);
    EXPECT_EQ(server->queryValue(database, QStringLiteral("SELECT count(DISTINCT qso) FROM changes")).toInt(), 14);
    expectRecounted(run);
}

TEST_F(SharedLogServerTest, KilledStationSendsItsWaitingChangesOnceAfterRestart)
{
    TestStation mult(QStringLiteral("MULT"));
    ASSERT_TRUE(mult.join(uri));
    ASSERT_TRUE(waitFor([&] { return mult.engine.network.isOnline(); }));
    ASSERT_TRUE(server->stop());

    QTemporaryDir folder;
    const QStringList calls = {callNumber(1), QStringLiteral("F6QQQ"), callNumber(2), callNumber(3), callNumber(4)};
    QProcess child;
    child.start(QStringLiteral(ZVK_TEST_STATION), QStringList{folder.path(), uri, QStringLiteral("RUN")} + calls);
    ASSERT_TRUE(waitFor([&] { return child.readAllStandardOutput().contains("LOGGED 5") || child.state() == QProcess::NotRunning; }));
    ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardError().toStdString();
    ::kill(pid_t(child.processId()), SIGKILL);
    child.waitForFinished();

    ASSERT_TRUE(server->start());
    TestStation run(QStringLiteral("RUN"), folder.path());
    ASSERT_TRUE(run.reopen());
    ASSERT_EQ(run.qsoCount(), 5);
    EXPECT_EQ(run.engine.network.waiting(), 0);
    ASSERT_TRUE(run.join(uri));
    EXPECT_EQ(run.engine.network.waiting(), 5);
    ASSERT_TRUE(waitFor([&] { return agree(run, mult, 5); })) << mult.qsoCount();
    EXPECT_EQ(changesOnServer(), 5);

    // Sent again (as after a kill between storing and hearing back), they
    // are still there once.
    run.engine.network.leave();
    ASSERT_TRUE(run.reopen());
    ASSERT_TRUE(run.join(uri));
    run.clock.advanceMs(60000);
    run.log(callNumber(9));
    ASSERT_TRUE(waitFor([&] { return agree(run, mult, 6); }));
    EXPECT_EQ(changesOnServer(), 6);
}

TEST_F(SharedLogServerTest, CorrectionsAndDeletionsReachTheOtherStation)
{
    TestStation run(QStringLiteral("RUN"));
    TestStation mult(QStringLiteral("MULT"));
    ASSERT_TRUE(run.join(uri));
    ASSERT_TRUE(mult.join(uri));
    for (int i = 1; i <= 3; ++i) {
        run.clock.advanceMs(60000);
        run.log(callNumber(i));
    }
    ASSERT_TRUE(waitFor([&] { return agree(run, mult, 3); }));

    // A correction is the whole QSO as validated, on the other computer too.
    run.keys.moveTo(run.rowOf(callNumber(1)), ColCall);
    run.keys.type(QStringLiteral("\b\b\b\b\bF6QQQ\r"));
    ASSERT_EQ(run.rowOf(callNumber(1)), 0);
    ASSERT_TRUE(waitFor([&] { return agree(run, mult, 3) && mult.rowOf(QStringLiteral("F6QQQ")) == 1; }));
    EXPECT_EQ(mult.engine.log.cells(ColMember, 1), QStringLiteral("1234"));

    // A deletion made on the other computer comes back here.
    mult.engine.session.setCursor(mult.rowOf(callNumber(2)), ColCall);
    mult.engine.commands.SupprimerClick(mult.rowOf(callNumber(2)));
    ASSERT_TRUE(waitFor([&] { return agree(run, mult, 2) && run.rowOf(callNumber(2)) == 0; }));
    expectRecounted(run);
}

TEST_F(SharedLogServerTest, TwoCorrectionsOfOneQsoTheLastReceivedWinsAndTheOtherIsTold)
{
    TestStation run(QStringLiteral("RUN"));
    TestStation mult(QStringLiteral("MULT"));
    ASSERT_TRUE(run.join(uri));
    ASSERT_TRUE(mult.join(uri));
    QStringList runNotices;
    QObject::connect(&run.engine.network, &StationNetwork::notice, [&](const QString &text) { runNotices << text; });
    run.log(callNumber(1));
    ASSERT_TRUE(waitFor([&] { return agree(run, mult, 1); }));

    // MULT is correcting the QSO when RUN's correction arrives: its own,
    // validated after, reaches the server last and wins on both.
    mult.keys.moveTo(1, ColCall);
    run.keys.moveTo(1, ColCall);
    run.keys.type(QStringLiteral("\b\b\b\b\bDL7XX\r"));
    ASSERT_TRUE(waitFor([&] { return mult.engine.network.sharedLog().feedSeq() == 2; }));
    EXPECT_EQ(mult.engine.log.cells(ColCall, 1), callNumber(1)); // the cursor's QSO waits
    mult.keys.type(QStringLiteral("\b\b\b\b\bDL8YY\r"));
    ASSERT_TRUE(waitFor([&] { return agree(run, mult, 1) && run.rowOf(QStringLiteral("DL8YY")) == 1; }));
    ASSERT_EQ(runNotices.size(), 1);
    EXPECT_TRUE(runNotices[0].contains(QStringLiteral("MULT"))) << runNotices[0].toStdString();
}

TEST_F(SharedLogServerTest, LateStationCatchesUpTenThousandQsos)
{
    TestStation run(QStringLiteral("RUN"));
    ASSERT_TRUE(run.join(uri));
    run.log(QStringLiteral("F6QQQ"));
    ASSERT_TRUE(waitFor([&] { return changesOnServer() == 1; }));
    // The evening of another computer, straight into the server.
    server->queryValue(database, QStringLiteral(
        "INSERT INTO changes (change_id, qso, station, record) "
        "SELECT gen_random_uuid(), gen_random_uuid(), 'MULT', json_build_object("
        " 'date', '14/03/2026', 'heure', to_char(timestamp '2026-03-14 10:06' + i * interval '4 seconds', 'HH24:MI'),"
        " 'bande', (ARRAY['80','40','20','15','10'])[i % 5 + 1],"
        " 'indicatif', 'K' || (i % 10) || chr(65 + (i / 10) % 26) || chr(65 + (i / 260) % 26),"
        " 'zvk', 'NM', 'rstr', '599', 'rsts', '599', 'prenom', '')::text "
        "FROM generate_series(1, 9999) AS i; NOTIFY zvk_changes"));
    ASSERT_TRUE(waitFor([&] { return run.qsoCount() == 10000; })) << run.qsoCount();

    TestStation late(QStringLiteral("SEARCH"));
    ASSERT_TRUE(late.join(uri));
    ASSERT_TRUE(waitFor([&] { return agree(run, late, 10000); })) << late.qsoCount();
    EXPECT_GT(dupesIn(late), 0);
    expectRecounted(late);
}

TEST_F(SharedLogServerTest, ReturnWithTheServerSilentLogsAtOnce)
{
    // A server that takes the connection and never answers: the database
    // thread waits for it, the keys do not.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    TestStation run(QStringLiteral("RUN"));
    TestStation alone(QStringLiteral("SEUL"));
    ASSERT_TRUE(run.join(QStringLiteral("postgresql://zvk@127.0.0.1:%1/zvk").arg(silent.serverPort())));
    ASSERT_TRUE(waitFor([&] { return silent.hasPendingConnections(); }));
    std::unique_ptr<QTcpSocket> held(silent.nextPendingConnection());

    for (int i = 1; i <= 3; ++i) {
        run.clock.advanceMs(60000);
        alone.clock.utc = run.clock.utc;
        run.log(callNumber(i));
        alone.log(callNumber(i));
        EXPECT_EQ(run.qsoCount(), i);
    }
    EXPECT_EQ(run.qsos(), alone.qsos());
    EXPECT_EQ(run.engine.session.scoreText(), alone.engine.session.scoreText());
    EXPECT_EQ(run.engine.network.waiting(), 3);
    ASSERT_TRUE(waitFor([&] { return !run.engine.network.failure().isEmpty(); }));
    EXPECT_EQ(run.engine.network.headerText(), QStringLiteral("Réseau : hors ligne – 3 QSO en attente"));
    // Without a server nothing is written beside the working file.
    EXPECT_FALSE(QFile::exists(SharedLog::sideFilePath(alone.engine.info.WorkFileName)));
    EXPECT_TRUE(alone.engine.network.headerText().isEmpty());
}

TEST_F(SharedLogServerTest, ToolReadsTheStationsLogFromTheServer)
{
    TestStation run(QStringLiteral("RUN"));
    TestStation mult(QStringLiteral("MULT"));
    ASSERT_TRUE(run.join(uri));
    ASSERT_TRUE(mult.join(uri));
    for (int i = 0; i < 4; ++i) {
        run.clock.advanceMs(60000);
        mult.clock.utc = run.clock.utc;
        run.log(i == 0 ? QStringLiteral("F6QQQ") : callNumber(i));
        mult.log(i == 0 ? QStringLiteral("F6QQQ") : callNumber(i + 10), QStringLiteral("20"));
    }
    ASSERT_TRUE(waitFor([&] { return agree(run, mult, 8); }));
    mult.engine.session.CalculClick();
    ASSERT_TRUE(mult.engine.workFile.SaveWorkFile(mult.engine.info.WorkFileName));

    const auto tool = [](const QStringList &arguments, QString &out) {
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        const int code = runZvkTool(arguments, outStream, errStream);
        EXPECT_EQ(code, 0) << err.toStdString();
        return code;
    };
    // The station from the working file, the QSOs from the server: the score
    // line is the one both computers show.
    const ProgramFolders &folders = mult.engine.folders;
    QString scored;
    tool({QStringLiteral("score"), mult.engine.info.WorkFileName, QStringLiteral("--serveur"), uri,
          QStringLiteral("--cty"), QDir(folders.ConfigDir).filePath(kCountryFileName), QStringLiteral("--members"),
          QDir(folders.DatabaseDir).filePath(kMemberListFileName)},
         scored);
    EXPECT_TRUE(scored.trimmed().endsWith(mult.engine.session.scoreText().trimmed())) << scored.toStdString();

    QString dumped;
    tool({QStringLiteral("dump"), QStringLiteral("--serveur"), uri}, dumped);
    for (int row = 1; row <= 8; ++row)
        EXPECT_TRUE(dumped.contains(run.engine.log.cells(ColCall, row))) << row;

    // A server that is not there: a French reason, no output.
    server->stop();
    QString nothing;
    QString err;
    QTextStream outStream(&nothing);
    QTextStream errStream(&err);
    EXPECT_NE(runZvkTool({QStringLiteral("dump"), QStringLiteral("--serveur"), uri}, outStream, errStream), 0);
    EXPECT_TRUE(err.contains(QStringLiteral("ne répond pas"))) << err.toStdString();
    EXPECT_TRUE(nothing.isEmpty());
}

}
