/*
 * Checks the totals over a whole log and the score line made from them. A full recount rewrites
 * the marks and points of the rows and sums them, while updateScore brings the same figures up to
 * date after a change. Fixed logs pin the arithmetic by hand. Seeded random logs compare the fast
 * paths with slower ones: indexed duplicates with a row-by-row scan, and the running score with a
 * full recount.
 */
#include "ScoringFixture.h"
#include "support/FullRecount.h"

#include <random>

namespace {

TEST_F(ScoringFixture, AnEmptyLogScoresZero)
{
    EXPECT_EQ(calculator.RecalculateScore(), QStringLiteral("  0 pts  x  0 multis  = 0"));
}

// The text starts with two spaces, and the score is points times multipliers: 152 x 12 = 1824.
TEST(ScoreText, ReadsAsTheLogWindowShowsIt)
{
    EXPECT_EQ(ScoreCalculator::scoreText(152, 12), QStringLiteral("  152 pts  x  12 multis  = 1824"));
}

// The points add up to 5 + 0 + 5 + 2 + 10 + 20 + 0 = 42. Multipliers are counted per marked row,
// not per band: JA1XYZ and F8ZVK both count on 20 m, which makes 4, and 42 x 4 = 168.
TEST_F(ScoringFixture, SumsPointsAndCountsMultipliers)
{
    fillLog(log, {{"80", "F6QQQ", "1234"},   // 5, M
                  {"80", "F6QQQ/P", "1234"}, // dupe
                  {"40", "F6QQQ", "1234"},   // 5, M
                  {"40", "W1AW", "NM"},      // 2
                  {"20", "JA1XYZ", "77"},    // 10, M
                  {"20", "F8ZVK", "1"},      // 20, M
                  {"15", "F5AAA", "DCD"}});  // 0
    log.setCell(ColPoints, 2, QStringLiteral("5")); // stale values are rewritten
    EXPECT_EQ(calculator.RecalculateScore(), QStringLiteral("  42 pts  x  4 multis  = 168"));
    EXPECT_EQ(log.cells(ColPoints, 2), QStringLiteral("0"));
    EXPECT_EQ(dialogs.statusLine, QString());
}

// Whether a row is a dupe depends on the rows above it, so removing one can change the verdict on
// a later one.
TEST_F(ScoringFixture, DeletingAQsoPromotesItsLaterDupe)
{
    fillLog(log, {{"80", "F6QQQ", "1234"}, {"80", "W1AW", "NM"}, {"80", "F6QQQ/P", "1234"}});
    calculator.RecomputeAllQsos();
    EXPECT_EQ(log.cells(ColMultiplier, 3), kDupeMark);
    EXPECT_EQ(calculator.TotalMultipliers(), 1);

    // The rows below move up: F6QQQ/P goes from row 3 to row 2. The totals are 7 points and 1
    // multiplier both before and after, so the mark and points of that row are what show the
    // promotion.
    log.removeRow(1);
    calculator.RecomputeAllQsos();
    EXPECT_EQ(log.cells(ColMultiplier, 2), QStringLiteral(" M - - - -"));
    EXPECT_EQ(log.cells(ColPoints, 2), QStringLiteral("5"));
    EXPECT_EQ(calculator.TotalPoints(), 7);
    EXPECT_EQ(calculator.TotalMultipliers(), 1);
}

// The recalculation finds duplicates through an index; it must agree with
// comparing each row with every row above it, whatever the calls look like.
TEST_F(ScoringFixture, IndexedDuplicatesMatchTheRowByRowScan)
{
    // The calls are chosen to contain one another, with and without "/", and include very short
    // ones such as "P" and "/P", where an index is most likely to disagree with a plain
    // comparison.
    const QStringList pieces = {"F6QQQ", "F6QQ", "F6Q", "EA8", "EA8/F6QQQ", "F6QQQ/P", "F6QQ/P",
                                "P", "F", "/P", "QQ", "F6QQQ/QRP", "DL/F6QQ", "W1AW", "W1AW/M"};
    const QStringList bands = {"80", "40", "X"};
    // A fixed seed: std::mt19937 yields the same sequence everywhere, so a failing round can be
    // repeated.
    std::mt19937 random(20261215);
    for (int round = 0; round < 40; ++round) {
        const int rows = 60;
        log.setRowCount(rows + 2); // the QSOs and the entry row
        for (int row = 1; row <= rows; ++row) {
            log.setCell(ColBand, row, bands[int(random() % bands.size())]);
            // About one call in ten is left empty, so the index also has to cope with gaps between
            // QSOs.
            log.setCell(ColCall, row, random() % 10 == 0 ? QString() : pieces[int(random() % pieces.size())]);
            log.setCell(ColMember, row, QStringLiteral("NM"));
        }
        calculator.RecomputeAllQsos();
        for (int row = 1; row <= rows; ++row) {
            const QString call = log.cells(ColCall, row);
            if (call.isEmpty())
                continue;
            // The reference answer: the scorer compares this row with the rows above it, without
            // the index that the recalculation uses.
            const bool scannedDupe = scorer.findEarlierDuplicate(call, log.cells(ColBand, row), row).has_value();
            ASSERT_EQ(log.cells(ColMultiplier, row) == kDupeMark, scannedDupe)
                << "round " << round << " row " << row << " " << call.toStdString();
        }
    }
}

// The running score rescores only what a change can reach; whatever the
// log went through, it must read as a full recount of the same cells would
// leave it: every mark, every point and the totals.
class RunningScoreSeeds : public ScoringFixture, public testing::WithParamInterface<unsigned> {};

// Applies 150 random changes to a log that is never rebuilt in between, so an error left by one
// step stays visible in later comparisons.
TEST_P(RunningScoreSeeds, MatchesAFullRecountAfterEveryChange)
{
    const QStringList calls = {"F6QQQ", "F6QQ", "F6QQQ/P", "EA8/F6QQQ", "DL/F6QQ", "F8ZVK", "F8ZVK/P",
                               "W1AW", "W1AW/M", "JA1XYZ", "F5AAA", "P", "/P", ""};
    // Entries listed twice are drawn twice as often. This crowds the QSOs onto 80 and 40 m, where
    // they become duplicates of one another more frequently.
    const QStringList bands = {"80", "80", "40", "40", "20", "X"};
    const QStringList members = {"NM", "NM", "1234", "77", "DCD", "Liste Rouge", "12*", ""};
    std::mt19937 random(GetParam());
    const auto pick = [&random](const QStringList &list) { return list[int(random() % list.size())]; };
    const auto fill = [&](int row) {
        log.setCell(ColCall, row, pick(calls));
        log.setCell(ColBand, row, pick(bands));
        log.setCell(ColMember, row, pick(members));
    };
    // Picks a logged row, never the header or the entry row: with lastRow() at 4 it gives 1 to 3.
    // It needs at least one logged QSO, or the modulo would divide by zero.
    const auto anyQso = [&] { return 1 + int(random() % (log.lastRow() - 1)); };

    fillLog(log, {{"80", "F6QQQ", "1234"}, {"80", "F6QQQ/P", "1234"}, {"40", "W1AW", "NM"}});
    // Sets the starting point that the updateScore calls below build on.
    calculator.RecomputeAllQsos();
    for (int step = 0; step < 150; ++step) {
        QString what;
        // When deletions have left just the entry row, the step is forced to log a QSO, since the
        // other actions need a row to work on.
        const unsigned action = log.lastRow() > 1 ? random() % 10 : 0;
        if (action < 4) {
            what = QStringLiteral("logged");
            fill(log.lastRow());
            // Adding a row below turns the filled entry row into a logged QSO.
            log.appendRow();
        } else if (action < 7) {
            const int row = anyQso();
            what = QStringLiteral("corrected %1").arg(row);
            // One cell or several: a new call, another band, a number put right.
            if (random() % 2)
                log.setCell(ColCall, row, pick(calls));
            if (random() % 2)
                log.setCell(ColBand, row, pick(bands));
            if (random() % 2)
                log.setCell(ColMember, row, pick(members));
        } else if (action < 8) {
            const int row = anyQso();
            what = QStringLiteral("inserted %1").arg(row);
            log.insertRow(row);
            // Half of the inserted rows stay blank, so empty calls also occur in the middle of the
            // log.
            if (random() % 2)
                fill(row);
        } else {
            const int row = anyQso();
            what = QStringLiteral("deleted %1").arg(row);
            log.removeRow(row);
        }
        calculator.updateScore();
        // The message names seed, step and action, which is enough to replay a failure.
        expectMatchesFullRecount(log, countries, station, {calculator.TotalPoints(), calculator.TotalMultipliers()},
                                 QStringLiteral("seed %1, step %2: %3").arg(GetParam()).arg(step).arg(what));
        // A fatal failure inside a helper ends only the helper, so the loop has to stop itself;
        // otherwise later steps would bury the first mismatch.
        if (HasFatalFailure())
            return;
    }
}

// Each seed runs as a test of its own with its own sequence of changes, and can be run alone.
INSTANTIATE_TEST_SUITE_P(Seeds, RunningScoreSeeds, testing::Values(1u, 2u, 3u, 7u, 42u, 1234u, 20261215u, 987654321u));

}
