// A contest goes on while rigctld is away: the QSOs typed meanwhile keep the
// band the rig was on and reach the committee's report like any other.

#include "RigctldHarness.h"

#include "reports/CabrilloWriter.h"
#include "rig/RigControl.h"
#include "rig/RigctldClient.h"
#include "support/LogEngineFixture.h"

#include <QRegularExpression>
#include <QTest>

namespace {

constexpr int kWaitMs = 5000;

class RigOutageTest : public LogEngineFixture {
protected:
    RigOutageTest() { engine.setRigLink(rig); }

    static RigSettings quickSettings(int port)
    {
        RigSettings settings;
        settings.port = port;
        settings.pollIntervalMs = 50;
        settings.reconnectIntervalMs = 150;
        return settings;
    }

    int port = freeLoopbackPort();
    DummyRigctld rigctld{port};
    RigctldClient client{quickSettings(port)};
    RigControl rig{{client, engine.log, engine.bands, engine.rig, dialogs, [this] { return session.row(); }}};
};

TEST_F(RigOutageTest, QsosLoggedWhileRigctldIsDownKeepTheirBandInTheReport)
{
    startWith({});
    ASSERT_TRUE(rigctld.start());
    rig.ActivateCat();
    // Ticking the box brought the rig to the log's band.
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine.rig.RigFrequency == 3540000; }, kWaitMs));
    rigctld.setFrequency(7013000);
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.cells(ColBand, 1) == QStringLiteral("40"); }, kWaitMs));
    keys.type(QStringLiteral("F6QQQ \r"));

    rigctld.kill();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.isOnLine(); }, kWaitMs));
    for (const char *call : {"F5ABC", "JA1XYZ", "W1AW"}) {
        keys.type(QString::fromUtf8(call) + QStringLiteral(" \r"));
        // Every rig poll meanwhile finds nobody.
        QTest::qWait(100);
    }
    ASSERT_TRUE(rigctld.start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.isOnLine(); }, kWaitMs));

    ASSERT_EQ(log.lastRow(), 5);
    for (int row = 1; row <= 4; ++row)
        EXPECT_EQ(log.cells(ColBand, row), QStringLiteral("40")) << row;
    const QStringList report = CabrilloWriter(log, engine.station, QStringLiteral("V1.0")).Lines({});
    const QStringList qsoLines = report.filter(QRegularExpression(QStringLiteral("^QSO:")));
    ASSERT_EQ(qsoLines.size(), 4);
    for (const QString &line : qsoLines)
        EXPECT_TRUE(line.startsWith(QStringLiteral("QSO:  7000 CW "))) << line.toStdString();
}

}
