#include "app/Program.h"
#include "app/SingleInstance.h"
#include "refdata/NetworkDownloader.h"
#include "station/RigServerCheck.h"
#include "windows/LogGrid.h"
#include "windows/SmtpAccountDialog.h"
#include "windows/TForm_infos.h"
#include "windows/TForm_interfaces.h"
#include "windows/TForm_interfaces.h"
#include "windows/TForm_mail.h"
#include "windows/TForm_main.h"

#include "support/LocalHttpServer.h"
#include "support/ManualClock.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QLockFile>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// The whole program from an empty program folder, driven through its windows.
class ProgramFlowTest : public testing::Test {
protected:
    std::unique_ptr<Program> startProgram()
    {
        auto program = std::make_unique<Program>(
            ProgramFolders::under(dir.path()),
            Program::Platform{dialogs, clock, QStringLiteral(ZVK_DATA_DIR)});
        EXPECT_TRUE(program->start());
        return program;
    }

    // Types a call into the station window, creates a working file and
    // presses OK, as on a first start.
    TForm_main &openLog(Program &program)
    {
        program.showStationWindow();
        TForm_infos &station = *program.stationWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&station));
        QCoreApplication::processEvents();
        QTest::keyClicks(station.callField(), QStringLiteral("f5bmi"));
        QTest::keyClick(station.callField(), Qt::Key_Return);
        dialogs.newFile = QDir(dir.path()).filePath(QStringLiteral("Fichiers_concours/ZVK_2026_F5BMI"));
        station.findChild<QPushButton *>(QStringLiteral("BitBtn_creer"))->click();
        auto *ok = station.findChild<QPushButton *>(QStringLiteral("BitBtn_OK"));
        EXPECT_TRUE(ok->isEnabled()); // the shipped list knows F5BMI: name and number are there
        ok->click();
        TForm_main &log = *program.logWindow();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&log));
        return log;
    }

    QTemporaryDir dir;
    RecordingDialogs dialogs; // answers No to the member-list and rig-server questions
    ManualClock clock;
};

TEST_F(ProgramFlowTest, FromTheStationWindowToTheLogAndBackNextRun)
{
    auto program = startProgram();
    TForm_main &log = openLog(*program);
    TForm_infos &station = *program->stationWindow();
    EXPECT_TRUE(dialogs.questions.contains(kMemberListQuestion));
    EXPECT_EQ(station.callField()->text(), QStringLiteral("F5BMI"));
    // The sizes of the configuration's defaults, on a first start.
    EXPECT_EQ(station.size(), QSize(750, 720));
    EXPECT_EQ(log.size(), QSize(950, 600));
    EXPECT_FALSE(station.isVisible());
    EXPECT_TRUE(log.windowTitle().endsWith(QStringLiteral(" : Fichier ZVK_2026_F5BMI.ZVK (0 QSO)")));
    EXPECT_EQ(program->engine().session.row(), 1);
    EXPECT_EQ(program->engine().session.col(), ColCall);
    EXPECT_TRUE(log.Grille()->isEditing());
    EXPECT_EQ(QApplication::focusWidget(), log.Grille()->editor());

    log.SpeedButton5Click(); // a larger font, kept for the next run
    QSignalSpy finished(program.get(), &Program::finished);
    log.close();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(QFileInfo::exists(program->engine().info.WorkFileName));
    EXPECT_TRUE(QFileInfo::exists(QDir(dir.path()).filePath(QStringLiteral("cfg/KALMORINDE_ZVK.ini"))));
    program.reset();

    auto again = startProgram();
    EXPECT_EQ(again->logWindow()->gridLayout().fontSize, 9);
    EXPECT_EQ(again->logWindow()->gridLayout().rowHeight, 18);
}

// Whichever window ends the program, the log is written with its backup copy.
TEST_F(ProgramFlowTest, TheStationWindowsCloseBoxWritesTheBackupCopyToo)
{
    auto program = startProgram();
    TForm_main &log = openLog(*program);
    QTemporaryDir drive;
    program->engine().entryModes.setBackupFolder([&drive] { return drive.path(); });
    log.findChild<QToolButton *>(QStringLiteral("SpeedButton_retour"))->click();
    TForm_infos &station = *program->stationWindow();
    ASSERT_TRUE(station.isVisible());

    QSignalSpy finished(program.get(), &Program::finished);
    station.close();
    EXPECT_EQ(finished.count(), 1);
    EXPECT_TRUE(QFileInfo::exists(QDir(drive.path()).filePath(QStringLiteral("ZVK_2026_F5BMI.ZVK"))));
    EXPECT_TRUE(QFileInfo::exists(program->engine().info.WorkFileName));
}

TEST_F(ProgramFlowTest, ATypedSpeedIsTheSpeedAndTheKeysGoBackToTheGrid)
{
    auto program = startProgram();
    TForm_main &log = openLog(*program);
    auto *speed = log.findChild<QSpinBox *>(QStringLiteral("SpinEdit_vitesse"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("f5a"));
    for (const int wpm : {25, 12, 48}) {
        SCOPED_TRACE(wpm);
        QTest::mouseClick(speed, Qt::LeftButton, {}, QPoint(8, speed->height() / 2));
        ASSERT_TRUE(speed->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(QApplication::focusWidget(), QString::number(wpm));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(speed->value(), wpm);
        EXPECT_EQ(program->interfacesWindow()->speed(), wpm);
        EXPECT_EQ(QApplication::focusWidget(), log.Grille()->editor());
    }
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("bc"));
    EXPECT_EQ(program->engine().log.cells(ColCall, 1), QStringLiteral("F5ABC"));
    EXPECT_EQ(speed->value(), 48);
}

TEST_F(ProgramFlowTest, TheSmtpIdentifiantIsASettingThePasswordNeverIs)
{
    const QString password = QStringLiteral("Tr3s-S3cret!");
    const QString ini = QDir(dir.path()).filePath(QStringLiteral("cfg/KALMORINDE_ZVK.ini"));
    const auto accountDialog = [](Program &program) {
        program.mailWindow()->openAccountDialog();
        return program.mailWindow()->findChild<SmtpAccountDialog *>();
    };
    {
        auto program = startProgram();
        SmtpAccountDialog *dialog = accountDialog(*program);
        ASSERT_TRUE(dialog);
        dialog->findChild<QLineEdit *>(QStringLiteral("Edit_identifiant"))->setText(QStringLiteral("f6qqq"));
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("Edit_mot_de_passe")), password);
        dialog->accept();
        const QByteArray written = TestFiles::read(ini);
        EXPECT_TRUE(written.contains("Identifiant=f6qqq"));
        EXPECT_FALSE(written.contains(password.toLatin1()));
        program->logWindow()->close();
        EXPECT_FALSE(TestFiles::read(ini).contains(password.toLatin1()));
    }
    auto again = startProgram();
    SmtpAccountDialog *dialog = accountDialog(*again);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->findChild<QLineEdit *>(QStringLiteral("Edit_identifiant"))->text(), QStringLiteral("f6qqq"));
    EXPECT_EQ(dialog->findChild<QLineEdit *>(QStringLiteral("Edit_mot_de_passe"))->text(), QString());
    for (QDirIterator file(dir.path(), QDir::Files, QDirIterator::Subdirectories); file.hasNext();)
        EXPECT_FALSE(TestFiles::read(file.next()).contains(password.toLatin1())) << file.fileName().toStdString();
}

// Hides every program of the PATH for one test, so that rigctld, which the
// test set-up installs, looks missing.
class ScopedEmptyPath {
public:
    explicit ScopedEmptyPath(const QString &emptyFolder) : m_saved(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(emptyFolder));
    }
    ~ScopedEmptyPath() { qputenv("PATH", m_saved); }
    ScopedEmptyPath(const ScopedEmptyPath &) = delete;
    ScopedEmptyPath &operator=(const ScopedEmptyPath &) = delete;

private:
    QByteArray m_saved;
};

TEST_F(ProgramFlowTest, AnInstallerThatCannotStartLeavesTheSettingsRead)
{
    QTemporaryDir noPrograms;
    const ScopedEmptyPath path(noPrograms.path());
    ASSERT_FALSE(RigServerCheck::isInstalled());
    QDir(dir.path()).mkpath(QStringLiteral("cfg"));
    TestFiles::writeCp1252(QDir(dir.path()).filePath(QStringLiteral("cfg/KALMORINDE_ZVK.ini")),
                           QStringLiteral("[Grille]\nTfont=12\n[Messages]\nMsg2=TU 5NN = 73\n"));
    dialogs.answerYes = true; // install the rig server, please
    auto program = startProgram();
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors.first().contains(QStringLiteral("introuvable")));
    EXPECT_EQ(program->logWindow()->gridLayout().fontSize, 12);
    EXPECT_EQ(program->engine().memories.text(2), QStringLiteral("TU 5NN = 73"));
}

TEST_F(ProgramFlowTest, HelpButtonsOpenTheShippedPagesInTheBrowser)
{
    QList<QUrl> opened;
    Program program(ProgramFolders::under(dir.path()),
                    Program::Platform{dialogs, clock, QStringLiteral(ZVK_DATA_DIR), nullptr, nullptr, nullptr,
                                      [&opened](const QUrl &url) {
                                          opened << url;
                                          return true;
                                      }});
    ASSERT_TRUE(program.start());
    program.logWindow()->findChild<QToolButton *>(QStringLiteral("SpeedButton_infos_chm"))->click();
    program.interfacesWindow()->findChild<QPushButton *>(QStringLiteral("SpeedButton1"))->click();
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0].fileName(), QStringLiteral("KALMORINDE_ZVK.html"));
    EXPECT_EQ(opened[1].fileName(), QStringLiteral("MERIZAN.html"));
    for (const QUrl &page : opened)
        EXPECT_TRUE(QFileInfo(page.toLocalFile()).isFile()) << page.toString().toStdString();
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(ProgramFlowTest, WithoutANetworkTheProgramStartsOnTheShippedCountryFile)
{
    // The country file's source is a port of this machine where nothing listens.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost));
    const QString server = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    QDir(dir.path()).mkpath(QStringLiteral("cfg"));
    TestFiles::writeCp1252(QDir(dir.path()).filePath(QStringLiteral("cfg/KALMORINDE_ZVK.ini")),
                           QStringLiteral("[Telechargement]\nFichier_pays=%1/cty/cty_wt.dat\n").arg(server));
    NetworkDownloader downloader(dir.filePath(QStringLiteral("cfg/cache")));
    Program program(ProgramFolders::under(dir.path()),
                    Program::Platform{dialogs, clock, QStringLiteral(ZVK_DATA_DIR), nullptr, &downloader});
    ASSERT_TRUE(program.start());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_EQ(TestFiles::read(QDir(dir.path()).filePath(QStringLiteral("cfg/cty_wt.dat"))),
              TestFiles::read(TestFiles::shipped(QStringLiteral("cty_wt.dat"))));
}

// The country file is there but the table derived from it cannot be
// replaced (a folder in its place, as a full disk or a read-only folder
// would refuse it): the operator is told that, not to download the file.
TEST_F(ProgramFlowTest, ACountryTableThatCannotBeWrittenIsToldAsSuch)
{
    QDir(dir.path()).mkpath(QStringLiteral("cfg/DXCC.CSV"));
    Program program(ProgramFolders::under(dir.path()), Program::Platform{dialogs, clock, QStringLiteral(ZVK_DATA_DIR)});
    EXPECT_FALSE(program.start());
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.first().startsWith(QStringLiteral("La table des pays ")));
    EXPECT_TRUE(dialogs.messages.first().contains(QStringLiteral("DXCC.CSV n'a pas pu être écrite (")));
}

TEST_F(ProgramFlowTest, TheCountryFileAndTheMemberListComeFromTheirServers)
{
    const QByteArray countries = "# Fichier des pays\r\n# 2\r\n# 3\r\n# 4\r\n# ADIF 227\r\n"
                                 "France:    14:  27:  EU:   46.00:    -2.00:    -1.0:  F:\r\n    F,TM;\r\n";
    const QByteArray members = "F5BMI;77;Michel;\r\n";
    LocalHttpServer server;
    server.serve(QStringLiteral("/cty/cty_wt.dat"), LocalHttpServer::Answer::file(countries));
    server.serve(QStringLiteral("/Concours/ZVK_mini_2021.csv"), LocalHttpServer::Answer::file(members));
    QDir(dir.path()).mkpath(QStringLiteral("cfg"));
    TestFiles::writeCp1252(QDir(dir.path()).filePath(QStringLiteral("cfg/KALMORINDE_ZVK.ini")),
                           QStringLiteral("[Telechargement]\nBD_membres=%1\nFichier_pays=%2\n")
                               .arg(server.url(QStringLiteral("/Concours/ZVK_mini_2021.csv")),
                                    server.url(QStringLiteral("/cty/cty_wt.dat"))));
    NetworkDownloader downloader(dir.filePath(QStringLiteral("cfg/cache")));
    Program program(ProgramFolders::under(dir.path()),
                    Program::Platform{dialogs, clock, QStringLiteral(ZVK_DATA_DIR), nullptr, &downloader});
    ASSERT_TRUE(program.start());
    EXPECT_EQ(TestFiles::read(QDir(dir.path()).filePath(QStringLiteral("cfg/cty_wt.dat"))), countries);
    EXPECT_EQ(program.stationSetup().fields().dxccItems, QStringList{QStringLiteral("F")});

    dialogs.answerYes = true;
    program.stationSetup().FormActivate();
    EXPECT_EQ(TestFiles::read(QDir(dir.path()).filePath(QStringLiteral("Fichiers_BD/ZVK_mini_2021.csv"))), members);
    EXPECT_TRUE(program.stationSetup().fields().dateLabel.startsWith(QStringLiteral("Date des fichiers : ")));
}

TEST(SingleInstance, ASecondCopyIsRefusedAndAStaleLockTakenOver)
{
    QTemporaryDir scratch;
    const QString lockPath = scratch.filePath(QStringLiteral("zvk.lock"));
    {
        const SingleInstance first(lockPath);
        ASSERT_TRUE(first.isFirst());
        const SingleInstance second(lockPath);
        EXPECT_FALSE(second.isFirst());
    }
    // A copy that crashed left its lock behind, naming a process that is gone:
    // a lock written the way this machine writes them, with a dead process.
    QByteArray lockText;
    {
        QLockFile model(scratch.filePath(QStringLiteral("model.lock")));
        ASSERT_TRUE(model.tryLock(0));
        lockText = TestFiles::read(scratch.filePath(QStringLiteral("model.lock")));
    }
    lockText = "2147480000" + lockText.mid(lockText.indexOf('\n'));
    TestFiles::write(lockPath, lockText);
    const SingleInstance next(lockPath);
    EXPECT_TRUE(next.isFirst());
}

TEST(SingleInstance, EachUserLocksInHisOwnRuntimeFolder)
{
    QTemporaryDir runtime;
    const QByteArray before = qgetenv("XDG_RUNTIME_DIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    const QString lockPath = SingleInstance::userLockPath();
    qputenv("XDG_RUNTIME_DIR", before);
    EXPECT_EQ(QFileInfo(lockPath).absolutePath(), QFileInfo(runtime.path()).absoluteFilePath());
}

}
