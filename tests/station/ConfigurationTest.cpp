/*
 * Checks that settings survive the trip to the ini file and back, and what the file looks like on
 * disk. Tests save a Settings through one Configuration and mostly load it through a fresh one on
 * the same temporary folder, so the values compared come from the file and not from memory. Others
 * write or read the raw bytes, to pin the defaults, the section order, the Windows-1252 text and
 * the handling of files edited by hand.
 */
#include "station/Configuration.h"

#include "files/Cp1252.h"
#include "support/TestFiles.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

class ConfigurationTest : public testing::Test {
protected:
    QString iniPath() const { return dir.filePath(Configuration::kFileName); }
    // Returns a new object at each call, with nothing carried over from an earlier one. The date
    // is injected as a function so that the version line in the header can be compared exactly.
    Configuration configuration() const
    {
        return Configuration(dir.path(), [] { return QDate(2026, 3, 7); });
    }
    // Splits on CRLF alone. A file left with bare LF would come back as one long line, so the
    // tests that look for single lines also depend on save writing CRLF.
    QStringList fileLines() const { return Cp1252::decode(TestFiles::read(iniPath())).split(QStringLiteral("\r\n")); }

    QTemporaryDir dir;
};

// Every field away from its default, each with its own value.
Settings changedSettings()
{
    // A field left at its default here would pass the round trip even if save forgot it, so a new
    // setting needs a line in this function too.
    Settings s;
    s.logWindow = {1001, 1002, 1003, 1004};
    s.stationWindow = {1011, 1012, 1013, 1014};
    s.powerClassWindow = {1021, 1022, 1023, 1024};
    s.interfacesWindow = {1031, 1032, 1033, 1034};
    s.autoCallWindow = {1041, 1042, 1043, 1044};
    // Widths run 50, 51, 52 and so on, where the default is 100 throughout, so two swapped columns
    // would show up.
    for (size_t i = 0; i < s.columnWidths.size(); ++i)
        s.columnWidths[i] = 50 + int(i);
    s.rowHeight = 21;
    s.fontSize = 11;
    s.gridWidth = 812;
    s.myEmail = QStringLiteral("f6qqq@example.org");
    s.smtpLogin = QStringLiteral("f6qqq");
    s.smtpServer = QStringLiteral("localhost");
    s.smtpPort = QStringLiteral("2587");
    s.operatorName = QStringLiteral("Jean-Christophe Dupont de la Réole");
    s.operatorAddress = QStringLiteral("12 chemin des Grands Champs Fleuris");
    s.operatorCity = QStringLiteral("Saint-Rémy-lès-Chevreuse-sur-Yvette");
    s.catUsed = true;
    s.keyerUsed = true;
    s.keyerPort = QStringLiteral("/dev/ttyUSB0");
    s.keyerOutput = CwOutputKind::WinKeyer;
    s.cwdaemonAddress = QStringLiteral("192.168.1.20:6790");
    s.keyerSpeed = 24;
    s.keyerWeight = 7;
    s.keyerParisTiming = true;
    s.enterSendsMessages = true;
    s.enterSendsMode = QStringLiteral("S&P");
    s.enterSendsOwnCallMemory = 4;
    // Numbered from 1, as the keys in the file are: memories[0] becomes "MSG 1 TEST".
    for (size_t i = 0; i < s.memories.size(); ++i)
        s.memories[i] = QStringLiteral("MSG %1 TEST").arg(i + 1);
    // The default is 0, so -1 also shows that a negative index survives being written as text.
    s.backupDriveIndex = -1;
    s.autoCallIntervalIndex = 2;
    s.memberListUrl = QStringLiteral("https://club.example.org/Concours/ZVK_mini_2021.csv");
    s.countryFileUrl = QStringLiteral("http://cty.example.org/cty/cty_wt.dat");
    s.networkServer = QStringLiteral("postgresql://zvk@192.168.1.10:5432/zvk");
    s.networkStation = QStringLiteral("MULT");
    return s;
}

TEST_F(ConfigurationTest, AFreshFileGivesTheDefaults)
{
    // Nothing has been written to the folder yet, so these values come from the defaults alone.
    // Changing a default means changing it here as well.
    const Settings s = configuration().load(true);
    EXPECT_EQ(s.logWindow, (WindowBounds{950, 240, 510, 600}));
    EXPECT_EQ(s.stationWindow, (WindowBounds{750, 240, 375, 720}));
    EXPECT_EQ(s.powerClassWindow, (WindowBounds{440, 325, 430, 195}));
    EXPECT_EQ(s.interfacesWindow, (WindowBounds{310, 340, 700, 170}));
    EXPECT_EQ(s.autoCallWindow, (WindowBounds{452, 245, 350, 110}));
    EXPECT_EQ(s.columnWidths, sameWidths(100));
    EXPECT_EQ(s.rowHeight, 16);
    EXPECT_EQ(s.fontSize, 8);
    EXPECT_EQ(s.gridWidth, 740);
    EXPECT_FALSE(s.catUsed);
    EXPECT_FALSE(s.keyerUsed);
    EXPECT_EQ(s.keyerSpeed, 30);
    EXPECT_EQ(s.keyerWeight, 4);
    EXPECT_EQ(s.backupDriveIndex, 0);
    EXPECT_EQ(s.autoCallIntervalIndex, 5);
    for (const QString &memory : s.memories)
        EXPECT_TRUE(memory.isEmpty());
    EXPECT_TRUE(s.myEmail.isEmpty());
    EXPECT_TRUE(s.keyerPort.isEmpty());
    EXPECT_EQ(s.keyerOutput, CwOutputKind::SerialLines);
    EXPECT_EQ(s.cwdaemonAddress, QStringLiteral("127.0.0.1:6789"));
    EXPECT_FALSE(s.enterSendsMessages);
    EXPECT_EQ(s.enterSendsMode, QStringLiteral("Run"));
    EXPECT_EQ(s.enterSendsOwnCallMemory, 10);
    // The club's list over HTTPS, the country file over plain HTTP.
    EXPECT_EQ(QUrl(s.memberListUrl).scheme(), QStringLiteral("https"));
    EXPECT_EQ(QUrl(s.memberListUrl).path(), QStringLiteral("/Concours/ZVK_mini_2021.csv"));
    EXPECT_EQ(QUrl(s.countryFileUrl).scheme(), QStringLiteral("http"));
    EXPECT_EQ(QUrl(s.countryFileUrl).path(), QStringLiteral("/cty/cty_wt.dat"));
}

TEST_F(ConfigurationTest, EveryFieldComesBack)
{
    const Settings saved = changedSettings();
    Configuration writer = configuration();
    ASSERT_TRUE(writer.save(saved, QStringLiteral("1.2.3")));
    EXPECT_TRUE(writer.lastError().isEmpty());

    // One comparison covers the whole struct. It relies on the equality operator of Settings
    // looking at the fields, and on a second Configuration that has to read the file.
    EXPECT_EQ(configuration().load(true), saved);
}

TEST_F(ConfigurationTest, TheCatSwitchIsReadOnlyWhenAllowed)
{
    Settings saved;
    saved.catUsed = true;
    Configuration config = configuration();
    ASSERT_TRUE(config.save(saved, QStringLiteral("1.2.3")));
    // The file holds the switch as on in both calls; the argument of load decides whether it is
    // taken from there. With false the result is off, whatever was saved.
    EXPECT_TRUE(config.load(true).catUsed);
    EXPECT_FALSE(config.load(false).catUsed);
}

TEST_F(ConfigurationTest, TheFileStartsWithItsHeaderAndFollowsTheSaveOrder)
{
    ASSERT_TRUE(configuration().save(changedSettings(), QStringLiteral("1.2.3")));
    const QStringList lines = fileLines();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], QStringLiteral("[Header]"));
    EXPECT_EQ(lines[1], QStringLiteral("Org=") + Configuration::kOrganisation);
    // The injected 7 March 2026 is written day first, with a leading zero on both day and month.
    EXPECT_EQ(lines[2], QStringLiteral("Version=1.2.3   date:07/03/2026"));

    QStringList sections;
    for (const QString &line : lines) {
        if (line.startsWith(u'['))
            sections << line;
    }
    // The exact list fixes both the order and the absence of repeats: a section opened twice
    // during save would appear twice here.
    EXPECT_EQ(sections, (QStringList{"[Header]", "[Windows]", "[Grille]", "[EMAIL]", "[CAT]", "[Keyer]",
                                     "[Messages]", "[Sauvegarde]", "[Appel_auto]", "[Telechargement]", "[Verification]", "[Station]", "[RESEAU]"}));
    EXPECT_TRUE(lines.contains(QStringLiteral("speed=24")));
    // 1044 is the fourth value given to autoCallWindow, so this ties the key to its place in
    // WindowBounds.
    EXPECT_TRUE(lines.contains(QStringLiteral("FAutoH=1044")));
}

TEST_F(ConfigurationTest, AMemoryWithEqualsAndAccentsRoundTrips)
{
    Settings saved;
    // Two traps in one value: a second equals sign, which must not end the value early, and
    // accents, which take one byte each in Windows-1252 but two in UTF-8.
    saved.memories[2] = QStringLiteral("CQ=TEST de F6QQQ élève à Noël");
    Configuration config = configuration();
    ASSERT_TRUE(config.save(saved, QStringLiteral("1.2.3")));

    // The key is Msg3 for index 2. Each hex escape is followed by a character that is not a hex
    // digit, which is what ends the escape; keep that in mind when editing the text.
    EXPECT_TRUE(TestFiles::read(iniPath()).contains("Msg3=CQ=TEST de F6QQQ \xE9l\xE8ve \xE0 No\xEBl\r\n"));
    EXPECT_EQ(configuration().load(true).memories[2], saved.memories[2]);
}

TEST_F(ConfigurationTest, AFileEditedByHandIsRead)
{
    // Mixes other spellings of section and key names, spaces around an equals sign, LF line ends,
    // a word where a number belongs and an empty value.
    TestFiles::write(iniPath(), "[keyer]\n"
                                "SPEED=25\n"
                                "Weight = 6\n"
                                "[WINDOWS]\n"
                                "f1w=800\n"
                                "[Grille]\n"
                                "RowHeight=grand\n"
                                "Tfont=\n"
                                "[Sauvegarde]\n"
                                "Combosave=-1\n");
    Configuration config = configuration();
    const Settings loaded = config.load(true);
    EXPECT_EQ(loaded.keyerSpeed, 25);
    EXPECT_EQ(loaded.keyerWeight, 6);
    // A section may be incomplete: f1w sets the width to 800 while the height, which has no key
    // here, stays at its default of 600.
    EXPECT_EQ(loaded.logWindow.width, 800);
    EXPECT_EQ(loaded.logWindow.height, 600);
    EXPECT_EQ(loaded.rowHeight, 16); // not a number: the default
    EXPECT_EQ(loaded.fontSize, 8);
    EXPECT_EQ(loaded.backupDriveIndex, -1);

    // Saving over it replaces the odd-case keys instead of adding new ones.
    Settings changed = loaded;
    changed.keyerSpeed = 18;
    ASSERT_TRUE(config.save(changed, QStringLiteral("1.2.3")));
    // The pattern ignores case, so a second line such as "speed=18" beside the old one would be
    // caught and make the list two long.
    const QStringList speeds = fileLines().filter(QRegularExpression(QStringLiteral("^speed="),
                                                                     QRegularExpression::CaseInsensitiveOption));
    EXPECT_EQ(speeds, QStringList{QStringLiteral("SPEED=18")});
    // rowHeight and fontSize had unusable text in the file; after the save they must still load as
    // 16 and 8.
    EXPECT_EQ(configuration().load(true), changed);
}

TEST_F(ConfigurationTest, ASaveThatCannotWriteTellsWhy)
{
    // A folder that does not exist: refused even to root.
    Configuration config(dir.filePath(QStringLiteral("missing")), [] { return QDate(2026, 3, 7); });
    // Configuration does not create its folder. The error has to give both the reason and the file
    // name, so that a message built from it makes sense by itself.
    EXPECT_FALSE(config.save(Settings{}, QStringLiteral("1.2.3")));
    EXPECT_TRUE(config.lastError().contains(QStringLiteral("le dossier n'existe pas"))) << config.lastError().toStdString();
    EXPECT_TRUE(config.lastError().contains(Configuration::kFileName)) << config.lastError().toStdString();
}

}
