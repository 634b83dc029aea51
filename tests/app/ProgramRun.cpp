/*
 * Starts the program on the fixture's temporary folder and drives its windows as an operator
 * would. start() comes first; the other helpers work on the Program it returned. The folder, the
 * dialogs and the clock belong to the fixture, so they carry over from one start to the next
 * within a test.
 */
#include "ProgramRun.h"

#include "windows/TForm_infos.h"
#include "windows/TForm_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

std::unique_ptr<Program> ProgramRun::start()
{
    auto program = std::make_unique<Program>(ProgramFolders::under(dir.path()),
                                             Program::Platform{dialogs, clock, QStringLiteral(ZVK_DATA_DIR)});
    EXPECT_TRUE(program->start());
    return program;
}

TForm_infos &ProgramRun::showStation(Program &program)
{
    program.showStationWindow();
    TForm_infos &station = *program.stationWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&station));
    QCoreApplication::processEvents();
    return station;
}

QLineEdit *ProgramRun::field(Program &program, const QString &name)
{
    auto *edit = program.stationWindow()->findChild<QLineEdit *>(name);
    EXPECT_NE(edit, nullptr) << name.toStdString();
    return edit;
}

TForm_main &ProgramRun::createFileAndOpenLog(Program &program, const QString &fileName)
{
    TForm_infos &station = *program.stationWindow();
    // Set before the click: the button's handler runs inside click(), so the answer must be
    // waiting by then.
    dialogs.newFile = contestFile(fileName);
    station.findChild<QPushButton *>(QStringLiteral("BitBtn_creer"))->click();
    auto *ok = station.findChild<QPushButton *>(QStringLiteral("BitBtn_OK"));
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
    TForm_main &log = *program.logWindow();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&log));
    return log;
}

QString ProgramRun::configDir() const
{
    return QDir(dir.path()).filePath(QStringLiteral("cfg"));
}

QString ProgramRun::contestFile(const QString &fileName) const
{
    return QDir(dir.path()).filePath(QStringLiteral("Fichiers_concours/") + fileName);
}
