#include "PtyKeyLog.h"

#include "app/Program.h"
#include "keyer/MorseKeyer.h"
#include "keyer/NoCwSender.h"
#include "keyer/SerialKeyLine.h"
#include "station/Configuration.h"
#include "windows/TForm_interfaces.h"
#include "windows/TForm_main.h"

#include "support/ManualClock.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The whole program, its keyer port a pseudo-terminal.
class ProgramOnPtyTest : public testing::Test {
protected:
    // The keyer's settings and memories F1, F2, F7 and INSERT (8).
    void storeKeyer(const QString &port, int speed, int weight, bool used = true,
                    const QStringList &memories = {QStringLiteral("E"), QStringLiteral("E"), QStringLiteral("E"),
                                                   QStringLiteral("E")})
    {
        QDir(dir.path()).mkpath(QStringLiteral("cfg"));
        TestFiles::writeCp1252(configPath(),
                               QStringLiteral("[Keyer]\nUtilise=%4\nPort_CW=%1\nSpeed=%2\nweight=%3\n"
                                              "[Messages]\nMsg1=%5\nMsg2=%6\nMsg7=%7\nMsg8=%8\n")
                                   .arg(port)
                                   .arg(speed)
                                   .arg(weight)
                                   .arg(used ? 1 : 0)
                                   .arg(memories.value(0), memories.value(1), memories.value(2), memories.value(3)));
    }
    QString configPath() const { return QDir(dir.path()).filePath(QStringLiteral("cfg/KALMORINDE_ZVK.ini")); }
    std::unique_ptr<Program> startProgram()
    {
        auto program = std::make_unique<Program>(ProgramFolders::under(dir.path()),
                                                 Program::Platform{dialogs, clock, QStringLiteral(ZVK_DATA_DIR)});
        EXPECT_TRUE(program->start());
        return program;
    }
    void clickTestCw(Program &program)
    {
        program.interfacesWindow()->findChild<QPushButton *>(QStringLiteral("Button_test"))->click();
    }
    static void press(Program &program, int key)
    {
        program.engine().functionKeys.GrilleKeyDown(key, Qt::NoModifier);
    }
    static bool waitForKeying(Program &program)
    {
        return QTest::qWaitFor([&] { return !program.keyer().isSending(); }, 10000);
    }
    static QCheckBox *keyerBox(Program &program)
    {
        return program.interfacesWindow()->findChild<QCheckBox *>(QStringLiteral("CheckBox_Keyer_interne"));
    }
    static QString portLabel(Program &program)
    {
        return program.interfacesWindow()->findChild<QLabel *>(QStringLiteral("Label_CW"))->text();
    }

    PtyKeyLog pty;
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    ManualClock clock;
};

// The stored port opens at start with the transmitter quiet, and the stored
// speed, equal to the speed control's first position, keys at that speed
// from the first message on.
TEST_F(ProgramOnPtyTest, StoredPortOpensQuietAndKeysAtTheStoredSpeed)
{
    storeKeyer(pty.portName(), 5, 1);
    auto program = startProgram();
    EXPECT_EQ(pty.rises(PtyKeyLog::Dtr), 1); // the port was opened
    EXPECT_TRUE(pty.bothLow());
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'\n').toStdString();

    const std::int64_t testStart = PtyKeyLog::monotonicNs();
    clickTestCw(*program);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program->keyer().isSending(); }, 10000));
    // V at 5 wpm, weight 1: dots of 244 ms, a dash of 631 ms, silences of 244 ms.
    const std::vector<double> nominal = {244, 244, 244, 244, 244, 244, 631};
    const std::vector<PtyKeyLog::Interval> keyed = pty.intervals(PtyKeyLog::Dtr, testStart);
    ASSERT_EQ(keyed.size(), nominal.size());
    for (std::size_t i = 0; i < nominal.size(); ++i)
        EXPECT_GE(keyed[i].ms, nominal[i] - 0.1) << "element " << i;
    EXPECT_TRUE(pty.bothLow());
}

TEST_F(ProgramOnPtyTest, PortChosenInSetupKeyerOpensQuiet)
{
    auto program = startProgram();
    keyerBox(*program)->click();
    EXPECT_EQ(pty.rises(PtyKeyLog::Dtr), 0);
    const QString port = pty.portName();
    QTimer::singleShot(0, [port] {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->setTextValue(port);
        dialog->accept();
    });
    program->interfacesWindow()->findChild<QPushButton *>(QStringLiteral("Button_Setup_CW"))->click();
    EXPECT_EQ(program->interfacesWindow()->portName(), port);
    EXPECT_EQ(pty.rises(PtyKeyLog::Dtr), 1);
    EXPECT_TRUE(pty.bothLow());
}

// Quitter while "Test CW" keys its V at 5 wpm: once the close is asked, at
// most the element in progress is keyed, and the line is left released.
TEST_F(ProgramOnPtyTest, ClosingTheLogWindowStopsTheKeyingWithinOneElement)
{
    storeKeyer(pty.portName(), 5, 1);
    auto program = startProgram();
    clickTestCw(*program);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pty.rises(PtyKeyLog::Dtr) == 2; }, 5000)); // the first dot
    const std::int64_t closeAt = PtyKeyLog::monotonicNs();
    program->logWindow()->close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !program->keyer().isSending(); }, 5000));
    EXPECT_LE(pty.rises(PtyKeyLog::Dtr, closeAt), 1);
    EXPECT_TRUE(pty.bothLow());
}

// Unticked is off: the port is released with its lines low, no key keys
// and the window says so; the settings keep it off, and the next start
// leaves the port shut until the box is ticked again.
TEST_F(ProgramOnPtyTest, AnUntickedKeyerReleasesThePortAndStaysOffAfterARestart)
{
    storeKeyer(pty.portName(), 50, 5);
    auto program = startProgram();
    ASSERT_EQ(pty.rises(PtyKeyLog::Dtr), 1);
    EXPECT_EQ(portLabel(*program), QStringLiteral("Port CW : ") + pty.portName());
    press(*program, Qt::Key_F2);
    ASSERT_TRUE(waitForKeying(*program));
    EXPECT_EQ(pty.rises(PtyKeyLog::Dtr), 2);

    keyerBox(*program)->click();
    EXPECT_TRUE(pty.bothLow());
    EXPECT_EQ(portLabel(*program), QStringLiteral("Port CW (Inutilisé)"));
    {
        SerialKeyLine other; // the port is free for another program
        EXPECT_TRUE(other.open(pty.portName())) << other.errorText().toStdString();
    }
    std::int64_t since = PtyKeyLog::monotonicNs();
    for (const int key : {Qt::Key_F1, Qt::Key_F2, Qt::Key_Insert})
        press(*program, key);
    clickTestCw(*program);
    QTest::qWait(300);
    EXPECT_EQ(pty.rises(PtyKeyLog::Dtr, since), 0);
    EXPECT_TRUE(dialogs.keyerDisplay.startsWith(kKeyerNotUsed)) << dialogs.keyerDisplay.toStdString();
    program->interfacesWindow()->findChild<QPushButton *>(QStringLiteral("BitBtn_OK"))->click();
    const Settings saved = Configuration(QDir(dir.path()).filePath(QStringLiteral("cfg"))).load(false);
    EXPECT_FALSE(saved.keyerUsed);
    EXPECT_EQ(saved.keyerPort, pty.portName()); // ticking again needs no new choice
    program.reset();

    since = PtyKeyLog::monotonicNs();
    program = startProgram();
    press(*program, Qt::Key_F2);
    QTest::qWait(300);
    EXPECT_EQ(pty.rises(PtyKeyLog::Dtr, since), 0); // not even opened
    EXPECT_FALSE(keyerBox(*program)->isChecked());
    EXPECT_EQ(portLabel(*program), QStringLiteral("Port CW (Inutilisé)"));

    keyerBox(*program)->click();
    EXPECT_EQ(pty.rises(PtyKeyLog::Dtr, since), 1);
    EXPECT_TRUE(pty.bothLow());
    press(*program, Qt::Key_F2);
    ASSERT_TRUE(waitForKeying(*program));
    EXPECT_EQ(pty.rises(PtyKeyLog::Dtr, since), 2);
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
}

// Deferred entry keys nothing and keeps nothing: back in real time, F7
// sends F7's text alone, not the memories pressed while typing a paper log.
TEST_F(ProgramOnPtyTest, KeysPressedInDeferredEntryNeverGoOnTheAirLater)
{
    storeKeyer(pty.portName(), 50, 5, true,
               {QStringLiteral("TTT"), QStringLiteral("599 686 PARIS"), QStringLiteral("E"), QStringLiteral("TT")});
    auto program = startProgram();
    const std::int64_t since = PtyKeyLog::monotonicNs();
    program->engine().entryModes.Mode_differeClick();
    for (const int key : {Qt::Key_Insert, Qt::Key_F2, Qt::Key_F1})
        press(*program, key);
    QTest::qWait(300);
    EXPECT_EQ(pty.rises(PtyKeyLog::Dtr, since), 0);

    program->engine().entryModes.Mode_directClick();
    press(*program, Qt::Key_F7);
    ASSERT_TRUE(waitForKeying(*program));
    EXPECT_EQ(pty.rises(PtyKeyLog::Dtr, since), 1); // the E of F7 and nothing else
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
}

// A memory sent while the keyer is idle starts at once; one added behind a
// message still going out keeps its word space. 5 wpm, weight 1: a dot of
// 244 ms, 488 more after a character, a word space of 610.
TEST_F(ProgramOnPtyTest, AMessageStartsAtOnceAndKeepsItsWordSpaceBehindAnother)
{
    storeKeyer(pty.portName(), 5, 1);
    auto program = startProgram();
    const std::int64_t pressed = PtyKeyLog::monotonicNs();
    press(*program, Qt::Key_F1);
    press(*program, Qt::Key_F2);
    ASSERT_TRUE(waitForKeying(*program));
    const std::vector<PtyKeyLog::Transition> edges = pty.transitions(PtyKeyLog::Dtr, pressed);
    ASSERT_EQ(edges.size(), 4u);
    // Without the word space the first key-down would wait 610 ms; a stalled
    // machine may add up to about 100.
    EXPECT_LT((edges[0].atNs - pressed) / 1e6, 300);
    EXPECT_GE((edges[2].atNs - edges[1].atNs) / 1e6, 244 + 488 + 610 - 0.1);
}

} // namespace
