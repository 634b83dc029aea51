/*
 * Drives the power and e-mail windows through real Qt events, with a local SMTP test server at the
 * other end of each sending. The fixture builds a complete small program: engine, report commands,
 * account, sending and window, each handed the objects declared before it. Showing or reactivating
 * the mail window asks the power class if needed and writes the report; a click on the send button
 * then ends in the `done` or `failed` signal. Both steps finish in the event loop, so the tests
 * wait for a visible effect before they check anything. Texts shown to the operator are collected
 * in `dialogs` and compared there.
 */
#include "entry/LogEngine.h"
#include "reports/ReportCommands.h"
#include "reports/ReportSending.h"
#include "reports/SmtpAccount.h"
#include "windows/SmtpAccountDialog.h"
#include "windows/TForm_Choix_Puissance.h"
#include "windows/TForm_mail.h"

#include "support/LogBuilder.h"
#include "support/ManualClock.h"
#include "support/MemoryPasswordStore.h"
#include "support/RecordingDialogs.h"
#include "support/ScopedTimeZone.h"
#include "support/SmtpTestServer.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// With no radio button checked, `close()` is refused: the window stays up and exactly one message
// is recorded. Once a choice is made, the button closes it, and the choice can still be read from
// the hidden window.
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
        // The country file has to be in the temporary config folder before the table is built from
        // it below.
        QFile::copy(TestFiles::shipped(QStringLiteral("cty_wt.dat")),
                    QDir(folders.ConfigDir).filePath(QStringLiteral("cty_wt.dat")));
        ASSERT_TRUE(engine.countries.BuildCountryTable());
        StationData &station = engine.station;
        station.OperatorCall = station.StationCall = QStringLiteral("F6QQQ");
        station.Category = QStringLiteral("A: Mono op");
        station.OperatorEmail = QStringLiteral("f6qqq@example.org");
        station.SmtpServer = QStringLiteral("127.0.0.1");
        // Listening without a port number lets the system pick a free one. `closed` is destroyed
        // when SetUp returns, so nobody listens on that port any more and a connection to it fails
        // at once instead of timing out. Tests that do send overwrite `SmtpPort` with their own
        // server's port.
        QTcpServer closed;
        closed.listen(QHostAddress::LocalHost);
        station.SmtpPort = QString::number(closed.serverPort());
        engine.info.WorkFileName = QDir(folders.ContestFilesDir).filePath(QStringLiteral("LOG.ZVK"));
        // One row is band, call and received exchange. Tests that fill the log again start it
        // over: the numbers they expect count from their own first row.
        fillLog(engine.log, {{"40", "F5ABC", "77"}});
    }

    // Each activation asks the power class first: the count of questions
    // tells how many activations ran.
    void waitForActivations(int count)
    {
        // The test is for equality, so a count that has already gone past `count` times out and is
        // printed. An ASSERT in a helper leaves the helper only: the calling test runs on after a
        // failure here.
        ASSERT_TRUE(QTest::qWaitFor([&] { return powerAsked == count; }, 5000)) << powerAsked;
    }

    // Looked up by object name at each call; the result is null if the window has no field of that
    // name.
    QLineEdit *recipientField() { return window.findChild<QLineEdit *>(QStringLiteral("Edit_Ad_Destinataire")); }

    // The order of these members matters. They are constructed from top to bottom, and each takes
    // references to or values from earlier ones: `folders` needs the path of `dir`, `window` needs
    // `sending`. Destruction runs the other way, so the window goes first and the temporary folder
    // last.
    QTemporaryDir dir;
    ProgramFolders folders = ProgramFolders::under(dir.path());
    RecordingDialogs dialogs;
    ManualClock clock;
    LogEngine engine{folders, dialogs, clock, QStringLiteral("V0")};
    int powerAsked = 0;
    // The default answer needs no window: low power, not QRP. A test may assign another function
    // at any time before the question is asked, because the callback below looks `askPower` up at
    // each call.
    std::function<PowerChoice()> askPower = [] { return PowerChoice{QStringLiteral("LOW"), false}; };
    // The count goes up before the answer is fetched, so a question counts even while its dialog
    // is still open.
    ReportCommands reports{engine, [this] {
                               ++powerAsked;
                               return askPower();
                           }};
    // As on a desktop without a secret store: never the developer's own.
    MemoryPasswordStore passwords{false};
    SmtpAccount account{passwords, dialogs};
    ReportSending sending{engine, reports, account, QStringLiteral("correcteur@zvk.example")};
    TForm_mail window{sending};
};

// The base64 attachment of a stored message, decoded.
QByteArray attachmentOf(QByteArray message)
{
    message.replace("\r\n", "\n"); // the maildir keeps the lines as it likes
    // Finds the attachment by its file name, then the blank line that ends that part's headers,
    // then the next line that starts with the two dashes of a MIME boundary.
    const qsizetype header = message.indexOf("filename=");
    // A failed search gives -1, so `start` becomes 1; that is why the check below compares it with
    // 2 and not with 0.
    const qsizetype start = message.indexOf("\n\n", header) + 2;
    const qsizetype end = message.indexOf("\n--", start);
    if (header < 0 || start < 2 || end < 0)
        return {};
    // `fromBase64` skips the line breaks inside the encoded block, so it needs no joining first.
    return QByteArray::fromBase64(message.mid(start, end - start));
}

TEST_F(MailWindowTest, ComingBackToTheWindowSendsTheQsosLoggedMeanwhile)
{
    SmtpTestServer smtp;
    ASSERT_TRUE(smtp.ready());
    // Must be set before the send button is clicked, as it replaces the dead port from SetUp.
    engine.station.SmtpPort = QString::number(smtp.port);
    // The real power window, answered as it comes up: the activation's own
    // dialog must not start the activation again when it closes.
    TForm_Choix_Puissance powerWindow(dialogs);
    // Braces evaluate from left to right, so the question is asked and answered before `isQrp` is
    // read.
    askPower = [&] { return PowerChoice{powerWindow.askPowerClass(), powerWindow.isQrp()}; };
    QTimer answer;
    // The power window blocks the test code while it is up, so a timer has to answer it from
    // inside its event loop. Ticks that find another modal window, or none, do nothing. The timer
    // keeps running for the whole test: an unwanted second question would be answered too and show
    // up in `powerAsked` instead of hanging the test.
    QObject::connect(&answer, &QTimer::timeout, [&] {
        if (QApplication::activeModalWidget() != &powerWindow)
            return;
        powerWindow.findChild<QRadioButton *>(QStringLiteral("RadioButton_Low"))->setChecked(true);
        powerWindow.findChild<QPushButton *>(QStringLiteral("BitBtn1"))->click();
    });
    answer.start(20);

    window.present();
    waitForActivations(1);
    recipientField()->clear();
    // Real key presses go through the field's change handling, which is what carries the address
    // into `sending.mail()`.
    QTest::keyClicks(recipientField(), QStringLiteral("autre@zvk.example"));
    ASSERT_EQ(sending.mail().to, QStringLiteral("autre@zvk.example"));

    // The operator goes back to the log and works one more station. Coming
    // back rewrites the report, without asking the power again and with the
    // recipient as the operator left it.
    QWidget logWindow;
    logWindow.show();
    logWindow.activateWindow();
    // The window must really have lost the focus first; otherwise activating it again would be no
    // change and would trigger no rewrite.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isActiveWindow(); }, 5000));
    fillLog(engine.log, {{"40", "F5ABC", "77"}, {"20", "F6NEW", "NM"}});
    window.activateWindow();
    // The new call appearing in the file on disk is the proof that the activation rewrote the
    // report.
    ASSERT_TRUE(QTest::qWaitFor([&] { return TestFiles::read(reports.CabrilloFileName()).contains("F6NEW"); }, 5000));
    // Gives a late second question or a reset of the recipient the time to happen before the
    // checks that exclude them.
    QTest::qWait(300);
    EXPECT_EQ(powerAsked, 1);
    EXPECT_EQ(recipientField()->text(), QStringLiteral("autre@zvk.example"));

    // `wait` sees only signals emitted while it runs. This works because the sending goes on in
    // the event loop after `click()` has returned.
    QSignalSpy done(&sending, &ReportSending::done);
    window.findChild<QPushButton *>(QStringLiteral("Button_envoi"))->click();
    ASSERT_TRUE(done.wait(20000));
    EXPECT_FALSE(window.isVisible());
    QTest::qWait(300); // the success box leaves no power window behind
    EXPECT_EQ(powerAsked, 1);
    EXPECT_FALSE(powerWindow.isVisible());
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
    const QByteArray stored = smtp.onlyMessage();
    EXPECT_TRUE(stored.contains("To: <autre@zvk.example>")) << stored.toStdString();
    const QByteArray report = attachmentOf(stored);
    // Bands turn into frequencies in kHz, right-aligned on five characters: 40 gives " 7000" and
    // 20 gives "14000". The second QSO carries the serial number 002, in log order.
    EXPECT_TRUE(report.contains("QSO:  7000 CW 2026-03-14 1000 F6QQQ ")) << report.toStdString();
    EXPECT_TRUE(report.contains("QSO: 14000 CW 2026-03-14 1000 F6QQQ ")) << report.toStdString();
    EXPECT_TRUE(report.contains(" 002 F6NEW ")) << report.toStdString();
}

TEST_F(MailWindowTest, SubjectBodyAndReportNameTakeTheLocalDate)
{
    // Already New Year's Day at home while it is still the 31st in UTC.
    const ScopedTimeZone farEast("XXX-14");
    clock.utc = QDateTime(QDate(2026, 12, 31), QTime(23, 30), Qt::UTC);
    window.present();
    waitForActivations(1);
    EXPECT_EQ(sending.mail().subject, QStringLiteral("KALMORINDE ZVK 01/01/2027  F6QQQ"));
    EXPECT_EQ(sending.mail().bodyLines,
              (QStringList{QStringLiteral(" Fichiers compte rendu des KALMORINDE ZVK 01/01/2027"),
                           QStringLiteral("01/01/2027"), QStringLiteral("73 de F6QQQ")}));
    // The file name carries the year alone, with underscores for the spaces, and it must be the
    // local year as well: 2027, not 2026.
    EXPECT_EQ(QFileInfo(reports.CabrilloFileName()).fileName(), QStringLiteral("KALMORINDE_ZVK_2027_F6QQQ.CBR"));
}

TEST_F(MailWindowTest, AQsoWithoutBandIsPointedOutWhenTheReportIsWritten)
{
    // "X" and "0" are no bands, so rows 2 and 3 are named together in one message. The report is
    // still written, and the call returns true.
    fillLog(engine.log, {{"40", "F5ABC", "77"}, {"X", "F6NEW", "NM"}, {"0", "DL1AA", "NM"}});
    ASSERT_TRUE(reports.WriteCabrilloFile());
    EXPECT_EQ(dialogs.messages, QStringList{ReportCommands::kQsosWithoutBand.arg(QStringLiteral("2, 3"))});
}

// The warning of an opening is shown once: the box takes the operator away
// from the window and back, which rewrites the report silently; the next
// opening asks the power again and warns again.
TEST_F(MailWindowTest, EachOpeningAsksThePowerOnceAndWarnsOnce)
{
    fillLog(engine.log, {{"40", "F5ABC", "77"}, {"X", "F6NEW", "NM"}});
    const QString warning = ReportCommands::kQsosWithoutBand.arg(QStringLiteral("2"));
    QWidget logWindow;
    for (const int opening : {1, 2}) {
        // `waitForActivations(opening)` expects one question per opening: a total of 1 after the
        // first and 2 after the second.
        window.present();
        waitForActivations(opening);
        // Three trips away and back, each of which activates the window again without being a new
        // opening. Both waits are needed, since a trip that never changed the active window would
        // test nothing.
        for (int away = 0; away < 3; ++away) {
            logWindow.show();
            logWindow.activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isActiveWindow(); }, 5000));
            window.activateWindow();
            ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, 5000));
            // Lets the work started by the activation run before the next trip or the final
            // counts.
            QTest::qWait(50);
        }
        EXPECT_EQ(powerAsked, opening);
        EXPECT_EQ(dialogs.messages.count(warning), opening);
        // Closing is what ends an opening, so the next `present()` has to ask and warn afresh.
        window.close();
    }
}

// A server that wants STARTTLS and the login f6qqq with `password`.
SmtpTestServer::Options tlsWithLogin(const TestCertificate &certificate, const QString &password)
{
    // The caller keeps the certificate, because the same one must also be given to
    // `sending.setMailOptions` for the client to accept this server.
    SmtpTestServer::Options options;
    options.mode = SmtpTestServer::Options::Mode::StartTls;
    options.certificate = certificate.certificate;
    options.key = certificate.key;
    options.login = QStringLiteral("f6qqq");
    options.password = password;
    return options;
}

// A refused sending says why and leaves the window open; the next try goes
// out from it with the password typed for the first.
TEST_F(MailWindowTest, AFailedSendingSaysWhyAndIsTriedAgainWithoutRetypingThePassword)
{
    const QString password = QStringLiteral("Tr3s-S3cret!");
    TestCertificate certificate;
    SmtpTestServer::Options options = tlsWithLogin(certificate, password);
    // This is the default recipient given to `sending`, so the first try gets through TLS and
    // login and fails on the address alone.
    options.refused = QStringLiteral("correcteur@zvk.example");
    SmtpTestServer smtp(options);
    ASSERT_TRUE(smtp.ready());
    engine.station.SmtpPort = QString::number(smtp.port);
    sending.setMailOptions({certificate.certificate});
    // Hands over the login and password directly, without the dialog; the second try below has to
    // find them still there.
    account.change(QStringLiteral("f6qqq"), password, false);
    window.present();
    waitForActivations(1);
    EXPECT_TRUE(QFileInfo::exists(reports.CabrilloFileName())); // written at each opening

    QSignalSpy failed(&sending, &ReportSending::failed);
    auto *send = window.findChild<QPushButton *>(QStringLiteral("Button_envoi"));
    send->click();
    ASSERT_TRUE(failed.wait(20000));
    ASSERT_EQ(dialogs.errors.size(), 1);
    // Calling `last()` on an empty list is not allowed, hence an ASSERT here instead of an EXPECT.
    ASSERT_FALSE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.messages.last().contains(QStringLiteral("L'envoi n'a pas pu se faire")));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(send->isEnabled());
    EXPECT_EQ(smtp.messageCount(), 0);

    // The refused address is replaced by one the server accepts; nothing else changes between the
    // two tries.
    recipientField()->clear();
    QTest::keyClicks(recipientField(), QStringLiteral("autre@zvk.example"));
    QSignalSpy done(&sending, &ReportSending::done);
    send->click();
    ASSERT_TRUE(done.wait(20000)) << dialogs.errors.join(u'\n').toStdString();
    EXPECT_EQ(window.findChildren<SmtpAccountDialog *>().size(), 0); // no password asked
    // Still the single error of the first try: the second one added none.
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(smtp.onlyMessage().contains("To: <autre@zvk.example>"));
    EXPECT_FALSE(window.isVisible());
}

TEST_F(MailWindowTest, AnInvalidRecipientKeepsTheLastValidOne)
{
    window.present();
    waitForActivations(1);
    // Goes straight to the handler that receives the field's text. A bad address sets the invalid
    // flag but leaves `mail().to` at the previous value, here the default recipient.
    sending.Edit_Ad_DestinataireChange(QStringLiteral("pas une adresse"));
    EXPECT_TRUE(sending.recipientInvalid());
    EXPECT_EQ(sending.mail().to, QStringLiteral("correcteur@zvk.example"));
    sending.Edit_Ad_DestinataireChange(QStringLiteral("autre@zvk.example"));
    EXPECT_EQ(sending.mail().to, QStringLiteral("autre@zvk.example"));
}

// The login dialog, then the report through a server that wants TLS and a login.
TEST_F(MailWindowTest, TheAccountDialogThenTheReportOverTls)
{
    const QString password = QStringLiteral("Tr3s-S3cret!");
    TestCertificate certificate;
    SmtpTestServer::Options options = tlsWithLogin(certificate, password);
    SmtpTestServer server(options);
    ASSERT_TRUE(server.ready());
    engine.station.SmtpPort = QString::number(server.port);
    sending.setMailOptions({certificate.certificate});
    window.present();

    // Waits until the dialog exists and is visible, and returns null if it never came. A lambda
    // that returns a value cannot use ASSERT, so each caller checks the pointer itself.
    const auto openDialog = [this] {
        auto *dialog = window.findChild<SmtpAccountDialog *>();
        EXPECT_TRUE(QTest::qWaitFor([&dialog, this] {
            return (dialog = window.findChild<SmtpAccountDialog *>()) && dialog->isVisible();
        }, 5000));
        return dialog;
    };
    window.findChild<QPushButton *>(QStringLiteral("Button_compte"))->click();
    SmtpAccountDialog *dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Compte SMTP"));
    auto *whereKept = dialog->findChild<QLabel *>(QStringLiteral("Label_conservation"));
    auto *login = dialog->findChild<QLineEdit *>(QStringLiteral("Edit_identifiant"));
    QTest::keyClicks(login, QStringLiteral("f6qqq"));
    // No secret store answers here: the dialog says the password is for this sending only.
    EXPECT_TRUE(QTest::qWaitFor([whereKept] { return whereKept->text().contains(QStringLiteral("pour cet envoi seulement")); },
                                30000)) << whereKept->text().toStdString();
    // With nowhere to keep the password, the box that offers to remember it must be greyed out.
    EXPECT_FALSE(dialog->findChild<QCheckBox *>(QStringLiteral("CheckBox_memoriser"))->isEnabled());
    auto *passwordField = dialog->findChild<QLineEdit *>(QStringLiteral("Edit_mot_de_passe"));
    EXPECT_EQ(passwordField->echoMode(), QLineEdit::Password);
    QTest::keyClicks(passwordField, password);
    dialog->accept();
    EXPECT_EQ(account.login(), QStringLiteral("f6qqq"));

    QSignalSpy done(&sending, &ReportSending::done);
    window.findChild<QPushButton *>(QStringLiteral("Button_envoi"))->click();
    ASSERT_TRUE(done.wait(30000));
    EXPECT_EQ(dialogs.errors, QStringList());
    EXPECT_TRUE(server.onlyMessage().contains("73 de F6QQQ"));
    // The password must not leak into a text shown to the operator, whether a message or an error.
    for (const QStringList &shown : {dialogs.messages, dialogs.errors})
        EXPECT_FALSE(shown.join(u'\n').contains(password));

    // The typed password served that sending: the next one asks for it again, and sends nothing meanwhile.
    window.present();
    window.findChild<QPushButton *>(QStringLiteral("Button_envoi"))->click();
    dialog = openDialog();
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->findChild<QLabel *>(QStringLiteral("Label_note"))->text().contains(
        QStringLiteral("Le mot de passe du compte SMTP « f6qqq » est nécessaire")));
    dialog->reject();
    // The count is still the one message of the first sending: cancelling the dialog cancels the
    // sending and leaves the window open.
    EXPECT_EQ(server.messageCount(), 1);
    EXPECT_TRUE(window.isVisible());
}

}
