/*
 * Checks the mark and points given to a single QSO. A table of cases loads earlier QSOs and the
 * one under test into the log, runs the duplicate check and then the scoring on that row, and
 * compares its two cells. The remaining tests cover the entry row, where a duplicate or a band
 * outside the contest is announced to the user, and an empty call.
 */
#include "ScoringFixture.h"

#include <vector>

namespace {

// One scoring case: the rows already in the log, the QSO under test below them, and the mark and
// points it must end up with.
struct Case {
    const char *name;
    std::vector<QsoLine> earlier;
    QsoLine qso;
    const char *mark;
    const char *points;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Case. It
// makes reports show the case name instead of raw bytes.
void PrintTo(const Case &c, std::ostream *os) { *os << c.name; }

class QsoScorerTest : public ScoringFixture, public testing::WithParamInterface<Case> {};

TEST_P(QsoScorerTest, MarksAndScoresTheRow)
{
    const Case &c = GetParam();
    const int row = int(c.earlier.size()) + 1;
    // Row 0 is the header. With two earlier QSOs the tested one is row 3, the log has 5 rows and
    // the entry row is row 4.
    log.setRowCount(row + 2); // the QSO under test is not the entry row
    for (int i = 0; i < row; ++i) {
        const QsoLine &qso = i < row - 1 ? c.earlier[i] : c.qso;
        log.setCell(ColBand, i + 1, QString::fromUtf8(qso.band));
        log.setCell(ColCall, i + 1, QString::fromUtf8(qso.call));
        log.setCell(ColMember, i + 1, QString::fromUtf8(qso.member));
    }
    log.setCell(ColMultiplier, row, QStringLiteral(" - M - - -")); // a stale mark

    const QString call = log.cells(ColCall, row);
    // The duplicate check comes first; in the dupe cases the scoring that follows must leave 0
    // points and keep the mark.
    scorer.CheckDuplicate(call, log.cells(ColBand, row), row);
    scorer.ScoreQso(call, row);

    EXPECT_EQ(log.cells(ColMultiplier, row), QString::fromUtf8(c.mark));
    EXPECT_EQ(log.cells(ColPoints, row), QString::fromUtf8(c.points));
    EXPECT_TRUE(dialogs.beeps.empty()); // an earlier row is marked silently
}

const char *const kDupe = "*** DUPE ***";
// Ten blanks, as wide as a mark with an M in it: a row without multiplier holds blanks, not an
// empty cell.
const char *const kNone = "          ";

// The M stands in the place of its band, in the order 80, 40, 20, 15, 10. A member gives 5 points,
// or 10 from another continent, and a non-member 1 or 2; an unknown country counts as another
// continent. F8ZVK gives 20 only under its plain call and with a member number. F6QQ repeats
// F6QQQ/P but not F6QQQ: a call contained in another is a dupe only when a "/" is involved.
INSTANTIATE_TEST_SUITE_P(Rules, QsoScorerTest, testing::Values(
    Case{"first member", {}, {"10", "F6QQQ", "1234"}, " - - - - M", "5"},
    Case{"portable after plain", {{"80", "F6QQQ", "1234"}}, {"80", "F6QQQ/P", "1234"}, kDupe, "0"},
    Case{"prefixed after plain", {{"80", "F6QQQ", "1234"}}, {"80", "EA8/F6QQQ", "1234"}, kDupe, "0"},
    Case{"shorter after portable", {{"80", "F6QQQ/P", "1234"}}, {"80", "F6QQ", "NM"}, kDupe, "0"},
    Case{"shorter without slash", {{"80", "F6QQQ", "1234"}}, {"80", "F6QQ", "NM"}, kNone, "1"},
    Case{"same call other band", {{"80", "F6QQQ", "1234"}}, {"40", "F6QQQ", "1234"}, " - M - - -", "5"},
    Case{"same call same band", {{"20", "W1AW", "NM"}}, {"20", "W1AW", "NM"}, kDupe, "0"},
    Case{"band 20 member", {}, {"20", "F6QQQ", "1234"}, " - - M - -", "5"},
    Case{"band 15 member", {}, {"15", "F6QQQ", "1234"}, " - - - M -", "5"},
    Case{"non-member same continent", {}, {"80", "F6QQQ", "NM"}, kNone, "1"},
    Case{"non-member other continent", {}, {"80", "W1AW", "NM"}, kNone, "2"},
    Case{"member other continent", {}, {"80", "JA1XYZ", "77"}, " M - - - -", "10"},
    Case{"member number differing from list", {}, {"80", "F6QQQ", "12*"}, " M - - - -", "5"},
    Case{"empty member number", {}, {"80", "F6QQQ", ""}, " M - - - -", "5"},
    Case{"deceased", {}, {"80", "F6QQQ", "DCD"}, kNone, "0"},
    Case{"liste rouge", {}, {"80", "F6QQQ", "Liste Rouge"}, kNone, "0"},
    Case{"club station", {}, {"80", "F8ZVK", "1"}, " M - - - -", "20"},
    Case{"club station as non-member", {}, {"80", "F8ZVK", "NM"}, kNone, "1"},
    Case{"club station portable", {}, {"80", "F8ZVK/P", "1"}, " M - - - -", "5"},
    Case{"country not found", {}, {"80", "QQ9QQ", "NM"}, kNone, "2"},
    // Outside the contest's bands: no points, no multiplier.
    Case{"member on a band outside the five", {}, {"160", "F6QQQ", "1234"}, kNone, "0"},
    Case{"non-member with the rig outside the bands", {}, {"X", "W1AW", "NM"}, kNone, "0"},
    Case{"club station without band", {}, {"", "F8ZVK", "1"}, kNone, "0"},
    Case{"dupe of the earliest row", {{"80", "F6QQQ", "1"}, {"80", "F6QQQ", "1"}}, {"80", "F6QQQ/P", "1"}, kDupe, "0"}));

// While a call is being typed, the operator is told at once which band and time the earlier QSO
// had; 14:05 comes from the logged row, not from the entry row.
TEST_F(ScoringFixture, ADupeOnTheEntryRowIsAnnouncedWithABeep)
{
    fillLog(log, {{"40", "F6QQQ", "1234", "14:05"}});
    const int entry = log.lastRow();
    log.setCell(ColBand, entry, QStringLiteral("40"));
    log.setCell(ColCall, entry, QStringLiteral("F6QQQ/P"));

    scorer.CheckDuplicate(QStringLiteral("F6QQQ/P"), QStringLiteral("40"), entry);

    EXPECT_EQ(log.cells(ColMultiplier, entry), QString::fromLatin1(kDupe));
    EXPECT_EQ(dialogs.statusLine, QStringLiteral("F6QQQ/P = DUPE  sur 40  à  14:05"));
    // Comparing the whole list also proves that there was exactly one beep.
    EXPECT_EQ(dialogs.beeps, (std::vector<std::pair<int, int>>{{300, 10}}));
}

// Typed on the entry row and once logged, the status line says so.
TEST_F(ScoringFixture, AQsoOutsideTheBandsIsToldOnTheEntryRowAndWhenLogged)
{
    fillLog(log, {{"40", "F6QQQ", "1234"}});
    const int entry = log.lastRow();
    log.setCell(ColBand, entry, QStringLiteral("X"));
    log.setCell(ColCall, entry, QStringLiteral("F5ABC"));
    log.setCell(ColMember, entry, QStringLiteral("77"));
    scorer.CheckDuplicate(QStringLiteral("F5ABC"), QStringLiteral("X"), entry);
    // Taken from the scorer itself, so the test checks when the text is shown, not its wording.
    const QString told = QsoScorer::outOfBandText(QStringLiteral("F5ABC"), QStringLiteral("X"));
    EXPECT_EQ(dialogs.statusLine, told);

    // The row index in entry stays the same, but that row is no longer the last one and now counts
    // as a logged QSO.
    log.setRowCount(log.rowCount() + 1); // logged: a new entry row below it
    EXPECT_EQ(calculator.RecalculateScore(), QStringLiteral("  5 pts  x  1 multis  = 5"));
    EXPECT_EQ(dialogs.statusLine, told);
    EXPECT_EQ(log.cells(ColPoints, entry), QStringLiteral("0"));

    log.setCell(ColBand, entry, QStringLiteral("20")); // corrected
    // On 20 m the QSO with member 77 brings 5 more points and a second multiplier, so 5 x 1
    // becomes 10 x 2 = 20, and the warning is cleared.
    EXPECT_EQ(calculator.RecalculateScore(), QStringLiteral("  10 pts  x  2 multis  = 20"));
    EXPECT_EQ(dialogs.statusLine, QString());
}

// The points cell is emptied, not set to "0", which is what a QSO outside the bands gets.
TEST_F(ScoringFixture, AnEmptyCallScoresNothing)
{
    fillLog(log, {});
    log.setCell(ColPoints, 1, QStringLiteral("5"));
    scorer.ScoreQso(QString(), 1);
    EXPECT_EQ(log.cells(ColPoints, 1), QString());
}

}
