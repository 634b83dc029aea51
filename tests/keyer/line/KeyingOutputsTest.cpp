#include "PtyKeyLog.h"

#include "keyer/CwdaemonOutput.h"
#include "keyer/KeyLine.h"
#include "keyer/KeyerClock.h"
#include "keyer/KeyerState.h"
#include "keyer/KeyerTiming.h"
#include "keyer/MorseKeyer.h"
#include "keyer/RigctldCwOutput.h"
#include "keyer/WinKeyerOutput.h"
#include "rig/RigctldClient.h"
#include "support/RecordingDialogs.h"
#include "../../rig/RigctldHarness.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include <fcntl.h>
#include <pty.h>
#include <unistd.h>

namespace {

// The keyer with an output of its own never touches the line.
class UnusedKeyLine : public KeyLine {
public:
    bool setKeyDown(bool down) override
    {
        keyedDown = keyedDown || down;
        return true;
    }
    QString errorText() const override { return {}; }
    bool keyedDown = false;
};

// The keyer as the program wires it, keying `output` at `wpm`.
struct OutputKeyer {
    OutputKeyer(CwOutput &output, int wpm)
        : keyer(state, sources(), dialogs, line, clock)
    {
        keyer.setOutput(&output);
        output.setSpeed(wpm, 5);
        keyer.setTiming(ComputeParisTiming(wpm, 5));
        QObject::connect(&keyer, &MorseKeyer::messageFinished, [this] { ++finished; });
    }
    static KeyerSources sources()
    {
        KeyerSources s;
        s.realTimeMode = [] { return true; };
        s.stationCall = [] { return QStringLiteral("F5XYZ"); };
        s.currentCall = [] { return QStringLiteral("ON4ABC"); };
        return s;
    }
    // As the log's keys do: F-keys add to the buffer, Escape empties it.
    void key(const QString &text)
    {
        state.KeyerAbort = false;
        state.CwMessageBuffer += text;
        keyer.SendCwMessage();
    }
    void escape()
    {
        state.KeyerAbort = true;
        state.CwMessageBuffer.clear();
    }
    bool waitIdle(int ms = 20000)
    {
        return QTest::qWaitFor([this] { return !keyer.isSending(); }, ms);
    }

    KeyerState state;
    RecordingDialogs dialogs;
    UnusedKeyLine line;
    SteadyKeyerClock clock;
    MorseKeyer keyer;
    int finished = 0;
};

// ---------------------------------------------------------------- rigctld

class RigctldOutputTest : public testing::Test {
protected:
    void SetUp() override
    {
        rig.setDebugLog(dir.filePath(QStringLiteral("rigctld.log")));
        ASSERT_TRUE(rig.start());
        RigSettings settings;
        settings.port = rig.port();
        client.setSettings(settings);
        client.open();
        ASSERT_TRUE(QTest::qWaitFor([this] { return client.isConnected(); }, 10000));
    }
    // What rigctld was asked, from its debug output: "b 'currVFO' 'CQ '".
    QStringList asked(const QString &command) const
    {
        QFile file(dir.filePath(QStringLiteral("rigctld.log")));
        if (!file.open(QIODevice::ReadOnly))
            return {};
        QStringList found;
        const QRegularExpression line(QStringLiteral("^rigctl\\(d\\): %1 'currVFO' '([^']*)' '([^']*)'").arg(command));
        for (const QByteArray &text : file.readAll().split('\n')) {
            const QRegularExpressionMatch match = line.match(QString::fromLatin1(text));
            if (match.hasMatch())
                found << match.captured(1) + (match.captured(2).isEmpty() ? QString() : u' ' + match.captured(2));
        }
        return found;
    }
    bool debugSays(const QByteArray &what) const
    {
        QFile file(dir.filePath(QStringLiteral("rigctld.log")));
        return file.open(QIODevice::ReadOnly) && file.readAll().contains(what);
    }

    QTemporaryDir dir;
    DummyRigctld rig{freeLoopbackPort()};
    RigctldClient client;
    RigctldCwOutput output{client};
};

TEST_F(RigctldOutputTest, TextOfAMemoryAndItsMacroSpeedAndStopReachTheRig)
{
    OutputKeyer keying(output, 40);
    keying.key(QStringLiteral(" CQ TEST $MYCALL \""));
    ASSERT_TRUE(keying.waitIdle());
    // Word by word, each after the space rigctld puts in front of it.
    EXPECT_EQ(asked(QStringLiteral("b")),
              (QStringList{QStringLiteral(" CQ"), QStringLiteral(" TEST"), QStringLiteral(" F5XYZ"), QStringLiteral(" ON4ABC")}));
    EXPECT_TRUE(asked(QStringLiteral("L")).contains(QStringLiteral("KEYSPD 40")));
    EXPECT_EQ(keying.finished, 1);
    EXPECT_TRUE(keying.dialogs.errors.isEmpty()) << keying.dialogs.errors.join(u'\n').toStdString();

    // The speed box in the middle of a message reaches the rig at once.
    keying.key(QStringLiteral("TEST TEST TEST TEST"));
    output.setSpeed(22, 5);
    ASSERT_TRUE(QTest::qWaitFor([&] { return asked(QStringLiteral("L")).contains(QStringLiteral("KEYSPD 22")); }, 5000));
    EXPECT_TRUE(keying.keyer.isSending());

    // Escape: stop_morse goes before anything else. The dummy rig cannot
    // stop, which is said once however often Escape is pressed.
    keying.escape();
    ASSERT_TRUE(QTest::qWaitFor([&] { return debugSays("cmd=stop_morse"); }, 5000));
    ASSERT_TRUE(keying.waitIdle());
    const int pieces = int(asked(QStringLiteral("b")).size());
    keying.key(QStringLiteral("CQ CQ CQ"));
    keying.escape();
    ASSERT_TRUE(keying.waitIdle());
    QTest::qWait(300);
    EXPECT_LE(asked(QStringLiteral("b")).size(), pieces + 1) << "the rest of the message was dropped";
    EXPECT_EQ(keying.dialogs.errors.size(), 1) << keying.dialogs.errors.join(u'\n').toStdString();
    EXPECT_TRUE(keying.dialogs.errors.value(0).contains(QStringLiteral("stop_morse")));
    // Beside the log window: the next call typed goes to the grid.
    EXPECT_EQ(keying.dialogs.asideErrors, keying.dialogs.errors);
    EXPECT_FALSE(keying.line.keyedDown);
}

TEST_F(RigctldOutputTest, RigctldGoneIsSaidOnceAndTheKeysGoOn)
{
    // The speed the keyer sets on start is still on its way when rigctld
    // dies; its loss, heard while nothing is sent, is no second message.
    OutputKeyer keying(output, 40);
    rig.kill();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !client.isConnected(); }, 10000));
    QCoreApplication::processEvents();
    for (int press = 0; press < 3; ++press) {
        keying.key(QStringLiteral("CQ"));
        ASSERT_TRUE(keying.waitIdle());
    }
    ASSERT_EQ(keying.dialogs.errors.size(), 1) << keying.dialogs.errors.join(u'\n').toStdString();
    EXPECT_TRUE(keying.dialogs.errors.first().startsWith(QStringLiteral("Sortie CW Transceiver (rigctld)")));
    EXPECT_EQ(keying.dialogs.asideErrors, keying.dialogs.errors);
    EXPECT_EQ(keying.finished, 3);
}

// --------------------------------------------------------------- cwdaemon

// A real cwdaemon on loopback, keying the pseudo-terminal's DTR through
// ptykey, which this program's environment hands down to it.
class CwdaemonOutputTest : public testing::Test {
protected:
    void SetUp() override
    {
        port = freeLoopbackPort();
        daemon.setProcessChannelMode(QProcess::MergedChannels);
        daemon.setStandardOutputFile(QProcess::nullDevice());
        // "pts/N": cwdaemon puts /dev/ in front.
        daemon.start(QStringLiteral("cwdaemon"), {QStringLiteral("-n"), QStringLiteral("-x"), QStringLiteral("n"),
                                                  QStringLiteral("-d"), pty.portName().mid(5), QStringLiteral("-p"),
                                                  QString::number(port)});
        ASSERT_TRUE(daemon.waitForStarted(5000)) << "cwdaemon (Debian package cwdaemon) is needed";
        // It listens once it has opened the port: the open raises DTR.
        ASSERT_TRUE(QTest::qWaitFor([this] { return pty.rises(PtyKeyLog::Dtr) > 0 || daemon.state() != QProcess::Running; }, 5000));
        ASSERT_EQ(daemon.state(), QProcess::Running);
        QTest::qWait(200);
        output.setAddress(QStringLiteral("127.0.0.1:%1").arg(port));
        output.open();
    }
    void TearDown() override
    {
        daemon.kill();
        daemon.waitForFinished(5000);
    }

    PtyKeyLog pty;
    int port = 0;
    QProcess daemon;
    CwdaemonOutput output;
};

TEST_F(CwdaemonOutputTest, ElementsHaveTheLengthsOfTheSpeedSetAndTheEndComesFromItsReply)
{
    for (const int wpm : {20, 32}) {
        OutputKeyer keying(output, wpm);
        const std::int64_t start = PtyKeyLog::monotonicNs();
        std::int64_t finishedAt = 0;
        QObject::connect(&keying.keyer, &MorseKeyer::messageFinished, [&] { finishedAt = PtyKeyLog::monotonicNs(); });
        keying.key(QStringLiteral("PARIS"));
        ASSERT_TRUE(keying.waitIdle()) << wpm;
        ASSERT_TRUE(keying.dialogs.errors.isEmpty()) << keying.dialogs.errors.join(u'\n').toStdString();

        // P A R I S: 4 + 2 + 3 + 2 + 3 marks.
        const std::vector<PtyKeyLog::Interval> dtr = pty.intervals(PtyKeyLog::Dtr, start);
        std::vector<double> marks;
        for (const PtyKeyLog::Interval &interval : dtr) {
            if (interval.high)
                marks.push_back(interval.ms);
        }
        ASSERT_EQ(marks.size(), 14u) << wpm << " wpm";
        const double dot = 1200.0 / wpm;
        // The dot each mark gives (a dash counts a third), taken at the
        // median: the machine may hold the daemon up now and then, and one
        // stretched element says nothing about the speed it was set to.
        constexpr std::array<int, 14> kUnits = {1, 3, 3, 1, 1, 3, 1, 3, 1, 1, 1, 1, 1, 1};
        std::vector<double> dots;
        for (size_t i = 0; i < marks.size(); ++i)
            dots.push_back(marks[i] / kUnits[i]);
        std::nth_element(dots.begin(), dots.begin() + 7, dots.end());
        EXPECT_NEAR(dots[7], dot, 0.15 * dot) << wpm << " wpm";
        std::printf("cwdaemon at %d wpm: dot %.1f ms, dash %.1f ms, median dot %.1f ms (nominal %.1f, %.1f)\n", wpm,
                    marks[0], marks[1], dots[7], dot, 3 * dot);
        // The end is cwdaemon's reply, after its last key-up.
        const std::vector<PtyKeyLog::Transition> edges = pty.transitions(PtyKeyLog::Dtr, start);
        EXPECT_GE(finishedAt, edges.back().atNs) << wpm << " wpm";
        EXPECT_TRUE(pty.bothLow() || !edges.back().high);
    }
}

TEST_F(CwdaemonOutputTest, EscapeStopsTheDaemonAndNothingStaysKeyed)
{
    OutputKeyer keying(output, 20);
    keying.key(QStringLiteral("CQ CQ CQ TEST F5XYZ F5XYZ TEST"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return pty.rises(PtyKeyLog::Dtr) > 3; }, 5000));
    keying.escape();
    const std::int64_t escapedAt = PtyKeyLog::monotonicNs();
    ASSERT_TRUE(keying.waitIdle());
    QTest::qWait(1500);
    // Perhaps the element in progress; nothing of the next words.
    EXPECT_LE(pty.rises(PtyKeyLog::Dtr, escapedAt), 1);
    bool dtr = true;
    bool rts = true;
    ASSERT_TRUE(pty.read(dtr, rts));
    EXPECT_FALSE(dtr);
    EXPECT_TRUE(keying.dialogs.errors.isEmpty()) << keying.dialogs.errors.join(u'\n').toStdString();
}

TEST(CwdaemonOutput, NoDaemonIsSaidOnceAndTheRepetitionStops)
{
    CwdaemonOutput output;
    output.setAddress(QStringLiteral("127.0.0.1:%1").arg(freeLoopbackPort()));
    output.open();
    OutputKeyer keying(output, 40);
    int stops = 0;
    QObject::connect(&keying.keyer, &MorseKeyer::repetitionStopRequested, [&] { ++stops; });
    for (int press = 0; press < 3; ++press) {
        keying.key(QStringLiteral("CQ TEST"));
        ASSERT_TRUE(keying.waitIdle());
    }
    ASSERT_EQ(keying.dialogs.errors.size(), 1) << keying.dialogs.errors.join(u'\n').toStdString();
    EXPECT_TRUE(keying.dialogs.errors.first().contains(QStringLiteral("la sortie ne répond plus")))
        << keying.dialogs.errors.first().toStdString();
    EXPECT_GE(stops, 1);
    EXPECT_EQ(keying.finished, 3);
}

TEST(CwdaemonOutput, OurSignsAreCwdaemons)
{
    // "+" would change cwdaemon's speed; its end-of-message sign is "*".
    EXPECT_EQ(CwdaemonOutput::textFor(QStringLiteral("TU 5NN +")), QByteArray("TU 5NN *"));
    EXPECT_EQ(CwdaemonOutput::textFor(QStringLiteral("= / ? , .")), QByteArray("= / ? , ."));
}

// --------------------------------------------------------------- WinKeyer

// A WinKeyer on the other end of a pseudo-terminal, answering as the host
// protocol says: its version after host open, a busy status byte when text
// comes, an idle one when it has "keyed" it.
class WinKeyerDevice : public QObject {
public:
    WinKeyerDevice()
    {
        int slave = -1;
        char name[128] = {};
        if (openpty(&m_master, &slave, name, nullptr, nullptr) != 0)
            return;
        ::close(slave);
        m_name = QString::fromLocal8Bit(name);
        fcntl(m_master, F_SETFL, fcntl(m_master, F_GETFL) | O_NONBLOCK);
        m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, [this] { readHost(); });
        m_idle.setSingleShot(true);
        connect(&m_idle, &QTimer::timeout, this, [this] { status(0); });
    }
    ~WinKeyerDevice() override
    {
        if (m_master >= 0)
            ::close(m_master);
    }
    QString portName() const { return m_name; }
    void status(unsigned char bits) { answer(char(WinKeyerOutput::kStatusTag | bits)); }

    QByteArray received;      // every byte the host sent
    int keyMsPerChar = 30;    // how long the "keying" of one character lasts
    bool answersOpen = true;

private:
    void answer(char byte) { [[maybe_unused]] auto n = ::write(m_master, &byte, 1); }
    void readHost()
    {
        char bytes[256];
        const ssize_t n = ::read(m_master, bytes, sizeof bytes);
        if (n <= 0)
            return;
        const QByteArray chunk(bytes, n);
        received += chunk;
        if (answersOpen && received.endsWith(QByteArray("\x00\x02", 2)))
            answer(0x17); // version 2.3
        int text = 0;
        for (const char byte : chunk)
            text += byte >= 0x20 && byte < 0x7F ? 1 : 0;
        if (text > 0) {
            status(WinKeyerOutput::kStatusBusy);
            m_idle.start(text * keyMsPerChar + std::max(0, int(m_idle.remainingTime())));
        }
    }

    int m_master = -1;
    QString m_name;
    QSocketNotifier *m_notifier = nullptr;
    QTimer m_idle;
};

// The host's bytes split into the protocol's commands, text runs as one.
QStringList commandsOf(const QByteArray &bytes)
{
    const auto argument = [&bytes](qsizetype at) { return at < bytes.size() ? int(static_cast<unsigned char>(bytes.at(at))) : -1; };
    QStringList commands;
    for (qsizetype at = 0; at < bytes.size();) {
        const auto byte = static_cast<unsigned char>(bytes.at(at));
        if (byte >= 0x80) {
            // Not the host's: the pseudo-terminal echoing the device's own
            // status byte once the port is closed.
            ++at;
            continue;
        }
        if (byte >= 0x20) {
            qsizetype end = at;
            while (end < bytes.size() && static_cast<unsigned char>(bytes.at(end)) >= 0x20
                   && static_cast<unsigned char>(bytes.at(end)) < 0x80)
                ++end;
            commands << QStringLiteral("text ") + QString::fromLatin1(bytes.mid(at, end - at));
            at = end;
            continue;
        }
        switch (byte) {
        case 0x00:
            commands << QStringLiteral("admin %1").arg(argument(at + 1));
            at += 2;
            break;
        case 0x02:
            commands << QStringLiteral("speed %1").arg(argument(at + 1));
            at += 2;
            break;
        case 0x03:
            commands << QStringLiteral("weight %1").arg(argument(at + 1));
            at += 2;
            break;
        case 0x0A:
            commands << QStringLiteral("clear buffer");
            at += 1;
            break;
        default:
            commands << QStringLiteral("unknown %1").arg(int(byte));
            at += 1;
        }
    }
    return commands;
}

TEST(WinKeyerOutput, CommandsFollowTheHostProtocol)
{
    WinKeyerDevice box;
    {
        WinKeyerOutput output;
        output.setPortName(box.portName());
        OutputKeyer keying(output, 28);
        output.setSpeed(28, 7);
        output.open();
        ASSERT_TRUE(QTest::qWaitFor([&] { return output.version() == 0x17; }, 5000));

        keying.key(QStringLiteral("CQ TEST $MYCALL"));
        ASSERT_TRUE(keying.waitIdle());
        EXPECT_EQ(keying.finished, 1);
        // Escape in the middle of a message.
        keying.key(QStringLiteral("TEST TEST TEST TEST TEST TEST"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return box.received.contains("F5XYZTEST "); }, 5000));
        keying.escape();
        ASSERT_TRUE(keying.waitIdle());
        EXPECT_TRUE(keying.dialogs.errors.isEmpty()) << keying.dialogs.errors.join(u'\n').toStdString();
    }
    // The box reads what the closing output wrote.
    QTest::qWait(300);
    const QStringList commands = commandsOf(box.received);
    ASSERT_GE(commands.size(), 6) << commands.join(u'|').toStdString();
    EXPECT_EQ(commands.mid(0, 3), (QStringList{QStringLiteral("admin 2"), QStringLiteral("speed 28"),
                                               QStringLiteral("weight %1").arg(WinKeyerOutput::boxWeight(7))}))
        << commands.join(u'|').toStdString();
    QString text;
    for (const QString &command : commands) {
        if (command.startsWith(QStringLiteral("text ")))
            text += command.mid(5);
        if (command == u"clear buffer")
            break;
    }
    EXPECT_TRUE(text.startsWith(QStringLiteral("CQ TEST F5XYZTEST "))) << text.toStdString();
    EXPECT_LT(text.size(), QStringLiteral("CQ TEST F5XYZTEST TEST TEST TEST TEST TEST").size())
        << "Escape dropped the rest: " << text.toStdString();
    EXPECT_TRUE(commands.contains(QStringLiteral("clear buffer")));
    // Closing: nothing left to key, host mode closed.
    EXPECT_EQ(commands.mid(commands.size() - 2), (QStringList{QStringLiteral("clear buffer"), QStringLiteral("admin 3")}))
        << commands.join(u'|').toStdString();
    for (const QString &command : commands)
        EXPECT_FALSE(command.startsWith(QStringLiteral("unknown"))) << command.toStdString();
}

TEST(WinKeyerOutput, BusyAndIdleStatusEndTheMessageForTheAutomaticCall)
{
    WinKeyerDevice box;
    box.keyMsPerChar = 150; // much slower than the speed set: only the box knows its end
    WinKeyerOutput output;
    output.setPortName(box.portName());
    OutputKeyer keying(output, 40);
    std::int64_t finishedAt = 0;
    QObject::connect(&keying.keyer, &MorseKeyer::messageFinished, [&] { finishedAt = PtyKeyLog::monotonicNs(); });
    const std::int64_t start = PtyKeyLog::monotonicNs();
    keying.key(QStringLiteral("CQ CQ"));
    ASSERT_TRUE(keying.waitIdle());
    EXPECT_EQ(keying.finished, 1);
    // Five characters at 150 ms: the end came from the idle status byte, not
    // from the 40 wpm count.
    EXPECT_GE(finishedAt - start, std::int64_t(5 * 150) * 1'000'000);
    EXPECT_TRUE(keying.dialogs.errors.isEmpty()) << keying.dialogs.errors.join(u'\n').toStdString();
}

TEST(WinKeyerOutput, PaddleBreakInDropsTheMessage)
{
    WinKeyerDevice box;
    WinKeyerOutput output;
    output.setPortName(box.portName());
    OutputKeyer keying(output, 20);
    keying.key(QStringLiteral("CQ CQ CQ TEST TEST TEST"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return box.received.contains("CQ "); }, 5000));
    box.status(WinKeyerOutput::kStatusBreakIn);
    ASSERT_TRUE(keying.waitIdle(3000));
    EXPECT_TRUE(keying.state.CwMessageBuffer.isEmpty());
    EXPECT_FALSE(box.received.contains("TEST"));
}

TEST(WinKeyerOutput, SilentOrMissingBoxIsSaidOnce)
{
    {
        WinKeyerDevice box;
        box.answersOpen = false;
        WinKeyerOutput output;
        output.setPortName(box.portName());
        OutputKeyer keying(output, 40);
        keying.key(QStringLiteral("CQ"));
        ASSERT_TRUE(keying.waitIdle());
        ASSERT_EQ(keying.dialogs.errors.size(), 1);
        EXPECT_TRUE(keying.dialogs.errors.first().contains(QStringLiteral("pas de réponse à l'ouverture")));
    }
    WinKeyerOutput output;
    output.setPortName(QStringLiteral("/dev/ttyZVK-absent"));
    OutputKeyer keying(output, 40);
    for (int press = 0; press < 3; ++press) {
        keying.key(QStringLiteral("CQ"));
        ASSERT_TRUE(keying.waitIdle());
    }
    ASSERT_EQ(keying.dialogs.errors.size(), 1) << keying.dialogs.errors.join(u'\n').toStdString();
    EXPECT_TRUE(keying.dialogs.errors.first().contains(QStringLiteral("/dev/ttyZVK-absent")));
    EXPECT_EQ(keying.finished, 3);
}

} // namespace
