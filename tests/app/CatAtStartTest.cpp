// Starting the program with CAT ticked follows the rig and never moves it:
// only the operator's tick of the box and the band keys tune it, and a rig
// tuned by the program is in CW.

#include "ProgramRun.h"
#include "RigctldHarness.h"

#include "entry/LogEngine.h"
#include "rig/RigControl.h"
#include "windows/TForm_infos.h"
#include "windows/TForm_interfaces.h"
#include "windows/TForm_main.h"

#include "support/TestFiles.h"

#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace {

constexpr int kWaitMs = 10000;

class CatAtStartTest : public ProgramRun {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(rigctld.start());
        QDir().mkpath(configDir());
        TestFiles::writeCp1252(QDir(configDir()).filePath(QStringLiteral("KALMORINDE_ZVK.ini")),
                               QStringLiteral("[CAT]\nUtilise=1\nPort=%1\n").arg(rigctld.port()));
    }

    // Another program leaves the rig here, in FM.
    void leaveRigAt(int32_t hz)
    {
        rigctld.setFrequency(hz);
        rigctld.command("M FM 0");
    }

    // The log has followed the rig to `band`, and `hz` is what it read.
    bool logFollows(Program &program, const char *band, int32_t hz)
    {
        LogEngine &engine = program.engine();
        return QTest::qWaitFor([&] {
            return engine.rig.RigFrequency == hz
                   && engine.log.cells(ColBand, engine.log.lastRow()) == QLatin1String(band);
        }, kWaitMs);
    }

    // The rig is still where it was left, in the mode it was left in.
    void expectRigUntouched(int32_t hz, const char *mode)
    {
        QTest::qWait(500); // a tuning would be on its way by now
        EXPECT_EQ(rigctld.frequency(), hz);
        EXPECT_EQ(rigctld.command("m"), QByteArray(mode));
    }

    bool rigTunedTo(int32_t hz)
    {
        return QTest::qWaitFor([&] { return rigctld.frequency() == hz && rigctld.command("m") == "CW"; }, kWaitMs);
    }

    DummyRigctld rigctld{freeLoopbackPort()};
};

TEST_F(CatAtStartTest, StartingFollowsTheRigAndOnlyTheOperatorTunesIt)
{
    leaveRigAt(7012000);
    auto program = start();
    ASSERT_TRUE(logFollows(*program, "40", 7012000));
    TForm_infos &station = showStation(*program);
    QTest::keyClicks(station.callField(), QStringLiteral("f5bmi"));
    QTest::keyClick(station.callField(), Qt::Key_Return);
    createFileAndOpenLog(*program, QStringLiteral("CAT"));
    EXPECT_EQ(program->engine().log.cells(ColBand, 1), QStringLiteral("40")); // the new file is on the rig's band
    expectRigUntouched(7012000, "FM");

    // A band key is the operator's: the rig goes to 20 m, in CW.
    program->engine().functionKeys.GrilleKeyDown(Qt::Key_F2, Qt::AltModifier);
    EXPECT_TRUE(rigTunedTo(14040000));
    program->logWindow()->close();
    program.reset();

    // The next start, the rig moved meanwhile: the log follows it again.
    leaveRigAt(3530000);
    program = start();
    ASSERT_TRUE(logFollows(*program, "80", 3530000));
    expectRigUntouched(3530000, "FM");

    // The operator unticks and ticks the box: the rig comes to the log's
    // band, in CW.
    program->engine().log.setCell(ColBand, program->engine().log.lastRow(), QStringLiteral("15"));
    auto *cat = program->interfacesWindow()->findChild<QCheckBox *>(QStringLiteral("CheckBox_cat"));
    cat->click();
    EXPECT_FALSE(program->rig().isOnLine());
    cat->click();
    EXPECT_TRUE(rigTunedTo(21040000));
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
}

} // namespace
