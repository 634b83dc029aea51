/*
 * Drives the logic behind the station window without a window: tests call its handlers as the
 * controls would, then look at StationFields, at the shared engine and at the recorded dialogs.
 * The path runs from typing a call, through creating or loading a working file, to OK, which opens
 * and saves the log. Work file tests also check the bytes on disk, because a refused file must
 * leave both itself and the current one unchanged. A last test covers the range of UTC offsets.
 */
#include "station/StationSetup.h"

#include "support/LogEngineFixture.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The station window's logic on the fixture's engine: member list F8ZVK,
// F6QQQ 1234 Jean, F5ABC 456 Paul, JA1XYZ 789 Taro; France, Japan, USA.
class StationSetupTest : public LogEngineFixture {
protected:
    // The inherited engine is already built when this runs. Clearing its work file and station
    // call gives the window a fresh start, and the country list must be built before it can be
    // handed to setup.
    StationSetupTest()
    {
        engine.info.WorkFileName.clear();
        engine.info.WorkFileTitle.clear();
        engine.station.StationCall.clear();
        QStringList primaries;
        engine.countries.BuildCountryTable(&primaries);
        setup.setDxccItems(primaries);
    }

    // Sends "F", "F6", "F6Q" and so on, as an edit field does. The result has to be right after
    // passing through shorter calls that may match something else. An empty call sends nothing.
    void typeCall(const QString &call)
    {
        for (qsizetype i = 1; i <= call.size(); ++i)
            setup.callChange(call.left(i));
    }

    StationSetup setup{engine};
};

TEST_F(StationSetupTest, TheCallFieldLooksTheOperatorUp)
{
    // What is expected in the fields after the last keystroke; NM stands in the number field when
    // the call is not in the member list.
    struct Case {
        const char *call;
        const char *number;
        const char *name;
        const char *dxcc;
    };
    // The same setup serves all the rows, so order matters: EA8/F6QQQ follows two French results
    // and must clear the country they left. The last row has a base call other than F6QQQ, so
    // neither the number nor the name may be found.
    const Case cases[] = {
        {"F6QQQ", "1234", "Jean", "F"},
        {"F6QQQ/P", "1234", "Jean", "F"},
        {"EA8/F6QQQ", "1234", "Jean", ""}, // the list finds him; no Canaries in this country file
        {"JA1XYZ", "789", "Taro", "JA"},
        {"F9ZZZ", "NM", "", "F"},
        {"F6QQQ/N", "NM", "", "F"}, // "/N" is not a suffix here: the base call is N
    };
    for (const Case &c : cases) {
        // Puts an address back before each call, since otherwise a row would find the field
        // already emptied by the one before it and prove nothing.
        setup.personalFieldEdited(&StationFields::adresse, QStringLiteral("1 rue des Ondes"));
        typeCall(QString::fromLatin1(c.call));
        const StationFields &f = setup.fields();
        EXPECT_EQ(f.nrClub, QString::fromLatin1(c.number)) << c.call;
        EXPECT_EQ(f.nom, QString::fromUtf8(c.name)) << c.call;
        EXPECT_EQ(engine.station.StationDxcc, QString::fromLatin1(c.dxcc)) << c.call;
        // The engine keeps its own copy of the number, which has to follow the field.
        EXPECT_EQ(engine.station.MemberNumber, f.nrClub) << c.call;
        EXPECT_TRUE(f.memberNumberEnabled && f.dxccEnabled) << c.call;
        if (QString::fromLatin1(c.number) == QStringLiteral("NM")) {
            EXPECT_EQ(f.adresse, QString()) << c.call; // not a member: personal fields emptied
        }
    }
}

TEST_F(StationSetupTest, TheStationCallNeedsMoreThanThreeCharacters)
{
    // Two characters are ignored and four are taken over as the station call, even though the
    // operator has not touched the station field.
    setup.callChange(QStringLiteral("F6"));
    EXPECT_EQ(engine.station.StationCall, QString());
    setup.callChange(QStringLiteral("F6QQ"));
    EXPECT_EQ(engine.station.StationCall, QStringLiteral("F6QQ"));
    setup.Edit_stationChange(QStringLiteral("JA1"));
    // Shortening the field to three characters does not clear the engine: the last accepted call
    // stays until a longer one replaces it.
    EXPECT_EQ(engine.station.StationCall, QStringLiteral("F6QQ"));
    setup.Edit_stationChange(QStringLiteral("JA1XYZ/P"));
    EXPECT_EQ(engine.station.StationCall, QStringLiteral("JA1XYZ/P"));
    // The continent follows the accepted call: JA is found in the country table and gives AS.
    EXPECT_EQ(engine.station.StationContinent, QStringLiteral("AS"));
}

TEST_F(StationSetupTest, EnterOnTheCallEnablesOkAndAnEmptyCallIsRefused)
{
    setup.callChange(QStringLiteral("F6QQQ"));
    EXPECT_FALSE(setup.fields().okEnabled); // no working file yet
    setup.callEnter();
    // The handler for Enter looks the call up without needing the single keystrokes that typeCall
    // sends.
    EXPECT_EQ(setup.fields().nrClub, QStringLiteral("1234"));
    setup.callChange(QString());
    EXPECT_EQ(dialogs.messages.last(), kCallMissingMessage);
}

TEST_F(StationSetupTest, CreatingAFileForcesTheZvkExtension)
{
    // A missing extension is added, .txt is replaced and .ZVK is left alone. All three end in the
    // same name, so the second and third rounds create a file that is already there.
    for (const char *typed : {"ZVK_2026_F6QQQ", "ZVK_2026_F6QQQ.txt", "ZVK_2026_F6QQQ.ZVK"}) {
        dialogs.newFile = QDir(engine.folders.ContestFilesDir).filePath(QString::fromLatin1(typed));
        setup.BitBtn_creerClick();
        EXPECT_TRUE(engine.info.WorkFileName.endsWith(QStringLiteral("/ZVK_2026_F6QQQ.ZVK"))) << typed;
        EXPECT_EQ(engine.info.WorkFileTitle, QStringLiteral("ZVK_2026_F6QQQ.ZVK"));
        EXPECT_EQ(setup.fields().fileLabel, QStringLiteral("Fichier : ZVK_2026_F6QQQ.ZVK"));
        EXPECT_TRUE(QFileInfo::exists(engine.info.WorkFileName));
    }
    // The advice about the file name comes before other messages, hence the look at the first
    // entry and not the last.
    EXPECT_TRUE(dialogs.messages.first().startsWith(QStringLiteral("Conseil: faites apparaître votre call")));
}

TEST_F(StationSetupTest, LoadingAFileFillsTheStationAndMovesTheFolder)
{
    // A working file in another folder, with a station and two QSOs.
    const QString other = dir.filePath(QStringLiteral("ailleurs"));
    QDir().mkpath(other);
    // The station is filled in before the save because the file stores it along with the QSOs.
    engine.station.OperatorCall = QStringLiteral("JA1XYZ");
    engine.station.StationCall = QStringLiteral("JA1XYZ/P");
    engine.station.OperatorName = QStringLiteral("Taro");
    engine.station.MemberNumber = QStringLiteral("789");
    engine.station.Category = QStringLiteral("B: Multi op / RC");
    engine.station.Operators = QStringLiteral("JA1XYZ JA1ABC");
    startWith({{"40", "F6QQQ", "1234"}, {"20", "W1AW", "NM"}});
    const QString path = QDir(other).filePath(QStringLiteral("JA.ZVK"));
    ASSERT_TRUE(engine.workFile.SaveWorkFile(path));
    // Emptied so that the values checked after loading can come only from the file.
    engine.station = StationData{};
    // A longer log before, with the cursor low in it.
    startWith({{"80", "F5AAA", "NM"}, {"80", "F5BBB", "NM"}, {"80", "F5CCC", "NM"}, {"80", "F5DDD", "NM"}});

    dialogs.chosenFile = path;
    setup.SpeedButton_fichierClick();
    // The new log has a header row, two QSOs and an entry row, so its last row is 3. The cursor
    // was in a longer log and must not stay on a row that is gone.
    EXPECT_EQ(cursorOf(session), (Cell{3, ColCall}));

    // Loading also changes the contest folder to that of the chosen file.
    EXPECT_EQ(engine.folders.ContestFilesDir, other);
    EXPECT_EQ(engine.info.WorkFileTitle, QStringLiteral("JA.ZVK"));
    const StationFields &f = setup.fields();
    EXPECT_EQ(f.call, QStringLiteral("JA1XYZ"));
    EXPECT_EQ(f.station, QStringLiteral("JA1XYZ/P"));
    EXPECT_EQ(f.nom, QStringLiteral("Taro"));
    // The category has 16 characters, so the file holds "B: Multi op / R". It must still be
    // recognised as the second entry, index 1.
    EXPECT_EQ(f.categoryIndex, 1);
    EXPECT_EQ(f.category, QStringLiteral("B: Multi op / RC")); // whole, though the file keeps 15 characters
    EXPECT_TRUE(f.operatorsVisible);
    EXPECT_EQ(f.operators, QStringLiteral("JA1XYZ JA1ABC"));
    EXPECT_EQ(engine.station.StationContinent, QStringLiteral("AS"));
    EXPECT_TRUE(f.okEnabled);

    // OK opens the log at its last row, scored, and saves it.
    bool opened = false;
    QObject::connect(&setup, &StationSetup::logOpened, [&opened] { opened = true; });
    EXPECT_TRUE(setup.BitBtn_OKClick());
    EXPECT_TRUE(opened);
    EXPECT_EQ(cursorOf(session), (Cell{3, ColCall}));
    // The text shows points, multipliers and their product: 12 x 1 = 12.
    EXPECT_EQ(session.scoreText(), QStringLiteral("  12 pts  x  1 multis  = 12"));
}

// A file "Charger" refuses changes nothing: OK then saves the log into the
// working file it had, and the refused file keeps its bytes.
TEST_F(StationSetupTest, ARefusedFileLeavesTheWorkingFileInPlace)
{
    startWith({{"80", "F5AAA", "NM"}, {"80", "F5BBB", "NM"}, {"80", "F5CCC", "NM"}});
    const QString folder = engine.folders.ContestFilesDir;
    // Reaches a state where OK is allowed: first a working file, then a call, then Enter on it.
    // The copies taken below are what each refused load is compared with.
    dialogs.newFile = QDir(folder).filePath(QStringLiteral("travail.ZVK"));
    setup.BitBtn_creerClick();
    typeCall(QStringLiteral("F6QQQ"));
    setup.callEnter();
    ASSERT_TRUE(setup.fields().okEnabled);
    const WorkFileInfo before = engine.info;
    const StationFields fieldsBefore = setup.fields();

    const QString elsewhere = dir.filePath(QStringLiteral("ailleurs"));
    // mkpath makes a folder whose name ends like a work file, so it exists but cannot be opened as
    // one.
    QDir().mkpath(elsewhere + QStringLiteral("/dossier.ZVK"));
    TestFiles::write(elsewhere + QStringLiteral("/vide.ZVK"), QByteArray());
    // 300 bytes are less than the 328 that one row takes, so not even one full record is there.
    TestFiles::write(elsewhere + QStringLiteral("/entete.ZVK"), QByteArray(300, 'x'));
    const struct {
        const char *name;
        const char *said;
    } cases[] = {
        {"dossier.ZVK", "ne peut pas être ouvert"},
        {"vide.ZVK", "n'est pas un fichier de concours ZVK"},
        {"entete.ZVK", "n'est pas un fichier de concours ZVK"},
        {"parti.ZVK", " Ce fichier est introuvable, chargez un fichier existant...! "},
    };
    for (const auto &c : cases) {
        const QString refused = elsewhere + u'/' + QString::fromLatin1(c.name);
        // A folder or a missing name has no bytes to compare, so the content is read only for
        // regular files.
        const QByteArray refusedBytes = QFileInfo(refused).isFile() ? TestFiles::read(refused) : QByteArray();
        dialogs.errors.clear();
        dialogs.chosenFile = refused;
        setup.SpeedButton_fichierClick();

        // Errors were cleared for this round, so exactly one dialog belongs to this refusal.
        // ASSERT also protects the call to first below, which needs a non-empty list.
        ASSERT_EQ(dialogs.errors.size(), 1) << c.name;
        EXPECT_TRUE(dialogs.errors.first().contains(QString::fromUtf8(c.said))) << dialogs.errors.first().toStdString();
        EXPECT_EQ(engine.info.WorkFileName, before.WorkFileName) << c.name;
        EXPECT_EQ(engine.info.WorkFileTitle, before.WorkFileTitle) << c.name;
        EXPECT_EQ(engine.folders.ContestFilesDir, folder) << c.name;
        EXPECT_EQ(setup.fields().fileLabel, fieldsBefore.fileLabel) << c.name;
        EXPECT_EQ(setup.fields().okEnabled, fieldsBefore.okEnabled) << c.name;
        // Three QSOs plus the header and the entry row make 5, so the log in memory was not
        // replaced either.
        EXPECT_EQ(log.rowCount(), 5) << c.name;
        if (QFileInfo(refused).isFile()) {
            EXPECT_EQ(TestFiles::read(refused), refusedBytes) << c.name;
        }
    }

    ASSERT_TRUE(setup.BitBtn_OKClick());
    // One record of 328 bytes per row: 5 rows give 1640 bytes.
    EXPECT_EQ(QFileInfo(before.WorkFileName).size(), 5 * 328);
    keys.type(QStringLiteral("JA1XYZ \r"));
    // The save after a QSO may still be under way. Without this wait the size could be read before
    // the sixth record is written.
    engine.workFile.waitForSaves();
    EXPECT_EQ(QFileInfo(before.WorkFileName).size(), 6 * 328);
    EXPECT_TRUE(TestFiles::read(before.WorkFileName).contains("JA1XYZ"));
    // Being refused must not create the missing file as a side effect.
    EXPECT_FALSE(QFileInfo::exists(elsewhere + QStringLiteral("/parti.ZVK")));
    EXPECT_TRUE(QFileInfo(elsewhere + QStringLiteral("/dossier.ZVK")).isDir());
}

TEST_F(StationSetupTest, AFileThatCannotBeCreatedDoesNotBecomeTheWorkingFile)
{
    // The absent folder is not created beforehand, so the file cannot be made. The name must not
    // reach the engine, or later saves would go to a file that does not exist.
    dialogs.newFile = dir.filePath(QStringLiteral("absent/neuf.ZVK"));
    setup.BitBtn_creerClick();
    EXPECT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(engine.info.WorkFileName.isEmpty());
    EXPECT_EQ(setup.fields().fileLabel, StationFields{}.fileLabel);
    EXPECT_FALSE(setup.fields().okEnabled);
}

TEST_F(StationSetupTest, TheEmailFindsItsSmtpServer)
{
    // The port has spaces around it on purpose; the field must receive it trimmed as 587.
    TestFiles::writeCp1252(QDir(engine.folders.ConfigDir).filePath(QStringLiteral("SMTP.csv")),
                           QStringLiteral("Fournisseur;Serveur SMTP;Port\norange;smtp.orange.fr; 587 \n"));
    setup.Edit_emailChange(QStringLiteral("f6qqq@orange.fr"));
    EXPECT_EQ(setup.fields().smtp, QStringLiteral("smtp.orange.fr"));
    EXPECT_EQ(setup.fields().port, QStringLiteral("587"));
    EXPECT_EQ(engine.station.OperatorEmail, QStringLiteral("f6qqq@orange.fr"));
    setup.Edit_emailChange(QStringLiteral("f6qqq@"));
    // An address cut off after the at sign has no provider to look up, so the server found before
    // is cleared and not left standing.
    EXPECT_EQ(setup.fields().smtp, QString());
    EXPECT_EQ(engine.station.OperatorEmail, QStringLiteral("f6qqq@orange.fr")); // an invalid address changes nothing
}

TEST_F(StationSetupTest, AMissingSmtpTableIsReportedOnceUntilItIsBack)
{
    const QString table = QDir(engine.folders.ConfigDir).filePath(QStringLiteral("SMTP.csv"));
    // The result is ignored, so it makes no difference whether the table was there.
    QFile::remove(table);
    setup.Edit_emailChange(QStringLiteral("f6qqq@orange.f"));
    setup.Edit_emailChange(QStringLiteral("f6qqq@orange.fr")); // the next keystroke
    // Two keystrokes but one dialog: the report is held back after the first failure, as it would
    // otherwise interrupt typing at each letter. The address itself is still stored.
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors.first().contains(QDir::toNativeSeparators(table))) << dialogs.errors.first().toStdString();
    EXPECT_EQ(setup.fields().smtp, QString());
    EXPECT_EQ(engine.station.OperatorEmail, QStringLiteral("f6qqq@orange.fr"));

    TestFiles::writeCp1252(table, QStringLiteral("Fournisseur;Serveur SMTP;Port\ngmail;smtp.gmail.com;465;tls\n"));
    setup.Edit_emailChange(QStringLiteral("f6qqq@gmail.com"));
    // A fourth column sets the security. This successful read also allows the report again, which
    // is why removing the table below brings the count to 2.
    EXPECT_EQ(setup.fields().smtpSecurity, SmtpSecurity::Tls);
    QFile::remove(table);
    setup.Edit_emailChange(QStringLiteral("f6qqq@orange.fr"));
    EXPECT_EQ(dialogs.errors.size(), 2);
}

TEST_F(StationSetupTest, TheMemberListQuestion)
{
    // Refusing leaves the date of the present list on view and adds a label saying that no update
    // was made.
    dialogs.answerYes = false;
    setup.FormActivate();
    EXPECT_EQ(dialogs.questions.last(), kMemberListQuestion);
    EXPECT_TRUE(setup.fields().updateLabelVisible);
    EXPECT_EQ(setup.fields().updateLabel, QStringLiteral("La mise à jour n'a pas été effectuée"));
    EXPECT_TRUE(setup.fields().dateLabel.startsWith(QStringLiteral("Date du fichier :")));

    dialogs.answerYes = true;
    setup.FormActivate();
    // After a yes the update fails in this test, and the failure text takes the place of the date.
    EXPECT_EQ(setup.fields().dateLabel, kMemberListUpdateFailed);
}

}

#include "app/ProgramStart.h"

namespace {

TEST(UtcOffset, EveryRealTimeZoneIsAccepted)
{
    // Hours added to local time to get UTC: Kiribati (UTC+14) gives -14,
    // Baker Island (UTC-12) gives 12.
    for (const int hours : {-14, -13, -1, 0, 5, 12})
        EXPECT_TRUE(isUsableUtcOffset(hours)) << hours;
    // The nearest values outside the range of -14 to 12. It is not symmetric, so a plain limit on
    // the absolute value would accept one of them or refuse a real zone.
    for (const int hours : {-15, 13})
        EXPECT_FALSE(isUsableUtcOffset(hours)) << hours;
    // Reads the zone of the machine running the test, so it checks that a value is found, not
    // which one.
    EXPECT_TRUE(ReadUtcOffset().has_value());
}

}
