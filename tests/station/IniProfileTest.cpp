/*
 * Checks reading and writing of ini files against the rules of the Windows profile functions.
 * Tests place bytes in a temporary file, call the read or write methods and compare either the
 * returned values or the whole file, so spelling, order, blank lines and CRLF ends are all part of
 * what is fixed. Later tests cover limits, files changed by another writer and writes that fail.
 */
#include "files/IniProfile.h"

#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class IniProfileTest : public testing::Test {
protected:
    // Names the file without creating it, so a test that writes nothing first starts from a
    // missing file, which the write methods then create.
    QString path() const { return dir.filePath(QStringLiteral("test.ini")); }

    QTemporaryDir dir;
};

TEST_F(IniProfileTest, NamesAreCaseBlindAndAKeyKeepsItsLine)
{
    IniProfile ini(path());
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("Keyer"), QStringLiteral("Speed"), 25));
    // Both the section and the key differ in case from the first write. They must still find the
    // existing line and change its value from 25 to 30.
    ASSERT_TRUE(ini.writeInteger(QStringLiteral("KEYER"), QStringLiteral("speed"), 30));

    EXPECT_EQ(ini.readInteger(QStringLiteral("keyer"), QStringLiteral("SPEED"), 0), 30);
    // One section, one line, the spelling first written.
    EXPECT_EQ(TestFiles::read(path()), QByteArray("[Keyer]\r\nSpeed=30\r\n"));
}

TEST_F(IniProfileTest, WritesKeepTheLayoutOfTheFile)
{
    // The input uses LF and the expected output CRLF, so a write converts the whole file and not
    // just the line it touches.
    TestFiles::write(path(), "; settings\n"
                             "[First]\n"
                             "a=1\n"
                             "B = 2\n"
                             "\n"
                             "[Second]\n"
                             "c=3\n");
    IniProfile ini(path());
    // A new key goes after the last key of its section and before the blank line, so the gap ahead
    // of [Second] stays where it was.
    ASSERT_TRUE(ini.writeString(QStringLiteral("first"), QStringLiteral("new"), QStringLiteral("x")));
    // Finds "B = 2" despite the lower-case b. The line keeps its place and its capital, but loses
    // the spaces around the equals sign.
    ASSERT_TRUE(ini.writeString(QStringLiteral("First"), QStringLiteral("b"), QStringLiteral("22")));
    ASSERT_TRUE(ini.writeString(QStringLiteral("Third"), QStringLiteral("d"), QStringLiteral("4")));
    // Written after [Third] exists, so the line has to be inserted in the middle of the file;
    // appending it at the end would put e in the wrong section.
    ASSERT_TRUE(ini.writeString(QStringLiteral("Second"), QStringLiteral("e"), QStringLiteral("5")));

    EXPECT_EQ(TestFiles::read(path()), QByteArray("; settings\r\n"
                                                  "[First]\r\n"
                                                  "a=1\r\n"
                                                  "B=22\r\n"
                                                  "new=x\r\n"
                                                  "\r\n"
                                                  "[Second]\r\n"
                                                  "c=3\r\n"
                                                  "e=5\r\n"
                                                  "\r\n"
                                                  "[Third]\r\n"
                                                  "d=4\r\n"));
}

TEST_F(IniProfileTest, ReadsValuesTheWayWindowsDoes)
{
    // Saved as Windows-1252, where the euro sign is a single byte that Latin-1 does not have;
    // reading the file as Latin-1 would lose it.
    TestFiles::writeCp1252(path(), QStringLiteral("[S]\n"
                                                  "equals=a=b=c\n"
                                                  "  spaced  =  some text  \n"
                                                  "quoted=\" kept inside \"\n"
                                                  "single='x'\n"
                                                  "half=\"x\n"
                                                  "empty=\n"
                                                  "accents=éàç€\n"
                                                  "twice=first\n"
                                                  "twice=second\n"
                                                  "[S]\n"
                                                  "hidden=behind the first section\n"));
    const IniProfile ini(path());
    const QString fallback = QStringLiteral("default");
    struct Case {
        const char *key;
        QString expected;
    };
    // The value starts after the first equals sign and is trimmed, then one matching pair of
    // quotes is removed. Spaces inside the quotes stay, and a lone quote as in half is kept as
    // text. A repeated key or section gives its first occurrence, so hidden in the second [S] is
    // not found.
    const Case cases[] = {
        {"equals", QStringLiteral("a=b=c")},
        {"spaced", QStringLiteral("some text")},
        {"quoted", QStringLiteral(" kept inside ")},
        {"single", QStringLiteral("x")},
        {"half", QStringLiteral("\"x")},
        {"empty", QString()},
        {"accents", QStringLiteral("éàç€")},
        {"twice", QStringLiteral("first")},
        {"hidden", fallback},
        {"missing", fallback},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ini.readString(QStringLiteral("s"), QString::fromLatin1(c.key), fallback), c.expected) << c.key;
    EXPECT_EQ(ini.readString(QStringLiteral("Missing"), QStringLiteral("equals"), fallback), fallback);
}

TEST_F(IniProfileTest, IntegersAndBooleans)
{
    // negative is -3 and not -1, because -1 is the default used below and the two outcomes could
    // not be told apart.
    TestFiles::write(path(), "[N]\n"
                             "plain=25\n"
                             "negative=-3\n"
                             "plus=+7\n"
                             "zero=0\n"
                             "two=2\n"
                             "empty=\n"
                             "word=abc\n"
                             "tail=12abc\n"
                             "decimal=2.5\n"
                             "hex=0x10\n"
                             "huge=99999999999\n");
    const IniProfile ini(path());
    struct Case {
        const char *key;
        int integer; // read with -1 as the default
        bool boolean; // read with true as the default
    };
    // The whole text must be a decimal integer that fits an int. Where it is not, as in 12abc,
    // 2.5, 0x10 or 99999999999, the default comes back instead of a leading part. An empty value
    // is treated the same way, unlike in readString.
    const Case cases[] = {
        {"plain", 25, true},  {"negative", -3, true}, {"plus", 7, true},   {"zero", 0, false},
        {"two", 2, true},     {"empty", -1, true},    {"word", -1, true},  {"tail", -1, true},
        {"decimal", -1, true}, {"hex", -1, true},     {"huge", -1, true},  {"missing", -1, true},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(ini.readInteger(QStringLiteral("N"), key, -1), c.integer) << c.key;
        // A boolean is a number compared with zero, so 2 and -3 are true. Text that is not a
        // number falls back to the default, here true.
        EXPECT_EQ(ini.readBool(QStringLiteral("N"), key, true), c.boolean) << c.key;
    }
    // With the opposite default the same word reads as false, which shows that the result above
    // came from the default and not from the text.
    EXPECT_FALSE(ini.readBool(QStringLiteral("N"), QStringLiteral("word"), false));
}

TEST_F(IniProfileTest, BooleansAreWrittenAsOneAndZero)
{
    IniProfile ini(path());
    ASSERT_TRUE(ini.writeBool(QStringLiteral("B"), QStringLiteral("on"), true));
    ASSERT_TRUE(ini.writeBool(QStringLiteral("B"), QStringLiteral("off"), false));
    EXPECT_EQ(TestFiles::read(path()), QByteArray("[B]\r\non=1\r\noff=0\r\n"));
}

TEST_F(IniProfileTest, AStringIsReadUpTo2047Characters)
{
    IniProfile ini(path());
    ASSERT_TRUE(ini.writeString(QStringLiteral("S"), QStringLiteral("long"), QString(3000, u'x')));
    // The last 953 of the 3000 characters are lost on reading, so a value longer than the limit
    // does not survive a round trip.
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("long")), QString(2047, u'x'));
}

TEST_F(IniProfileTest, ALineBreakInAValueDoesNotStartALine)
{
    IniProfile ini(path());
    ASSERT_TRUE(ini.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("one\r\n[Other]\ntwo")));
    // Carriage return and line feed are replaced one by one: the CRLF becomes two spaces and the
    // single LF one. Left in place, they would have created a section named Other and broken the
    // value in two.
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("k")), QStringLiteral("one  [Other] two"));
    EXPECT_EQ(ini.readString(QStringLiteral("Other"), QStringLiteral("two"), QStringLiteral("none")),
              QStringLiteral("none"));
}

TEST_F(IniProfileTest, AFileChangedOnDiskIsReadAgain)
{
    TestFiles::write(path(), "[S]\nk=1\n");
    IniProfile ini(path());
    ASSERT_EQ(ini.readInteger(QStringLiteral("S"), QStringLiteral("k"), 0), 1);

    // The three versions of the file are 8, 17 and 18 bytes long, so they differ in size even if
    // two writes get the same timestamp.
    TestFiles::write(path(), "[S]\nk=22\nother=x\n");
    EXPECT_EQ(ini.readInteger(QStringLiteral("S"), QStringLiteral("k"), 0), 22);

    // A write after a change made elsewhere keeps that change.
    TestFiles::write(path(), "[S]\nk=333\nadded=y\n");
    // ini last read k=22. Writing from that older content would bring back other=x and drop
    // added=y, so the file has to be read again before the line is changed.
    ASSERT_TRUE(ini.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("4")));
    EXPECT_EQ(TestFiles::read(path()), QByteArray("[S]\r\nk=4\r\nadded=y\r\n"));
}

TEST_F(IniProfileTest, AFailedWriteTellsWhyAndChangesNothing)
{
    IniProfile ini(dir.filePath(QStringLiteral("missing/test.ini")));
    EXPECT_FALSE(ini.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
    EXPECT_EQ(ini.lastError(), QStringLiteral("le dossier n'existe pas"));
    // The refused value must not be served from memory either: after the failure the key still
    // reads as missing.
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("none")), QStringLiteral("none"));
}

}
