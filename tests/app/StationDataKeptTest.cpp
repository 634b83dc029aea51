// What the operator typed in the station window comes back whole at the
// next start, although the working file keeps only the beginning of some
// texts; the report gets the whole texts too.

#include "ProgramRun.h"

#include "entry/LogEngine.h"
#include "reports/ReportCommands.h"
#include "windows/TForm_infos.h"
#include "windows/TForm_main.h"

#include "support/TestFiles.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Texts of 30, 47, 35 and 32 characters. The address and the city also hold accented letters, so
// the saved data and the report must keep more than ASCII.
const QString kName = QStringLiteral("Jean-Christophe Dupont-Lagarde");
const QString kAddress = QStringLiteral("12 chemin des Grands Champs Fleuris, bâtiment B");
const QString kCity = QStringLiteral("Saint-Rémy-lès-Chevreuse sur Yvette");
const QString kEmail = QStringLiteral("jean-christophe.dupont@orange.fr");

class StationDataKeptTest : public ProgramRun {
protected:
    // Types `text` over what the field holds, then Return.
    void retype(Program &program, const QString &name, const QString &text)
    {
        QLineEdit *edit = field(program, name);
        edit->setFocus();
        // Ctrl+A selects the old text, so the event that follows replaces it; without the
        // selection the new text would be added to the old.
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        // One key event carrying the whole text: QTest types ASCII only.
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        // sendEvent() delivers before it returns, so the event may live on the stack; postEvent()
        // would take ownership of it.
        QApplication::sendEvent(edit, &typed);
        QTest::keyClick(edit, Qt::Key_Return);
    }
    QString text(Program &program, const QString &name) { return field(program, name)->text(); }
};

// Two runs on one folder. The first fills the station window, creates the working file and closes;
// the second loads that file, compares field by field and writes the report. The mail fields are
// first checked before the file is chosen, so they must come back without it.
TEST_F(StationDataKeptTest, LongTextsAndTheSmtpServerComeBackWholeAfterARestart)
{
    auto program = start();
    TForm_infos &station = showStation(*program);
    // A call the member list does not know, and a number typed by hand.
    QTest::keyClicks(station.callField(), QStringLiteral("f4xyz"));
    // The call is entered before the other fields because a changed call is looked up; the values
    // typed by hand then come after that lookup.
    QTest::keyClick(station.callField(), Qt::Key_Return);
    retype(*program, QStringLiteral("nr_club"), QStringLiteral("123"));
    station.findChild<QComboBox *>(QStringLiteral("ComboBox_categorie"))->setCurrentIndex(3); // no power question
    retype(*program, QStringLiteral("nom"), kName);
    retype(*program, QStringLiteral("Adresse1"), kAddress);
    retype(*program, QStringLiteral("CITY"), kCity);
    retype(*program, QStringLiteral("Zip_town"), QStringLiteral("78470"));
    retype(*program, QStringLiteral("Edit_email"), kEmail);
    EXPECT_EQ(text(*program, QStringLiteral("Edit_SMTP")), QStringLiteral("smtp.orange.fr")); // from the table
    // localhost differs from the server filled in for this address, so after the restart it tells
    // a kept value from one taken from the table again.
    retype(*program, QStringLiteral("Edit_SMTP"), QStringLiteral("localhost"));
    retype(*program, QStringLiteral("Edit_port"), QStringLiteral("2587"));
    // What only the working file keeps stops where the file stops.
    for (const auto &[name, capacity] : {std::pair{"Edit_station", 15}, {"Zip_town", 30}}) {
        // 40 characters exceed both capacities, so the size left is the field's own limit.
        retype(*program, QString::fromLatin1(name), QString(40, u'A'));
        EXPECT_EQ(text(*program, QString::fromLatin1(name)).size(), capacity) << name;
    }
    // Puts real values back before the file is created; the report must later give F4XYZ/P as its
    // CALLSIGN.
    retype(*program, QStringLiteral("Edit_station"), QStringLiteral("F4XYZ/P"));
    retype(*program, QStringLiteral("Zip_town"), QStringLiteral("78470"));
    createFileAndOpenLog(*program, QStringLiteral("ZVK_F4XYZ"));
    program->logWindow()->close();
    program.reset();

    program = start();
    showStation(*program);
    EXPECT_EQ(text(*program, QStringLiteral("Edit_email")), kEmail);
    EXPECT_EQ(text(*program, QStringLiteral("Edit_SMTP")), QStringLiteral("localhost"));
    EXPECT_EQ(text(*program, QStringLiteral("Edit_port")), QStringLiteral("2587"));
    // The file was created under the name ZVK_F4XYZ and is chosen here with the extension .ZVK.
    dialogs.chosenFile = contestFile(QStringLiteral("ZVK_F4XYZ.ZVK"));
    program->stationWindow()->findChild<QPushButton *>(QStringLiteral("SpeedButton_fichier"))->click();
    const auto expectStation = [&](const char *when) {
        EXPECT_EQ(text(*program, QStringLiteral("nom")), kName) << when;
        EXPECT_EQ(text(*program, QStringLiteral("Adresse1")), kAddress) << when;
        EXPECT_EQ(text(*program, QStringLiteral("CITY")), kCity) << when;
        EXPECT_EQ(text(*program, QStringLiteral("Zip_town")), QStringLiteral("78470")) << when;
        EXPECT_EQ(text(*program, QStringLiteral("nr_club")), QStringLiteral("123")) << when;
        EXPECT_EQ(text(*program, QStringLiteral("Edit_email")), kEmail) << when;
        EXPECT_EQ(text(*program, QStringLiteral("Edit_SMTP")), QStringLiteral("localhost")) << when;
    };
    expectStation("loaded");
    // Tabbing through the call changes nothing: only a changed call is
    // looked up again.
    program->stationWindow()->callField()->setFocus();
    QTest::keyClick(program->stationWindow()->callField(), Qt::Key_Tab);
    expectStation("after tabbing through the call");

    program->stationWindow()->findChild<QPushButton *>(QStringLiteral("BitBtn_OK"))->click();
    const StationData &data = program->engine().station;
    EXPECT_EQ(data.SmtpServer, QStringLiteral("localhost"));
    EXPECT_EQ(data.SmtpPort, QStringLiteral("2587"));
    ASSERT_TRUE(program->reports().WriteCabrilloFile());
    QFile report(program->reports().CabrilloFileName());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly));
    // Read as Latin-1, the lines match only if the report holds â, é and è as single bytes.
    const QString cabrillo = QString::fromLatin1(report.readAll());
    for (const QString &line : {QStringLiteral("NAME: ") + kName, QStringLiteral("ADDRESS: ") + kAddress,
                                QStringLiteral("ADDRESS-CITY: ") + kCity, QStringLiteral("EMAIL: ") + kEmail,
                                QStringLiteral("CALLSIGN: F4XYZ/P")})
        EXPECT_TRUE(cabrillo.contains(line + QStringLiteral("\r\n"))) << line.toStdString();
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
}

} // namespace
