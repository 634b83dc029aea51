/*
 * Checks how `readCabrillo` turns the bytes of a contest log into a `CabrilloLog`, or into a
 * French text saying why the file is refused. Small logs are assembled by `logWith` and unwrapped
 * by `read`, which reports a refusal as a test failure. The cases go from single QSO lines to
 * encodings, header fields, unreadable lines and whole-file refusals. The last test feeds the
 * reader with the output of `CabrilloWriter`, so a change to the layout of one side shows up
 * against the other.
 */
#include "verify/CabrilloReader.h"

#include "files/Cp1252.h"
#include "model/StationData.h"
#include "reports/CabrilloWriter.h"
#include "support/LogBuilder.h"
#include "support/TestFiles.h"

#include <QDate>

#include <gtest/gtest.h>

namespace {

QByteArray logWith(const QString &qsoLines, const QString &end = QStringLiteral("\n"))
{
    QString text = QStringLiteral("START-OF-LOG: 3.0\nCALLSIGN: F6AAA\nCATEGORY-OPERATOR: SINGLE-OP\nCATEGORY-POWER: LOW\n")
                   + qsoLines + QStringLiteral("END-OF-LOG:\n");
    // Done last, so the requested line end applies to the header and to the caller's lines alike.
    text.replace(QStringLiteral("\n"), end);
    return text.toUtf8();
}

// On a refusal this records the reason and returns an empty log. Callers therefore assert on the
// number of QSOs before they index into them.
CabrilloLog read(const QByteArray &bytes)
{
    auto result = readCabrillo(bytes, QStringLiteral("test.cbr"));
    if (auto *reason = std::get_if<QString>(&result)) {
        ADD_FAILURE() << "refused: " << reason->toStdString();
        return {};
    }
    return std::get<CabrilloLog>(result);
}

// Counts minutes from Julian day 0, the unit of `CabrilloQso::minute`. 14:05 is 14 * 60 + 5 = 845
// minutes after that day's midnight.
qint64 minuteAt(int hours, int minutes)
{
    return QDate(2026, 3, 7).toJulianDay() * 1440 + hours * 60 + minutes;
}

struct QsoLineCase {
    // Becomes the suffix of the test's name, so it has to be unique and made of letters and
    // digits.
    const char *name;
    const char *line;
    // Empty when the frequency is absent or lies in none of the known bands.
    const char *band;
    qint64 minute;
    const char *own;
    const char *sent;
    // Upper case whatever the log holds: "dl1ccc" is expected as "DL1CCC".
    const char *call;
    const char *received;
};

// googletest finds this by the argument's type and prints the log line for a failing case instead
// of the raw bytes of the struct.
void PrintTo(const QsoLineCase &c, std::ostream *os)
{
    *os << c.line;
}

class QsoLineTest : public testing::TestWithParam<QsoLineCase> {};

TEST_P(QsoLineTest, ReadsTheFieldsWhateverTheSpacing)
{
    const QsoLineCase &c = GetParam();
    const CabrilloLog log = read(logWith(QString::fromUtf8(c.line) + u'\n'));
    // If the line was not read, the reader's own reason for it is printed with the failure.
    ASSERT_EQ(log.qsos.size(), 1u) << (log.unreadableLines.empty() ? "" : log.unreadableLines[0].second.toStdString());
    const CabrilloQso &q = log.qsos[0];
    EXPECT_EQ(q.line, 5);
    EXPECT_EQ(q.band, QString::fromLatin1(c.band));
    EXPECT_EQ(q.minute, c.minute);
    EXPECT_EQ(q.ownCall, QString::fromLatin1(c.own));
    EXPECT_EQ(q.sentExchange, QString::fromUtf8(c.sent));
    EXPECT_EQ(q.call, QString::fromLatin1(c.call));
    EXPECT_EQ(q.receivedExchange, QString::fromUtf8(c.received));
}

// The rules behind the expected values: a frequency becomes a band (14012.5 gives 20), and one
// outside the bands still leaves a readable QSO. Leading zeros go, so 0077 is 77, and so does the
// star after a corrected number. The serial number is dropped; when a single number stands between
// the report and the call, it is taken as the serial and the sent exchange is empty. The mode may
// be missing. "List", cut short by a fixed column, is restored to "Liste Rouge".
INSTANTIATE_TEST_SUITE_P(
    Loggers, QsoLineTest,
    testing::Values(
        QsoLineCase{"ThisProgram", "QSO:  7000 CW 2026-03-07 1405 F6AAA         599 1234  0012 F5BBB         599 NM ",
                    "40", minuteAt(14, 5), "F6AAA", "1234", "F5BBB", "NM"},
        QsoLineCase{"SingleSpaces", "QSO: 14012.5 cw 2026-03-07 1405 f6aaa 599 1234 12 dl1ccc 599 0077", "20",
                    minuteAt(14, 5), "F6AAA", "1234", "DL1CCC", "77"},
        QsoLineCase{"TabsAndNoMode", "QSO:\t21030\t20260307\t14:05\tF6AAA\t599\t1234\t3\tW1DDD\t599\tNM", "15",
                    minuteAt(14, 5), "F6AAA", "1234", "W1DDD", "NM"},
        QsoLineCase{"NothingReceived", "QSO: 3520 CW 2026-03-07 0001 F6AAA 599 1234 1 F5BBB 599", "80", minuteAt(0, 1),
                    "F6AAA", "1234", "F5BBB", ""},
        QsoLineCase{"NothingSent", "QSO: 3520 CW 2026-03-07 2359 F6AAA 599 1 F5BBB 599 12", "80", minuteAt(23, 59),
                    "F6AAA", "", "F5BBB", "12"},
        QsoLineCase{"ListeRougeWhole", "QSO: 28040 CW 2026-03-07 1000 F6AAA 599 1234 7 F5BBB 599 Liste Rouge", "10",
                    minuteAt(10, 0), "F6AAA", "1234", "F5BBB", "Liste Rouge"},
        QsoLineCase{"ListeRougeCutByTheReport", "QSO: 28040 CW 2026-03-07 1000 F6AAA 599 1234 0007 F5BBB 599 List", "10",
                    minuteAt(10, 0), "F6AAA", "1234", "F5BBB", "Liste Rouge"},
        QsoLineCase{"StarOfACorrectedNumber", "QSO: 7000 CW 2026-03-07 1000 F6AAA 599 1234 0007 F5BBB 599 12*", "40",
                    minuteAt(10, 0), "F6AAA", "1234", "F5BBB", "12"},
        QsoLineCase{"NoFrequencyForAnUnknownBand", "QSO:       CW 2026-03-07 1000 F6AAA 599 1234 0007 F5BBB 599 NM", "",
                    minuteAt(10, 0), "F6AAA", "1234", "F5BBB", "NM"},
        QsoLineCase{"OutsideTheBands", "QSO: 1832 CW 2026-03-07 1000 F6AAA 599 1234 0007 F5BBB 599 NM", "",
                    minuteAt(10, 0), "F6AAA", "1234", "F5BBB", "NM"},
        QsoLineCase{"PortableCalls", "QSO: 7010 CW 2026-03-07 1000 F6AAA/P 599 1234 1 EA8/F5BBB 599 NM", "40",
                    minuteAt(10, 0), "F6AAA/P", "1234", "EA8/F5BBB", "NM"}),
    [](const testing::TestParamInfo<QsoLineCase> &info) { return std::string(info.param.name); });

TEST(CabrilloReaderTest, TakesWindows1252AndUtf8AndCrLf)
{
    // The accents make the encodings differ: é is the two bytes C3 A9 in UTF-8 and the single byte
    // E9 in Windows-1252. A lone E9 followed by a plain letter is not valid UTF-8.
    const QString name = QStringLiteral("NAME: Jérôme\n");
    const QString qso = QStringLiteral("QSO: 7000 CW 2026-03-07 1000 F6AAA 599 1234 1 F5BBB 599 NM\n");
    const QByteArray utf8 = logWith(name + qso, QStringLiteral("\r\n"));
    const QByteArray cp1252 = Cp1252::encode(QString::fromUtf8(utf8));
    // Without this the loop could run twice on identical bytes and prove nothing about the second
    // encoding.
    ASSERT_NE(utf8, cp1252);
    // The third variant starts with a UTF-8 byte order mark, which must not stop the first line
    // from being recognised.
    for (const QByteArray &bytes : {utf8, cp1252, QByteArray("\xEF\xBB\xBF") + utf8}) {
        const CabrilloLog log = read(bytes);
        ASSERT_EQ(log.qsos.size(), 1u);
        EXPECT_EQ(log.qsos[0].call, QStringLiteral("F5BBB"));
        EXPECT_EQ(log.qsos[0].receivedExchange, QStringLiteral("NM"));
        EXPECT_EQ(log.stationCall, QStringLiteral("F6AAA"));
    }
}

TEST(CabrilloReaderTest, ReadsTheHeaderAndListsTheLinesItCannotRead)
{
    const CabrilloLog log = read(QByteArray("START-OF-LOG: 3.0\n"
                                            "CALLSIGN: f6aaa/qrp\n"
                                            "CATEGORY-OPERATOR: \n"
                                            "CATEGORY-POWER:\n"
                                            "CATEGORY-TRANSMITTER: SWL\n"
                                            "CLAIMED-SCORE: 1824\n"
                                            "QSO: 7000 CW 2026-03-07 1000 F6AAA 599 1234 1 F5BBB 599 NM\n"
                                            "QSO: 7000 CW 2026-13-07 1000 F6AAA 599 1234 2 F5BBB 599 NM\n"
                                            "QSO: 7000 CW 2026-03-07 1000\n"
                                            "QSO: 7000 CW 2026-03-07 1001 F6AAA 599 1234 3 F5<B>B 599 NM\n"
                                            "X-QSO: 7000 CW 2026-03-07 1001 F6AAA 599 1234 3 F5CCC 599 NM\n"
                                            "END-OF-LOG:\n"
                                            "QSO: 7000 CW 2026-03-07 1000 F6AAA 599 1234 1 F5DDD 599 NM\n"));
    // `callsign` keeps the header's text in upper case, while `stationCall` loses the /QRP suffix.
    // A /P is part of the station call and stays, as the round trip at the end shows.
    EXPECT_EQ(log.callsign, QStringLiteral("F6AAA/QRP"));
    EXPECT_EQ(log.stationCall, QStringLiteral("F6AAA"));
    // The operator category is blank here, so the value comes from the transmitter line.
    EXPECT_EQ(log.category, QStringLiteral("SWL"));
    EXPECT_EQ(log.power, QString());
    EXPECT_EQ(log.claimedScore, 1824);
    // One QSO is left: the X-QSO line is skipped without being reported, and nothing after
    // END-OF-LOG is read.
    ASSERT_EQ(log.qsos.size(), 1u);
    ASSERT_EQ(log.unreadableLines.size(), 3u);
    // Line numbers count from 1 over the whole file: six header lines, the good QSO on 7, and the
    // month 13 on 8.
    EXPECT_EQ(log.unreadableLines[0].first, 8);
    EXPECT_EQ(log.unreadableLines[0].second, QStringLiteral("date ou heure illisible (2026-13-07 1000)"));
    EXPECT_EQ(log.unreadableLines[1].second, QStringLiteral("échange incomplet"));
    EXPECT_EQ(log.unreadableLines[2].second, QStringLiteral("indicatif illisible"));
}

TEST(CabrilloReaderTest, RefusesWhatIsNoLogWithItsReason)
{
    const QByteArray qso("QSO: 7000 CW 2026-03-07 1000 F6AAA 599 1234 1 F5BBB 599 NM\n");
    QByteArray tooMany("START-OF-LOG: 3.0\nCALLSIGN: F6AAA\n");
    // The `<=` adds one QSO more than allowed, 20001 in all. At 59 bytes each that is about 1.2
    // MB, well under the size limit, so it is the count that gets refused.
    for (int i = 0; i <= kMaxLogQsos; ++i)
        tooMany += qso;
    // The order of the reader's checks shows in the reasons. The oversized file holds only spaces,
    // yet its size is named and not the absent first line; the binary one has no CALLSIGN, yet is
    // called binary. Its explicit length of 21 is 18 bytes of text plus three control bytes, which
    // a plain string constructor would cut at the NUL.
    const struct {
        QByteArray bytes;
        const char *reason;
    } cases[] = {
        {QByteArray("Bonjour, mon log suit.\n") + qso, "pas un journal Cabrillo (la ligne START-OF-LOG: manque en tête)"},
        {QByteArray(), "pas un journal Cabrillo (la ligne START-OF-LOG: manque en tête)"},
        {QByteArray("START-OF-LOG: 3.0\n\0\1\2", 21), "fichier binaire, pas un journal Cabrillo"},
        {QByteArray("START-OF-LOG: 3.0\n") + qso, "indicatif de la station absent (ligne CALLSIGN:)"},
        {QByteArray("START-OF-LOG: 3.0\nCALLSIGN: ../../etc\n") + qso,
         "indicatif de la station illisible (ligne CALLSIGN: ../../ETC)"},
        {tooMany, "trop de QSO (plus de 20000)"},
        {QByteArray(kMaxLogBytes + 1, ' '), "fichier trop gros (4194305 octets, au plus 4194304)"},
    };
    for (const auto &c : cases) {
        const auto result = readCabrillo(c.bytes, QStringLiteral("x.cbr"));
        // Asserted first because `std::get` throws when the variant holds the other type.
        ASSERT_TRUE(std::holds_alternative<QString>(result)) << c.reason;
        EXPECT_EQ(std::get<QString>(result), QString::fromUtf8(c.reason));
    }
}

// The report this program sends is read back QSO for QSO.
TEST(CabrilloReaderTest, ReadsTheReportThisProgramWrites)
{
    StationData station;
    station.StationCall = QStringLiteral("F6AAA/P");
    station.MemberNumber = QStringLiteral("1234");
    station.Category = QStringLiteral("A: Mono-op");
    LogModel log;
    // Each row has something the fixed columns or the reader change: a star, a two-word exchange,
    // a band without a known frequency range, and a call of 16 characters that the 13-character
    // column cuts to "VERYLONGCALL/".
    fillLog(log, {{"80", "F5BBB", "NM", "10:00"},
                  {"40", "DL1CCC", "77*", "10:05"},
                  {"20", "F5EEE", "Liste Rouge", "10:10"},
                  {"160", "W1DDD", "NM", "10:15"},
                  {"10", "VERYLONGCALL/QRP", "12", "23:59"}});
    const QByteArray bytes = CabrilloWriter(log, station, QStringLiteral("0.1.0")).Bytes({QStringLiteral("LOW"), false});
    // The underscore is needed: a variable named `read` would hide the function in its own
    // initialiser.
    const CabrilloLog read_ = read(bytes);
    EXPECT_EQ(read_.stationCall, QStringLiteral("F6AAA/P"));
    EXPECT_EQ(read_.category, QStringLiteral("SINGLE-OP"));
    EXPECT_EQ(read_.power, QStringLiteral("LOW"));
    // Only the presence of a score is checked, not its value.
    ASSERT_TRUE(read_.claimedScore.has_value());
    ASSERT_EQ(read_.qsos.size(), 5u);
    // These three lists run parallel to the rows of the log above, with the values expected after
    // the round trip. The 160 m contact comes back with an empty band.
    const QStringList calls = {"F5BBB", "DL1CCC", "F5EEE", "W1DDD", "VERYLONGCALL/"};
    const QStringList received = {"NM", "77", "Liste Rouge", "NM", "12"};
    const QStringList bands = {"80", "40", "20", "", "10"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(read_.qsos[i].call, calls[i]);
        EXPECT_EQ(read_.qsos[i].receivedExchange, received[i]);
        EXPECT_EQ(read_.qsos[i].band, bands[i]);
        EXPECT_EQ(read_.qsos[i].ownCall, QStringLiteral("F6AAA/P"));
        EXPECT_EQ(read_.qsos[i].sentExchange, QStringLiteral("1234"));
    }
    EXPECT_TRUE(read_.unreadableLines.empty());
}

}
