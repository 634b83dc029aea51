#include "app/LogEngine.h"
#include "reports/ReportCommands.h"
#include "reports/ReportSending.h"
#include "reports/TForm_Choix_Puissance.h"
#include "reports/TForm_mail.h"

#include "support/LogBuilder.h"
#include "support/ManualClock.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(PowerWindow, CannotBeLeftWithoutAChoiceAndKeepsItsAnswer)
{
    RecordingDialogs dialogs;
    TForm_Choix_Puissance window(dialogs);
    window.show();
    window.close();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Choisissez une puissance")});

    window.findChild<QRadioButton *>(QStringLiteral("RadioButton_Low"))->setChecked(true);
    window.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(window.findChild<QRadioButton *>(QStringLiteral("RadioButton_Low"))->isChecked());
}

// The e-mail window with a station whose SMTP server does not answer.
class MailWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        QFile::copy(TestFiles::shipped(QStringLiteral("cty_wt.dat")),
                    QDir(folders.ConfigDir).filePath(QStringLiteral("cty_wt.dat")));
        ASSERT_TRUE(engine.countries.BuildCountryTable());
        StationData &station = engine.station;
        station.OperatorCall = station.StationCall = QStringLiteral("F6QQQ");
        station.Category = QStringLiteral("A: Mono op");
        station.OperatorEmail = QStringLiteral("f6qqq@example.org");
        station.SmtpServer = QStringLiteral("127.0.0.1");
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        station.SmtpPort = QString::number(closed.serverPort());
        engine.info.WorkFileName = QDir(folders.ContestFilesDir).filePath(QStringLiteral("LOG.ZVK"));
        fillLog(engine.log, {{"40", "F5ABC", "77"}});
    }

    QTemporaryDir dir;
    ProgramFolders folders = ProgramFolders::under(dir.path());
    RecordingDialogs dialogs;
    ManualClock clock;
    LogEngine engine{folders, dialogs, clock, QStringLiteral("V0")};
    ReportCommands reports{engine, [] { return PowerChoice{QStringLiteral("LOW"), false}; }};
    ReportSending sending{engine, reports, QStringLiteral("correcteur@zvk.example")};
    TForm_mail window{sending};
};

TEST_F(MailWindowTest, AFailedSendingSaysWhyAndClosesTheWindow)
{
    window.present();
    EXPECT_TRUE(QFileInfo::exists(reports.CabrilloFileName())); // written again at each opening
    EXPECT_EQ(sending.mail().to, QStringLiteral("correcteur@zvk.example"));

    QSignalSpy done(&sending, &ReportSending::done);
    window.findChild<QPushButton *>(QStringLiteral("Button_envoi"))->click();
    ASSERT_TRUE(done.wait(20000));
    EXPECT_EQ(dialogs.errors.size(), 1);
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.messages.last().contains(QStringLiteral("L'envoi n'a pas pu se faire")));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MailWindowTest, AnInvalidRecipientKeepsTheLastValidOne)
{
    window.present();
    sending.Edit_Ad_DestinataireChange(QStringLiteral("pas une adresse"));
    EXPECT_TRUE(sending.recipientInvalid());
    EXPECT_EQ(sending.mail().to, QStringLiteral("correcteur@zvk.example"));
    sending.Edit_Ad_DestinataireChange(QStringLiteral("autre@zvk.example"));
    EXPECT_EQ(sending.mail().to, QStringLiteral("autre@zvk.example"));
}

}
