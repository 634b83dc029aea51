/*
 * Drives RigControl through a real RigctldClient and checks what reaches the display, the current
 * log row, the band table and the shared RigState. The fixture's tests use rigctld with Hamlib's
 * dummy rig: the harness changes the rig over its own connection, the client notices at a later
 * poll, and the test waits in the event loop until that shows. Results are read on the client's
 * side through state, or from rigctld itself through rigReaches(). The last wait of activateAt()
 * must end before a test moves the rig.
 */
#include "RigctldHarness.h"

#include "model/Bands.h"
#include "model/LogModel.h"
#include "model/RigState.h"
#include "rig/BandButtons.h"
#include "rig/BandLimits.h"
#include "rig/RigControl.h"
#include "rig/RigctldClient.h"
#include "rig/RigctldProcess.h"
#include "support/LogBuilder.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// An upper limit, not a delay: the waits end as soon as their condition holds.
constexpr int kWaitMs = 5000;

// Quick polls and retries keep the tests short; the logic is the same.
RigSettings fastSettings(int port)
{
    RigSettings settings;
    settings.port = port;
    settings.pollIntervalMs = 50;
    // With 150 ms between attempts, the 500 ms pauses below leave room for about three of them.
    settings.reconnectIntervalMs = 150;
    return settings;
}

}

// GoogleTest finds PrintTo by argument-dependent lookup, so these overloads must stand in the
// namespace of the types they print, outside the anonymous one.
void PrintTo(FrequencyColour colour, std::ostream *os)
{
    *os << (colour == FrequencyColour::Lime ? "lime" : colour == FrequencyColour::Red ? "red" : "initial");
}

void PrintTo(const FrequencyDisplay &display, std::ostream *os)
{
    *os << "{" << display.text.toStdString() << ", ";
    PrintTo(display.colour, os);
    *os << ", " << display.limitsText.toStdString() << ", visible " << display.limitsVisible << "}";
}

void PrintTo(const CatPanel &panel, std::ostream *os)
{
    *os << "{ticked " << panel.catTicked << ", setup " << panel.setupCatEnabled << ", panel " << panel.panelVisible
        << ", " << panel.rigType.toStdString() << ", " << panel.statusText.toStdString() << "}";
}

// A log of two QSOs on 80 m and the entry row, followed through a real
// rigctld on the dummy rig.
class RigControlTest : public testing::Test {
protected:
    RigControlTest()
    {
        fillLog(log, {{"80", "F6QQQ", "1234"}, {"80", "F5ABC", "456"}});
        row = log.lastRow();
    }

    // An ASSERT that fails in here leaves this helper alone; the calling test goes on with its
    // next line.
    void activateAt(int32_t hz)
    {
        // The log already on the rig's band, so that ticking the box leaves
        // the rig where it is.
        log.setCell(ColBand, row, bands.BandTable[BandOfFrequency(hz)].Name);
        ASSERT_TRUE(rigctld.start());
        rigctld.setFrequency(hz);
        // Split is switched on so that its going off can be seen: the "0" awaited at the end can
        // then come only from the tuning done on activation.
        rigctld.command("S 1 VFOB");
        rig.ActivateCat();
        ASSERT_TRUE(QTest::qWaitFor([&] { return rig.isOnLine(); }, kWaitMs));
        ASSERT_EQ(state.RigFrequency, hz);
        // Once on line, activation tunes the rig in simplex to where it is;
        // split off says that is done, before another client moves it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return rigctld.command("s") == "0"; }, kWaitMs));
    }

    // Another program moves the rig; we wait until the log has followed.
    void moveRig(int32_t hz)
    {
        rigctld.setFrequency(hz);
        // Tests read the row's band straight after this wait, so they count on the log being
        // updated in the same pass of the event loop as RigFrequency.
        ASSERT_TRUE(QTest::qWaitFor([&] { return state.RigFrequency == hz; }, kWaitMs)) << hz;
    }

    bool rigReaches(int32_t hz)
    {
        // Asks rigctld over the harness's connection, so the answer does not depend on what the
        // client believes.
        return QTest::qWaitFor([&] { return rigctld.frequency() == hz; }, kWaitMs);
    }

    QString bandOf(int r) const { return log.cells(ColBand, r); }

    // The order of the members matters: the port is chosen before the server and the client that
    // take it, and rig comes last because it is built from the objects above.
    int port = freeLoopbackPort();
    DummyRigctld rigctld{port};
    LogModel log;
    Bands bands;
    RigState state;
    RecordingDialogs dialogs;
    int row = 1;
    RigctldClient client{fastSettings(port)};
    // The row is read at each call, so a test that assigns row moves the point where the rig's
    // band is written.
    RigControl rig{{client, log, bands, state, dialogs, [this] { return row; }}};
};

TEST_F(RigControlTest, FollowsTheRigIntoTheDisplayTheCurrentRowAndTheBandTable)
{
    activateAt(14025500);
    EXPECT_EQ(rig.catPanel(), (CatPanel{true, true, true, QStringLiteral("Hamlib Dummy"), QStringLiteral("On-line")}));
    // The display drops the part below 1 kHz, 14025500 Hz giving 14025, while the band table keeps
    // the exact value.
    EXPECT_EQ(rig.frequencyDisplay().text, QStringLiteral("14025 KHz"));
    EXPECT_EQ(bandOf(row), QStringLiteral("20"));
    // Index 0 stands for outside the bands; 1 to 5 are 80, 40, 20, 15 and 10 m.
    EXPECT_EQ(bands.CurrentBand, 3);
    EXPECT_EQ(bands.BandTable[3].Frequency, 14025500);
    EXPECT_TRUE(state.onLine);

    // An earlier QSO being corrected takes the band the rig moves to.
    row = 1;
    moveRig(7013000);
    EXPECT_EQ(rig.frequencyDisplay().text, QStringLiteral("7013 KHz"));
    EXPECT_EQ(bandOf(1), QStringLiteral("40"));
    EXPECT_EQ(bandOf(log.lastRow()), QStringLiteral("20"));
    EXPECT_EQ(bands.BandTable[2].Frequency, 7013000);

    // Unticked: neither followed nor tuned any more.
    rig.DeactivateCat();
    EXPECT_EQ(rig.frequencyDisplay().text, QStringLiteral("Cat inactif"));
    EXPECT_FALSE(rig.catPanel().panelVisible);
    EXPECT_FALSE(rig.catPanel().setupCatEnabled);
    EXPECT_FALSE(rig.isOnLine());
    EXPECT_FALSE(state.onLine);
    rigctld.setFrequency(21040000);
    rig.TuneRigToFrequency(3540000);
    // 300 ms would hold about six polls, enough for a rig still being followed to change the row,
    // or for the tuning request to arrive.
    QTest::qWait(300);
    EXPECT_EQ(bandOf(1), QStringLiteral("40"));
    EXPECT_EQ(rigctld.frequency(), 21040000);
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(RigControlTest, BandEdgesReachTheLogThroughTheRig)
{
    struct Case {
        int32_t hz;
        const char *text;
        const char *band;
        int currentBand;
    };
    // Both edges belong to the band: 3500000 and 3800000 are on 80 m, and 1 Hz beyond either gives
    // "X" and index 0.
    const Case cases[] = {
        {3500000, "3500 KHz", "80", 1},         {3499999, "Bande interdite", "X", 0},
        {3800000, "3800 KHz", "80", 1},         {3800001, "Bande interdite", "X", 0},
        {29700000, "29700 KHz", "10", 5},       {7200001, "Bande interdite", "X", 0},
    };
    activateAt(14040000);
    for (const Case &c : cases) {
        moveRig(c.hz);
        EXPECT_EQ(rig.frequencyDisplay().text, QString::fromUtf8(c.text)) << c.hz;
        EXPECT_EQ(bandOf(row), QString::fromUtf8(c.band)) << c.hz;
        EXPECT_EQ(bands.CurrentBand, c.currentBand) << c.hz;
    }
    // A frequency outside the bands is not kept as the last one used.
    EXPECT_EQ(bands.BandTable[1].Frequency, 3800000);
}

TEST_F(RigControlTest, OutsideTheBandLimitsTheLabelTurnsRed)
{
    QTemporaryDir config;
    // The upper limit lies inside the 20 m band, so 14070001 is still logged as "20" while being
    // beyond the limit.
    TestFiles::writeCp1252(config.filePath(kBandLimitsFileName), "[20m]\nFl=14000000\nFh=14070000\n");
    rig.setBandLimits(readBandLimits(config.path()));
    const QString limits20 = QStringLiteral("(F limite basse = 14000 KHz  ,  F limite haute = 14070 KHz)");
    const QString noLimits = QStringLiteral("(F limite basse = 0 KHz  ,  F limite haute = 0 KHz)");

    activateAt(14070000);
    EXPECT_EQ(rig.frequencyDisplay().colour, FrequencyColour::Lime);
    EXPECT_FALSE(rig.frequencyDisplay().limitsVisible);

    moveRig(14070001);
    // The text is the same as at 14070000, since the extra 1 Hz is cut off; the colour is decided
    // on the full value in Hz.
    EXPECT_EQ(rig.frequencyDisplay(), (FrequencyDisplay{QStringLiteral("14070 KHz"), FrequencyColour::Red, limits20, true}));
    EXPECT_EQ(bandOf(row), QStringLiteral("20"));

    moveRig(14000000);
    EXPECT_EQ(rig.frequencyDisplay().colour, FrequencyColour::Lime);
    EXPECT_FALSE(rig.frequencyDisplay().limitsVisible);

    // No limits in the file for 40 m: 0 for both, so every frequency there is flagged.
    moveRig(7013000);
    EXPECT_EQ(rig.frequencyDisplay(), (FrequencyDisplay{QStringLiteral("7013 KHz"), FrequencyColour::Red, noLimits, true}));
    EXPECT_EQ(bandOf(row), QStringLiteral("40"));
}

TEST_F(RigControlTest, BandKeysKeepTheLeavingFrequencyAndTuneTheRigToTheNewBand)
{
    BandButtons buttons(log, bands, rig);
    activateAt(14025500);
    // Activation has switched split off, so it is set again to show that the band key's own tuning
    // clears it.
    rigctld.command("S 1 VFOB");

    buttons.QRG_UPClick(row);
    // The leaving frequency is kept in whole kHz: following the rig had stored 14025500, and the
    // key replaces it with 14025000.
    EXPECT_EQ(bands.BandTable[3].Frequency, 14025000);
    EXPECT_EQ(bands.CurrentBand, 4);
    EXPECT_EQ(bandOf(row), QStringLiteral("15"));
    EXPECT_TRUE(rigReaches(21040000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rigctld.command("s") == "0"; }, kWaitMs)); // split off
    // The next key stores the frequency of the band it leaves, so the display must have caught up
    // with 15 m first.
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.frequencyText() == QStringLiteral("21040 KHz"); }, kWaitMs));

    buttons.QRG_DWNClick(row);
    EXPECT_EQ(bands.BandTable[4].Frequency, 21040000);
    EXPECT_EQ(bandOf(row), QStringLiteral("20"));
    // The rig returns to the value kept on leaving, 14025000, not to the 14025500 it started from.
    EXPECT_TRUE(rigReaches(14025000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return rig.frequencyText() == QStringLiteral("14025 KHz"); }, kWaitMs));
}

TEST_F(RigControlTest, RigctldKilledShowsOffLineAtOnceAndIsFollowedAgainWhenBack)
{
    activateAt(14025500);

    rigctld.kill();
    // The limit is 1 second instead of kWaitMs because the loss has to be noticed promptly.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.isOnLine(); }, 1000));
    EXPECT_EQ(rig.frequencyText(), QStringLiteral("Cat inactif"));
    EXPECT_NE(rig.catPanel().statusText, QStringLiteral("On-line"));
    // An outage is not a deactivation: the box stays ticked, and that is what lets the link come
    // back without the operator.
    EXPECT_TRUE(rig.catPanel().catTicked);
    EXPECT_TRUE(rig.catPanel().panelVisible);
    EXPECT_FALSE(state.onLine);
    // With the frequency back at 0, a later wait on it cannot be met by the value from before the
    // outage.
    EXPECT_EQ(state.RigFrequency, 0);
    // Several reconnection attempts fail meanwhile, without a word.
    QTest::qWait(500);

    ASSERT_TRUE(rigctld.start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.isOnLine(); }, kWaitMs));
    moveRig(21100000);
    EXPECT_EQ(rig.frequencyText(), QStringLiteral("21100 KHz"));
    EXPECT_EQ(bandOf(row), QStringLiteral("15"));
    rig.TuneRigToFrequency(7010000);
    EXPECT_TRUE(rigReaches(7010000));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(RigControlTest, TickingTheBoxTunesTheRigToTheBandOfTheLog)
{
    struct Case {
        const char *what;
        const char *logBand;
        int32_t rigHz;
        int32_t tunedHz; // where the rig ends
        const char *band; // the row's band then
    };
    // A known band in the log wins over the rig: with "40" the rig goes from 14025500 to the
    // table's 7013000. With "X" there is nothing to tune to, so the rig stays and the row becomes
    // "20".
    const Case cases[] = {
        {"rig on another band", "40", 14025500, 7013000, "40"},
        {"rig outside the bands", "40", 145000000, 7013000, "40"},
        {"log band unknown: the log follows the rig", "X", 14025500, 14025500, "20"},
    };
    ASSERT_TRUE(rigctld.start());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh activation, since it is ticking the box that tunes the rig. The
        // row's band and the rig's frequency are therefore set while the box is off.
        rig.DeactivateCat();
        log.setCell(ColBand, row, QString::fromUtf8(c.logBand));
        rigctld.setFrequency(c.rigHz);
        rig.ActivateCat();
        EXPECT_TRUE(rigReaches(c.tunedHz));
        // In the last case the rig is at its final frequency from the start, so this wait, not the
        // one above, shows that the client has read it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return state.RigFrequency == c.tunedHz; }, kWaitMs));
        EXPECT_EQ(bandOf(row), QString::fromUtf8(c.band));
        EXPECT_EQ(bands.CurrentBand, BandIndexOfName(QString::fromUtf8(c.band)));
    }
}

TEST_F(RigControlTest, NothingListeningYetIsQuietUntilRigctldAppears)
{
    rig.ActivateCat();
    QTest::qWait(500);
    // Ticked but not yet connected is a state of its own: the panel stays hidden and the texts are
    // dashes, unlike "Cat inactif" for an unticked box.
    EXPECT_EQ(rig.catPanel(), (CatPanel{true, false, false, QStringLiteral("--"), QStringLiteral("--")}));
    EXPECT_EQ(rig.frequencyText(), QStringLiteral("----"));
    EXPECT_TRUE(dialogs.errors.isEmpty());

    ASSERT_TRUE(rigctld.start());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.isOnLine(); }, kWaitMs));
    EXPECT_TRUE(rig.catPanel().panelVisible);
    EXPECT_TRUE(rig.catPanel().setupCatEnabled);
}

TEST(RigControlServerTest, AServiceThatIsNotRigctldGivesTheMessageAndUnticksTheBox)
{
    enum class Manner { Greets, StaysSilent, HangsUp };
    struct Case {
        const char *what;
        Manner manner;
        int connections; // a hang-up is given two more chances, as rigctld has them
    };
    const Case cases[] = {
        {"greets in its own protocol", Manner::Greets, 1},
        {"stays silent", Manner::StaysSilent, 1},
        {"hangs up at once", Manner::HangsUp, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTcpServer service;
        ASSERT_TRUE(service.listen(QHostAddress::LocalHost, 0));
        int connections = 0;
        QObject::connect(&service, &QTcpServer::newConnection, [&] {
            QTcpSocket *socket = service.nextPendingConnection();
            ++connections;
            if (c.manner == Manner::Greets)
                socket->write("SSH-2.0-OpenSSH_9.2\r\n");
            else if (c.manner == Manner::HangsUp)
                socket->close();
        });
        LogModel log;
        Bands bands;
        RigState state;
        RecordingDialogs dialogs;
        RigSettings settings = fastSettings(service.serverPort());
        // The silent service sends nothing and keeps the connection open, so this timeout is what
        // ends its case.
        settings.identifyTimeoutMs = 300;
        RigctldClient client(settings);
        RigControl rig({client, log, bands, state, dialogs, [] { return 1; }});

        rig.ActivateCat();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialogs.errors.isEmpty(); }, kWaitMs));
        // Comparing the whole list also proves that the three connections of the hang-up case lead
        // to a single message.
        EXPECT_EQ(dialogs.errors, QStringList{RigControl::kNotRigServerMessage});
        EXPECT_EQ(rig.catPanel().catTicked, false);
        EXPECT_EQ(rig.catPanel().setupCatEnabled, false);
        EXPECT_EQ(rig.catPanel().panelVisible, false);
        EXPECT_EQ(rig.frequencyText(), QStringLiteral("Cat inactif"));
        // Not tried again.
        QTest::qWait(600);
        EXPECT_EQ(connections, c.connections);
        EXPECT_EQ(dialogs.errors.size(), 1);
    }
}

TEST_F(RigControlTest, RunsItsOwnRigctldAndStopsIt)
{
    // The port is the one the fixture's client polls. The harness's rigctld is not started here,
    // which leaves that port to the process under test.
    RigSettings settings = fastSettings(port);
    settings.rigModel = 1;
    RigctldProcess process;
    process.start(settings);
    rig.ActivateCat();
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.isOnLine(); }, kWaitMs));
    EXPECT_EQ(rig.catPanel().rigType, QStringLiteral("Hamlib Dummy"));

    process.stop();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !rig.isOnLine(); }, kWaitMs));

    RigctldProcess missing;
    QString reason;
    // Connected before start(), because a program that cannot be launched may be reported during
    // that call.
    QObject::connect(&missing, &RigctldProcess::failedToStart, [&](const QString &text) { reason = text; });
    settings.rigctldProgram = QStringLiteral("/nonexistent/rigctld");
    missing.start(settings);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !reason.isEmpty(); }, kWaitMs));
}
