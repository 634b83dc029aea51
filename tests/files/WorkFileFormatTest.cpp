/*
 * Checks the binary working file against bytes placed by hand at fixed offsets. A file is a run of
 * records of kRecord bytes: record 0 is the header with the station and the moment of the save,
 * and record n holds log row n, which decode() returns as rows[n - 1]. Several tests start from
 * twoQsoFile() and change a byte or a number to reach their case. Others send a LogModel through
 * encode() and back through decode().
 */
#include "files/WorkFileFormat.h"

#include "support/TestFiles.h"

#include <QtEndian>

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

namespace {

constexpr int kRecord = WorkFileFormat::kRecordSize;

// Bytes laid out by hand, field by field, independently of the writer.
class HandMadeFile {
public:
    // Zero bytes make a text field empty, as its length byte is 0, and a number 0.0.
    explicit HandMadeFile(int records) : bytes(records * kRecord, '\0') {}

    // Writes a text as the format stores it, a length byte and then the characters: "40" at 240
    // puts 2 at 240 and the characters at 241 and 242. It overwrites as many bytes as it writes,
    // so nothing moves, but it does not check that the value fits its field.
    void text(int record, int offset, const QByteArray &value)
    {
        bytes[record * kRecord + offset] = char(value.size());
        bytes.replace(record * kRecord + offset + 1, value.size(), value);
    }
    // An 8-byte little-endian double, whatever the byte order of the machine.
    void number(int record, int offset, double value)
    {
        qToLittleEndian(value, bytes.data() + record * kRecord + offset);
    }
    double numberAt(int record, int offset) const
    {
        return qFromLittleEndian<double>(bytes.constData() + record * kRecord + offset);
    }

    QByteArray bytes;
};

// A header, two QSOs and a last row with just a date, a time and a band. Dates are days counted
// from 30/12/1899, so 46095 is 14/03/2026; times are fractions of a day, so 10:05 is 605 / 1440.
HandMadeFile twoQsoFile()
{
    HandMadeFile file(4);
    file.text(0, 0, "F6QQQ");
    file.text(0, 13, "F6QQQ/P");
    file.text(0, 29, "f6qqq@orange.fr");
    file.text(0, 72, "ZVK");
    file.text(0, 77, "1234");
    file.text(0, 82, "Dupont");
    file.text(0, 98, "1 rue des Ondes");
    file.text(0, 129, "Saint-\xC9tienne"); // cp1252
    file.text(0, 160, "42000");
    file.text(0, 191, "F6QQQ F5AAA");
    file.text(0, 279, "Multi-op");
    file.number(0, 224, 46097.0); // saved on 16/03/2026
    file.number(0, 232, 0.5);     // at noon
    file.number(1, 224, 46095.0);            // 14/03/2026
    file.number(1, 232, (10 * 60 + 5) / 1440.0); // 10:05
    file.text(1, 240, "40");
    file.text(1, 245, "DL1ABC");
    file.text(1, 261, "ZVK");
    file.text(1, 266, "List");
    file.text(1, 271, "579");
    file.text(1, 275, "599");
    file.text(1, 299, "Hans");
    file.number(2, 224, 46096.0);
    file.number(2, 232, (23 * 60 + 59) / 1440.0);
    file.text(2, 240, "20");
    file.text(2, 245, "W1AW");
    file.text(2, 266, "NM");
    file.number(3, 224, 46096.0);
    file.number(3, 232, 0.0);
    file.text(3, 240, "20");
    return file;
}

TEST(WorkFileFormat, ReadsAHandMadeFile)
{
    const auto content = WorkFileFormat::decode(twoQsoFile().bytes);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->station.OperatorCall, QStringLiteral("F6QQQ"));
    EXPECT_EQ(content->station.StationCall, QStringLiteral("F6QQQ/P"));
    EXPECT_EQ(content->station.OperatorEmail, QStringLiteral("f6qqq@orange.fr"));
    EXPECT_EQ(content->station.OperatorCity, QStringLiteral("Saint-Étienne"));
    EXPECT_EQ(content->station.Operators, QStringLiteral("F6QQQ F5AAA"));
    EXPECT_EQ(content->station.Category, QStringLiteral("Multi-op"));
    ASSERT_EQ(content->rows.size(), 3);

    const LogModel::Row &first = content->rows[0];
    // The file and the grid hold the two reports in opposite order: 579 at offset 271 lands in
    // column 7 and 599 at 275 in column 6. The row number 1 comes from the record's place, and the
    // stored "List" is shown as Liste Rouge.
    const QStringList expected = {"14/03/2026", "10:05", "40", "1", "DL1ABC", "Liste Rouge",
                                  "599", "579", "", "", "Hans"};
    for (int col = 0; col < kLogColumnCount; ++col)
        EXPECT_EQ(first[col], expected[col]) << "column " << col;
    EXPECT_EQ(content->rows[1][ColTime], QStringLiteral("23:59"));
    EXPECT_EQ(content->rows[2][ColTime], QStringLiteral("00:00")); // midnight is a real time
    EXPECT_EQ(content->rows[2][ColNr], QStringLiteral("3"));
    // Record 1 has ZVK at offset 261, but record 3 leaves that field empty.
    EXPECT_EQ(content->workedClub, QString()); // of the last record read
}

TEST(WorkFileFormat, WritesTheBytesWhereTheLayoutPutsThem)
{
    const auto content = WorkFileFormat::decode(twoQsoFile().bytes);
    ASSERT_TRUE(content);
    LogModel log;
    log.replaceRows(content->rows);
    const QDateTime saved(QDate(2026, 3, 15), QTime(8, 30));
    HandMadeFile written(0);
    written.bytes = WorkFileFormat::encode(content->station, log.rows(), QStringLiteral("ZVK"), saved);

    HandMadeFile expected = twoQsoFile();
    expected.text(1, 266, "List");
    // The writer repeats the operators, the worked club and the category in each QSO record, while
    // the hand-made file leaves most of these empty.
    for (int r = 1; r < 4; ++r) {
        expected.text(r, 191, "F6QQQ F5AAA");
        expected.text(r, 261, "ZVK");
        expected.text(r, 279, "Multi-op");
    }
    // The moment passed to encode(), 15/03/2026 at 08:30, replaces the one read from the header:
    // 46096 days and 8.5 hours out of 24.
    expected.number(0, 224, 46096.0);
    expected.number(0, 232, 8.5 / 24);
    ASSERT_EQ(written.bytes.size(), 4 * kRecord);
    // Padding between fields is not significant; compare every field.
    for (int r = 0; r < 4; ++r) {
        // The two slices take the texts on either side of the numbers, bytes 0 to 221 and 240 to
        // 327. Between them lie two padding bytes and the doubles at 224 and 232, which are
        // compared as numbers.
        EXPECT_EQ(written.bytes.mid(r * kRecord, 222), expected.bytes.mid(r * kRecord, 222)) << "record " << r;
        EXPECT_EQ(written.bytes.mid(r * kRecord + 240, 88), expected.bytes.mid(r * kRecord + 240, 88)) << "record " << r;
        EXPECT_DOUBLE_EQ(written.numberAt(r, 224), expected.numberAt(r, 224)) << "record " << r;
        // Times are results of a division, so they may differ in the last digits; 1e-9 of a day is
        // less than a tenth of a millisecond.
        EXPECT_NEAR(written.numberAt(r, 232), expected.numberAt(r, 232), 1e-9) << "record " << r;
    }
}

TEST(WorkFileFormat, CutsLongTextsToTheirFields)
{
    LogModel log;
    log.setRowCount(2);
    log.setCell(ColCall, 1, QStringLiteral("EA8/F6QQQ/QRP/MM")); // 16 characters
    log.setCell(ColBand, 1, QStringLiteral("160m0"));
    log.setCell(ColFirstName, 1, QStringLiteral("Jean-Christophe-Marie"));
    log.setCell(ColMember, 1, QStringLiteral("1234*"));
    // Each text above is longer than its field: the call and the first name keep 15 characters,
    // the band and the member entry 4.
    const auto content = WorkFileFormat::decode(
        WorkFileFormat::encode(StationData{}, log.rows(), QString(), QDateTime::currentDateTime()));
    ASSERT_TRUE(content);
    EXPECT_EQ(content->rows[0][ColCall], QStringLiteral("EA8/F6QQQ/QRP/M"));
    EXPECT_EQ(content->rows[0][ColBand], QStringLiteral("160m"));
    EXPECT_EQ(content->rows[0][ColFirstName], QStringLiteral("Jean-Christophe"));
    EXPECT_EQ(content->rows[0][ColMember], QStringLiteral("1234"));
}

TEST(WorkFileFormat, DatesAndTimesTheGridMayHold)
{
    struct Case {
        const char *date;
        const char *time;
        const char *loadedDate;
        const char *loadedTime;
    };
    // The 30 seconds must not round the time up: the empty cells load as 09:41.
    const QDateTime now(QDate(2026, 3, 15), QTime(9, 41, 30));
    const Case cases[] = {
        {"05/03/2026", "07:09", "05/03/2026", "07:09"},
        {"05/03/26", "7:09", "05/03/2026", "07:09"}, // typed through the date mask
        {"", "", "15/03/2026", "09:41"},           // empty cells take the moment of the save
        {"31/02/26", "25:61", "", ""},             // unreadable: kept out of the way, not fatal
        {"  /  /  ", "  :  ", "", ""},
    };
    LogModel log;
    log.setRowCount(int(std::size(cases)) + 1);
    // Log rows count from 1, so case i goes into row i + 1 and comes back as rows[i].
    for (int i = 0; i < int(std::size(cases)); ++i) {
        log.setCell(ColDate, i + 1, QString::fromLatin1(cases[i].date));
        log.setCell(ColTime, i + 1, QString::fromLatin1(cases[i].time));
    }
    const auto content = WorkFileFormat::decode(WorkFileFormat::encode(StationData{}, log.rows(), QString(), now));
    ASSERT_TRUE(content);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        EXPECT_EQ(content->rows[i][ColDate], QString::fromLatin1(cases[i].loadedDate)) << cases[i].date;
        EXPECT_EQ(content->rows[i][ColTime], QString::fromLatin1(cases[i].loadedTime)) << cases[i].time;
    }
}

TEST(WorkFileFormat, InsaneStoredDatesLoadAsEmptyCells)
{
    const double insane[] = {0.0, -5.0, 1e300, std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity()};
    for (const double value : insane) {
        HandMadeFile file = twoQsoFile();
        file.number(1, 224, value);
        file.number(1, 232, value);
        const auto content = WorkFileFormat::decode(file.bytes);
        ASSERT_TRUE(content);
        EXPECT_EQ(content->rows[0][ColDate], QString()) << value;
        // 0.0 is refused as a date but is midnight as a time, so that one value leaves the time
        // cell filled. The call checked next shows that a bad number does not cost the rest of the
        // row.
        EXPECT_EQ(content->rows[0][ColTime], value == 0.0 ? QStringLiteral("00:00") : QString()) << value;
        EXPECT_EQ(content->rows[0][ColCall], QStringLiteral("DL1ABC"));
    }
}

TEST(WorkFileFormat, NeedsAWholeHeaderRecordThatASaveCouldHaveWritten)
{
    EXPECT_FALSE(WorkFileFormat::decode(QByteArray()));
    EXPECT_FALSE(WorkFileFormat::decode(QByteArray(kRecord - 1, '\0')));
    HandMadeFile unsaved = twoQsoFile();
    // A header without a save date refuses the whole file, although its other records are intact.
    unsaved.number(0, 224, 0.0);
    EXPECT_FALSE(WorkFileFormat::decode(unsaved.bytes));
    HandMadeFile overlong = twoQsoFile();
    overlong.bytes[0] = char(13); // the operator's call holds 12
    EXPECT_FALSE(WorkFileFormat::decode(overlong.bytes));
    const QByteArray withTail = twoQsoFile().bytes + QByteArray(100, 'x');
    const auto content = WorkFileFormat::decode(withTail);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->rows.size(), 3); // the partial record is dropped
    // The flag tells the caller that bytes were left over after the last whole record; a file of
    // whole records leaves it false.
    EXPECT_TRUE(content->cut);
    EXPECT_FALSE(WorkFileFormat::decode(twoQsoFile().bytes)->cut);
}

TEST(WorkFileFormat, ALengthByteBeyondTheFieldIsCapped)
{
    HandMadeFile file = twoQsoFile();
    // This is the length byte of the band in record 1. Decoding must stop after the field's 4
    // characters, bytes 241 to 244, and not run on into the call at 245. In a QSO record an
    // overlong length is cut, whereas in the header it refuses the file.
    file.bytes[kRecord + 240] = char(200);
    const auto content = WorkFileFormat::decode(file.bytes);
    ASSERT_TRUE(content);
    EXPECT_EQ(content->rows[0][ColBand].size(), 4);
}

}
