// A whole contest log, scored from scratch, compared row by row with points
// and marks worked out once and checked by hand against the club's rules.
// The other rule tests look at one row at a time; this one catches what only
// shows across a real log: a repeat found on the wrong band or missed behind
// a "/", a continent left over from the row before, a stale mark, a total
// that drifts. The log is made by tools/make_golden_log.py.

#include "model/LogModel.h"
#include "model/StationData.h"
#include "rules/CountryResolver.h"
#include "rules/QsoScorer.h"
#include "rules/ScoreCalculator.h"
#include "stats/ContestStatistics.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <numeric>
#include <tuple>

namespace {

QStringList fixtureLines(const QString &name)
{
    QStringList lines;
    const QString text = QString::fromUtf8(TestFiles::read(TestFiles::fixture(name)));
    for (QString line : text.split(u'\n')) {
        line.remove(u'\r');
        if (!line.isEmpty() && !line.startsWith(u'#'))
            lines << line;
    }
    return lines;
}

// Marks are made of spaces; the files keep them between quotes so that no
// editor trims them away.
QString unquoted(const QString &field)
{
    if (field.size() < 2 || !field.startsWith(u'"') || !field.endsWith(u'"')) {
        ADD_FAILURE() << "unquoted field: " << field.toStdString();
        return field;
    }
    return field.mid(1, field.size() - 2);
}

QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

// One fixture line per row below the header: date, time, band, call, member,
// mark before the recalculation. The last line is the empty entry row.
void loadLog(LogModel &log, const QStringList &lines)
{
    log.setRowCount(int(lines.size()) + 1);
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList f = lines[i].split(u'\t');
        ASSERT_EQ(f.size(), 6) << "log line " << i + 1 << ": " << lines[i].toStdString();
        const int row = i + 1;
        log.setCell(ColDate, row, f[0]);
        log.setCell(ColTime, row, f[1]);
        log.setCell(ColBand, row, f[2]);
        log.setCell(ColNr, row, QString::number(row));
        log.setCell(ColCall, row, f[3]);
        log.setCell(ColMember, row, f[4]);
        log.setCell(ColRstReceived, row, kDefaultRst);
        log.setCell(ColRstSent, row, kDefaultRst);
        log.setCell(ColMultiplier, row, unquoted(f[5]));
    }
}

// The result in the layout of expected.tsv: "row call points "mark"" per
// row, then the totals and the score line.
QStringList resultLines(const LogModel &log, const ScoreCalculator &calculator,
                        const QString &scoreLine)
{
    QStringList lines;
    for (int row = 1; row < log.rowCount(); ++row) {
        lines << QStringList{QString::number(row), log.cells(ColCall, row),
                             log.cells(ColPoints, row), quoted(log.cells(ColMultiplier, row))}
                     .join(u'\t');
    }
    lines << QStringLiteral("total\t%1\t%2")
                 .arg(calculator.TotalPoints())
                 .arg(calculator.TotalMultipliers());
    lines << QStringLiteral("score\t") + quoted(scoreLine);
    return lines;
}

class GoldenLog : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(scratch.isValid());
        ASSERT_TRUE(countries.BuildCountryTable());
        station.StationCall = QStringLiteral("F5XYZ");
        countries.CountryOfCall(station.StationCall);
        station.StationContinent = countries.LastContinent();
        // Every "same continent" verdict below was checked for a European station.
        ASSERT_EQ(station.StationContinent, QStringLiteral("EU"));
        ASSERT_NO_FATAL_FAILURE(loadLog(log, fixtureLines(QStringLiteral("golden/log.tsv"))));
        scoreLine = calculator.RecalculateScore();
    }

    RecordingDialogs dialogs;
    QTemporaryDir scratch;
    CountryResolver countries{TestFiles::shipped(QStringLiteral("cty_wt.dat")),
                              scratch.filePath(QStringLiteral("DXCC.CSV")), dialogs};
    StationData station;
    LogModel log;
    QsoScorer scorer{log, countries, station, dialogs};
    ScoreCalculator calculator{log, scorer, countries, dialogs};
    QString scoreLine;
};

TEST_F(GoldenLog, EveryRowScoresAsCheckedByHand)
{
    const QStringList got = resultLines(log, calculator, scoreLine);

    // After a deliberate change: write the new result, check it, copy it over.
    if (const QByteArray out = qgetenv("ZVK_GOLDEN_WRITE"); !out.isEmpty()) {
        const QString header = QStringLiteral(
            "# Points and mark of every row of log.tsv, then totals and score line.\n"
            "# row\tcall\tpoints\tmark (quoted)\n");
        TestFiles::write(QString::fromLocal8Bit(out), (header + got.join(u'\n') + u'\n').toUtf8());
    }

    const QStringList expected = fixtureLines(QStringLiteral("golden/expected.tsv"));
    std::string differences;
    for (qsizetype i = 0; i < qMax(expected.size(), got.size()); ++i) {
        const QStringList want = i < expected.size() ? expected[i].split(u'\t') : QStringList{};
        const QStringList have = i < got.size() ? got[i].split(u'\t') : QStringList{};
        if (want == have)
            continue;
        // "row 12 F4GGJ/QRP: expected 0 "*** DUPE ***", got ..."; the total
        // and score lines are named by their first field.
        const QStringList &named = want.isEmpty() ? have : want;
        const int nameFields = named.value(0).toInt() > 0 ? 2 : 1;
        differences += "  " + std::string(nameFields == 2 ? "row " : "")
                       + named.mid(0, nameFields).join(u' ').toStdString() + ": expected "
                       + want.mid(nameFields).join(u' ').toStdString() + ", got "
                       + have.mid(nameFields).join(u' ').toStdString() + "\n";
    }
    EXPECT_TRUE(differences.empty()) << "rows that changed:\n" << differences;
    EXPECT_TRUE(dialogs.errors.isEmpty()) << dialogs.errors.join(u'\n').toStdString();
}

// The statistics window's table, summed from the hand-checked rows: per band,
// and in total the very figures of the score line.
TEST_F(GoldenLog, StatisticsAddUpToTheScoreLine)
{
    const QStringList logLines = fixtureLines(QStringLiteral("golden/log.tsv"));
    const QStringList expected = fixtureLines(QStringLiteral("golden/expected.tsv"));
    std::map<QString, ContestStatistics::Band> byBand;
    for (qsizetype i = 0; i < logLines.size(); ++i) {
        const QStringList qso = logLines[i].split(u'\t');
        const QStringList result = expected[i].split(u'\t');
        if (qso[3].isEmpty())
            continue;
        ContestStatistics::Band &band = byBand[qso[2]];
        ++band.qsos;
        band.points += result[2].toInt();
        band.multipliers += unquoted(result[3]).contains(u'M') ? 1 : 0;
        band.duplicates += unquoted(result[3]) == kDupeMark ? 1 : 0;
    }

    log.setCell(ColBand, log.lastRow(), QStringLiteral("20"));
    log.setCell(ColCall, log.lastRow(), QStringLiteral("F6ABC")); // typed, not logged yet
    const ContestStatistics stats = ContestStatistics::of(log);
    ContestStatistics::Band sum;
    for (const ContestStatistics::Band &band : stats.bands) {
        const ContestStatistics::Band want = byBand[band.name];
        EXPECT_EQ(std::tuple(band.qsos, band.duplicates, band.points, band.multipliers),
                  std::tuple(want.qsos, want.duplicates, want.points, want.multipliers))
            << band.name.toStdString() << " m";
        sum.qsos += band.qsos;
        sum.duplicates += band.duplicates;
    }
    EXPECT_EQ(stats.total.qsos, sum.qsos);
    EXPECT_EQ(stats.total.duplicates, sum.duplicates);
    EXPECT_EQ(stats.total.points, calculator.TotalPoints());
    EXPECT_EQ(stats.total.multipliers, calculator.TotalMultipliers());
    EXPECT_EQ(ScoreCalculator::scoreText(stats.total.points, stats.total.multipliers), scoreLine);

    // Every stamped QSO is in one hour's bar, and the curve ends on the score.
    int charted = 0;
    for (const std::vector<int> &band : stats.qsosPerHour)
        charted += std::accumulate(band.begin(), band.end(), 0);
    EXPECT_EQ(charted, stats.total.qsos);
    ASSERT_FALSE(stats.scoreOverTime.empty());
    EXPECT_EQ(stats.scoreOverTime.back().score, stats.score());
}

}
