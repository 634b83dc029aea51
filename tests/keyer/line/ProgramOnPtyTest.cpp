#include "PtyKeyLog.h"

#include "app/Program.h"
#include "keyer/MorseKeyer.h"
#include "keyer/TForm_interfaces.h"
#include "log/TForm_main.h"

#include "support/ManualClock.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The whole program, its keyer port a pseudo-terminal.
class ProgramOnPtyTest : public testing::Test {
protected:
    void storeKeyer(const QString &port, int speed, int weight)
    {
        QDir(dir.path()).mkpath(QStringLiteral("cfg"));
        TestFiles::writeCp1252(QDir(dir.path()).filePath(QStringLiteral("cfg/KALMORINDE_ZVK.ini")),
                               QStringLiteral("[Keyer]\nUtilise=1\nPort_CW=%1\nSpeed=%2\nweight=%3\n")
                                   .arg(port)
                                   .arg(speed)
                                   .arg(weight));
    }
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

} // namespace
