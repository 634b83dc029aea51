/*
 * These tests check what a station keeps when its logging and the shared log part ways: a stop
 * between two writes, a spell without the network, or no server at all. Each one runs a station
 * against a port that refuses connections, so its changes stay waiting. Two of them then destroy
 * that station and start a second on the same folder. The second must reopen the working file
 * first and join afterwards, because joining is what brings the QSOs and identities of the side
 * file back into the log.
 */
#include "model/LogColumns.h"
#include "network/SharedLog.h"
#include "support/TestStation.h"

#include <QDateTime>
#include <QFile>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

// A loopback port where nothing listens: the station logs offline, keeping
// every change for later.
QString refusedServer()
{
    // Port 0 lets the system pick a free port. The probe is destroyed on return, after its number
    // has been put in the address, so the port is closed by the time a station tries it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return QStringLiteral("postgresql://zvk@127.0.0.1:%1/zvk").arg(probe.serverPort());
}

// A file that cannot be opened gives the same empty result as an empty one.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper and not the test that called it.
void replace(const QString &path, const QByteArray &bytes, const QDateTime &modified)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    // Written out first: closing would otherwise stamp the file anew.
    ASSERT_TRUE(file.flush());
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
}

class SideFileTest : public testing::Test {
protected:
    void logOffline(TestStation &station, const QStringList &calls)
    {
        for (const QString &call : calls) {
            station.clock.advanceMs(60000);
            station.log(call);
        }
    }

    // Both stations of a test share this folder: the second finds there what the first left.
    QTemporaryDir folder;
    const QString server = refusedServer();
};

TEST_F(SideFileTest, StoppedBetweenTheTwoWritesTheSideFilesQsoIsKept)
{
    QByteArray threeQsos;
    QUuid firstQso;
    QString workFile;
    {
        // The inner block ends the first station before the second one opens the same files.
        TestStation run(QStringLiteral("RUN"), folder.path());
        ASSERT_TRUE(run.join(server));
        logOffline(run, {QStringLiteral("F6QQQ"), QStringLiteral("DL1AA"), QStringLiteral("DL2BB")});
        workFile = run.engine.info.WorkFileName;
        // Copied at three QSOs, before DL3CC is logged, to be put back later as the older working
        // file.
        threeQsos = contentOf(workFile);
        firstQso = run.engine.network.sharedLog().identity(1).qso;
        logOffline(run, {QStringLiteral("DL3CC")});
        ASSERT_EQ(run.engine.network.waiting(), 4);
    }
    // As if the program had stopped after the side file was written and
    // before the working file was.
    const QDateTime side = QFileInfo(SharedLog::sideFilePath(workFile)).lastModified();
    // One second older than the side file, which still knows the fourth QSO.
    replace(workFile, threeQsos, side.addSecs(-1));

    TestStation again(QStringLiteral("RUN"), folder.path());
    ASSERT_TRUE(again.reopen());
    // Reopening alone gives the three QSOs of the working file; the fourth comes back only with
    // the join.
    ASSERT_EQ(again.qsoCount(), 3);
    ASSERT_TRUE(again.join(server));
    EXPECT_EQ(again.qsoCount(), 4);
    EXPECT_EQ(again.rowOf(QStringLiteral("DL3CC")), 4);
    EXPECT_EQ(again.engine.network.sharedLog().identity(1).qso, firstQso);
    EXPECT_EQ(again.engine.network.waiting(), 4);
    // The log read back is saved and rescored as any change.
    EXPECT_FALSE(again.engine.log.cells(ColPoints, 4).isEmpty());
}

TEST_F(SideFileTest, QsosLoggedWithoutTheNetworkJoinAsNewOnesTheOthersKeepTheirIdentity)
{
    QUuid firstQso;
    {
        TestStation run(QStringLiteral("RUN"), folder.path());
        ASSERT_TRUE(run.join(server));
        logOffline(run, {QStringLiteral("F6QQQ"), QStringLiteral("DL1AA")});
        firstQso = run.engine.network.sharedLog().identity(1).qso;
        // Then the operator empties the server setting and goes on alone.
        run.engine.network.leave();
        logOffline(run, {QStringLiteral("DL2BB")});
        run.engine.session.setCursor(2, ColCall);
        // Row 2 is DL1AA, logged while shared. Its removal leaves F6QQQ in row 1 and moves DL2BB,
        // which has no shared identity yet, up to row 2.
        run.engine.commands.SupprimerClick(2);
        ASSERT_EQ(run.qsoCount(), 2);
    }
    TestStation again(QStringLiteral("RUN"), folder.path());
    ASSERT_TRUE(again.reopen());
    ASSERT_TRUE(again.join(server));
    ASSERT_EQ(again.qsoCount(), 2);
    const SharedLog &shared = again.engine.network.sharedLog();
    EXPECT_EQ(shared.identity(1).qso, firstQso);
    EXPECT_FALSE(shared.identity(2).qso.isNull());
    // Waiting: the two QSOs logged shared, the one logged alone, and the
    // deletion of the one deleted alone.
    ASSERT_EQ(shared.pending().size(), 4);
    EXPECT_EQ(std::count_if(shared.pending().cbegin(), shared.pending().cend(),
                            [](const SharedChange &change) { return change.deleted; }),
              1);
}

TEST_F(SideFileTest, WithoutAServerNothingIsWrittenBesideTheWorkingFile)
{
    TestStation alone(QStringLiteral("SEUL"), folder.path());
    logOffline(alone, {QStringLiteral("F6QQQ")});
    // Saved explicitly, so that the missing side file cannot be put down to nothing having been
    // saved.
    ASSERT_TRUE(alone.engine.workFile.SaveWorkFile(alone.engine.info.WorkFileName));
    EXPECT_FALSE(QFile::exists(SharedLog::sideFilePath(alone.engine.info.WorkFileName)));
    EXPECT_TRUE(alone.engine.network.headerText().isEmpty());
    QString error;
    EXPECT_FALSE(alone.engine.network.join(QStringLiteral("http://serveur/zvk"), QStringLiteral("RUN"), &error));
    EXPECT_FALSE(error.isEmpty());
    // The address is the good one this time, so only the space in the station name can cause the
    // refusal.
    EXPECT_FALSE(alone.engine.network.join(server, QStringLiteral("RUN MULT"), &error));
    EXPECT_EQ(error, QStringLiteral("nom de poste invalide (1 à 16 lettres, chiffres, - ou _)"));
    EXPECT_FALSE(alone.engine.network.isJoined());
}

}
