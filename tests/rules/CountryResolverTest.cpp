/*
 * Checks how calls and prefixes are resolved to a country. BuildCountryTable turns a country file
 * into a comma-separated table on disk, and the lookups answer from that table, so the fixture
 * writes a small file and builds the table before each test. A lookup returns the primary prefix
 * and leaves the continent and country name behind in the resolver, which is why the tests read
 * them straight after the call they belong to. Further tests cover line endings in the parser, a
 * missing country file and the shipped file.
 */
#include "rules/CountryFileParser.h"
#include "rules/CountryResolver.h"

#include "files/ReferenceFileNames.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A few entities in the layout of the real file, with the awkward cases:
// zone overrides, exact calls, a starred primary, an empty alias, a comma in
// a country name.
const QString kSmallCountryFile = QStringLiteral(
    "# Fichier des pays\n# ligne 2\n# ligne 3\n# ligne 4\n"
    "# ADIF 227\n"
    "France:                   14:  27:  EU:   46.00:    -2.00:    -1.0:  F:\n"
    "    F,HW,HX,TM,TO(5)[8],=F6ZZZ/P;\n"
    "# ADIF 230\n"
    "Fed. Rep. of Germany:     14:  28:  EU:   51.00:   -10.00:    -1.0:  DL:\n"
    "    DA,DB,DL,\n"
    "    Y2;\n"
    "# ADIF 29\n"
    "Canary Islands:           33:  36:  AF:   28.32:    15.85:     0.0:  EA8:\n"
    "    EA8,EB8;\n"
    "# ADIF 336\n"
    "Israel:                   20:  39:  AS:   31.32:   -34.82:    -2.0:  4X:\n"
    "    4X,4Z;\n"
    "# ADIF 291\n"
    "United States:            05:  08:  NA:   37.53:    91.67:     5.0:  K:\n"
    "    AA,K,W,K1(5)[8];\n"
    "# ADIF 390\n"
    "European Turkey:          20:  39:  EU:   41.02:   -28.97:    -2.0:  *TA1:\n"
    "    TA1,,YM1;\n"
    "# ADIF 124\n"
    "Juan de Nova, Europa:     39:  53:  AF:  -17.05:   -42.72:    -3.0:  FT/j:\n"
    "    FT/J,FT/E;\n");

// Gives each test its own directory with a freshly built table, so a test may overwrite or delete
// the table without disturbing another.
class CountryResolverTest : public testing::Test {
protected:
    void SetUp() override
    {
        TestFiles::writeCp1252(resolver.countryFilePath(), kSmallCountryFile);
        // A fatal failure here makes gtest skip the test body, so no lookup is judged against a
        // table that was never built.
        ASSERT_TRUE(resolver.BuildCountryTable(&primaries));
    }

    QString tablePath() const { return dir.filePath(kCountryTableFileName); }

    // Members are initialised in this order: resolver takes the path of dir and a reference to
    // dialogs, so both must stay above it.
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    CountryResolver resolver = CountryResolver::inConfigDir(dir.path(), dialogs);
    QStringList primaries;
};

// The longest known alias decides. TM5ZVK is not listed, but cutting it down reaches TM, an alias
// of France, so the answer is F. EA8/F6QQQ reaches EA8 before anything French is seen and counts
// as the Canary Islands. YM1ABC gives TA1, without the star its primary has in the file.
TEST_F(CountryResolverTest, ResolvesCallsByShorterAndShorterPrefixes)
{
    struct Case {
        const char *call;
        const char *primary;
        const char *continent;
    };
    const Case cases[] = {
        {"F6QQQ", "F", "EU"},    {"F6QQQ/P", "F", "EU"},  {"F/G9QQQ", "F", "EU"},
        {"EA8/F6QQQ", "EA8", "AF"}, {"DL/F6QQQ", "DL", "EU"}, {"4X6QQ", "4X", "AS"},
        {"K1ABC", "K", "NA"},    {"TM5ZVK", "F", "EU"},   {"W1AW", "K", "NA"},
        {"YM1ABC", "TA1", "EU"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(resolver.CountryOfCall(QString::fromLatin1(c.call)), QString::fromLatin1(c.primary)) << c.call;
        // The continent is that of the latest lookup, so it has to be compared before the next
        // call is resolved.
        EXPECT_EQ(resolver.LastContinent(), QString::fromLatin1(c.continent)) << c.call;
    }
    // Looked up again because the loop ended on another call, and the display shows the latest
    // one.
    resolver.CountryOfCall(QStringLiteral("EA8/F6QQQ"));
    EXPECT_EQ(dialogs.countryDisplay, QStringLiteral("Canary Islands / EA8 / AF"));
}

TEST_F(CountryResolverTest, ACallFoundNowhereLeavesNoContinent)
{
    // A successful lookup first: it leaves EU and France behind, so the empty values below prove
    // that a failed lookup clears them.
    resolver.CountryOfCall(QStringLiteral("F6QQQ"));
    EXPECT_EQ(resolver.CountryOfCall(QStringLiteral("QQ9QQ")), QString());
    EXPECT_EQ(dialogs.statusLine, QStringLiteral("DXCC non trouvé "));
    EXPECT_EQ(resolver.LastContinent(), QString());
    EXPECT_EQ(resolver.LastCountryName(), QString());
    EXPECT_EQ(resolver.CountryOfCall(QString()), QString());
}

TEST_F(CountryResolverTest, DerivesOneLinePerAliasInFileOrder)
{
    const QString table = QString::fromLatin1(TestFiles::read(tablePath()));
    // The start of the table pins its layout: alias, country, primary, continent, ADIF number,
    // with CR LF line ends.
    EXPECT_TRUE(table.startsWith(QStringLiteral("F,France,F,EU,227\r\nHW,France,F,EU,227\r\n")));
    EXPECT_TRUE(table.contains(QStringLiteral("\r\nTO,France,F,EU,227\r\nDA,"))); // overrides dropped, =call skipped
    EXPECT_TRUE(table.contains(QStringLiteral("\r\nK1,United States,K,NA,291\r\n")));
    // The empty alias in "TA1,,YM1" is not dropped: it gives a second TA1 line before the one for
    // YM1.
    EXPECT_TRUE(table.contains(QStringLiteral("\r\nTA1,European Turkey,TA1,EU,390\r\nTA1,European Turkey,TA1,EU,390\r\nYM1,")));
    // One primary per entity, in file order, with the star removed and the lower-case j of FT/j
    // kept.
    EXPECT_EQ(primaries, (QStringList{"F", "DL", "EA8", "4X", "K", "TA1", "FT/j"}));
}

// The table is separated by commas too, so "Juan de Nova, Europa" would push continent and number
// one field to the right if its comma were taken for a separator.
TEST_F(CountryResolverTest, ACommaInACountryNameKeepsTheFieldsInPlace)
{
    EXPECT_EQ(resolver.LookupPrefix(QStringLiteral("FT/E")), QStringLiteral("FT/j"));
    EXPECT_EQ(resolver.LastCountryName(), QStringLiteral("Juan de Nova, Europa"));
    EXPECT_EQ(resolver.LastContinent(), QStringLiteral("AF"));
    EXPECT_EQ(resolver.DxccNumberOfPrefix(QStringLiteral("FT/J")), QStringLiteral("124"));

    // Read back from the file itself, not only from what the build kept.
    CountryResolver fromDisk(resolver.countryFilePath(), tablePath(), dialogs);
    // This resolver never builds a table, so its answers have to come from the one on disk.
    EXPECT_EQ(fromDisk.DxccNumberOfPrefix(QStringLiteral("FT/J")), QStringLiteral("124"));
    EXPECT_EQ(fromDisk.LookupPrefix(QStringLiteral("FT/J")), QStringLiteral("FT/j"));
    EXPECT_EQ(fromDisk.LastContinent(), QStringLiteral("AF"));
}

// A prefix lookup neither folds case nor trims spaces nor shortens its argument, unlike the lookup
// of a whole call.
TEST_F(CountryResolverTest, LookupsAreExact)
{
    EXPECT_EQ(resolver.LookupPrefix(QStringLiteral("f")), QString());
    EXPECT_EQ(resolver.LookupPrefix(QStringLiteral(" F")), QString());
    EXPECT_EQ(resolver.DxccNumberOfPrefix(QStringLiteral("ZZ")), QString());
    EXPECT_EQ(resolver.DxccNumberOfPrefix(QStringLiteral("DL")), QStringLiteral("230"));
}

TEST_F(CountryResolverTest, TheTableOnDiskIsWhatLookupsSee)
{
    // Replaces the table after the build. QQ must now be found and F must be gone, so rows
    // remembered from the build may not outlive a change of the file.
    TestFiles::writeCp1252(tablePath(), QStringLiteral("QQ,Nowhere Land,QQ,AN,999\n"));
    EXPECT_EQ(resolver.CountryOfCall(QStringLiteral("QQ9QQ")), QStringLiteral("QQ"));
    EXPECT_EQ(resolver.LastContinent(), QStringLiteral("AN"));
    EXPECT_EQ(resolver.LookupPrefix(QStringLiteral("F")), QString());

    // With the table deleted, a call that resolved a moment ago is reported as not found.
    QFile::remove(tablePath());
    EXPECT_EQ(resolver.CountryOfCall(QStringLiteral("QQ9QQ")), QString());
    EXPECT_EQ(dialogs.statusLine, QStringLiteral("DXCC non trouvé "));
}

TEST(CountryFileParser, BareLineFeedsReadLikeCarriageReturnLineFeeds)
{
    const QString lf = kSmallCountryFile;
    QString crlf = lf;
    crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    const ParsedCountryFile fromLf = parseCountryFile(lf);
    const ParsedCountryFile fromCrlf = parseCountryFile(crlf);
    // Fatal on purpose: the loop below indexes both lists by the size of the first.
    ASSERT_EQ(fromLf.lines.size(), fromCrlf.lines.size());
    for (qsizetype i = 0; i < fromLf.lines.size(); ++i) {
        EXPECT_EQ(fromLf.lines[i].key, fromCrlf.lines[i].key);
        EXPECT_EQ(fromLf.lines[i].number, fromCrlf.lines[i].number);
        EXPECT_EQ(fromLf.lines[i].name, fromCrlf.lines[i].name);
    }
    // Guards against both parses going wrong in the same way, which the comparisons above would
    // let through.
    EXPECT_EQ(fromLf.lines.first().number, QStringLiteral("227"));
}

// Does not use the fixture, whose SetUp would write the very file that has to be absent here.
TEST(CountryResolverMissingFile, BuildFailsWithoutCountryFile)
{
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    CountryResolver resolver = CountryResolver::inConfigDir(dir.path(), dialogs);
    EXPECT_FALSE(resolver.BuildCountryTable());
}

TEST(ShippedCountryFile, ResolvesRealCalls)
{
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    // Reads the shipped country file but puts the derived table in the temporary directory, so the
    // shipped files are left alone.
    CountryResolver resolver(TestFiles::shipped(kCountryFileName), dir.filePath(kCountryTableFileName), dialogs);
    QStringList primaries;
    ASSERT_TRUE(resolver.BuildCountryTable(&primaries));
    // A loose lower bound: it catches a file read only in part without tying the test to an exact
    // number of entities.
    EXPECT_GT(primaries.size(), 300);

    struct Case {
        const char *call;
        const char *primary;
        const char *continent;
        const char *dxcc; // of the primary prefix; nullptr when not looked at
    };
    const Case cases[] = {
        {"F6QQQ", "F", "EU", "227"},      {"F6QQQ/P", "F", "EU", "227"},
        {"DL1ABC", "DL", "EU", "230"},    {"W1AW", "K", "NA", "291"},
        {"JA1XYZ", "JA", "AS", "339"},    {"VK2ABC", "VK", "OC", "150"},
        {"ZS6ABC", "ZS", "AF", "462"},    {"PY2ABC", "PY", "SA", "108"},
        {"4X6QQ", "4X", "AS", "336"},     {"EA8/F6QQQ", "EA8", "AF", "29"},
        {"UA3ABC", "UA", "EU", nullptr},     {"VE3ABC", "VE", "NA", "1"},
        {"TM5ZVK", "F", "EU", "227"},     {"HB9ABC", "HB", "EU", "287"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(resolver.CountryOfCall(QString::fromLatin1(c.call)), QString::fromLatin1(c.primary)) << c.call;
        EXPECT_EQ(resolver.LastContinent(), QString::fromLatin1(c.continent)) << c.call;
        if (c.dxcc) {
            // The number is asked for the primary prefix, not for the call: W1AW is checked
            // through K, which gives 291.
            EXPECT_EQ(resolver.DxccNumberOfPrefix(QString::fromLatin1(c.primary)), QString::fromLatin1(c.dxcc)) << c.call;
        }
    }
}

}
