// The score the log window shows as the operator logs, corrects, inserts and
// deletes QSOs with the keys and commands: kept running, it must read as the
// full recalculation ("Calcul") would leave it, after every step.

#include "support/FullRecount.h"
#include "support/LogEngineFixture.h"

#include "rules/QsoScorer.h"

#include <random>

namespace {

class LoggingScoreSeeds : public LogEngineFixture, public testing::WithParamInterface<unsigned> {
protected:
    void typeOver(int row, int col, const QString &text)
    {
        keys.moveTo(row, col);
        keys.type(QString(log.cells(col, row).size(), u'\b') + text + u'\r');
    }

    void expectAsCalcul(const QString &step)
    {
        // The keys leave the cursor where they may; the row under it is
        // settled as leaving it would.
        keys.moveTo(log.lastRow(), ColCall);
        expectMatchesFullRecount(log, engine.countries, engine.station,
                                 {engine.calculator.TotalPoints(), engine.calculator.TotalMultipliers()}, step);
        EXPECT_EQ(session.scoreText(), ScoreCalculator::scoreText(engine.calculator.TotalPoints(),
                                                                  engine.calculator.TotalMultipliers()))
            << step.toStdString();
    }
};

TEST_P(LoggingScoreSeeds, TheRunningScoreIsTheFullRecalculationAfterEveryStep)
{
    // Members, non-members, the club station and calls that repeat one
    // another through a "/".
    const QStringList calls = {"F6QQQ", "F6QQQ/P", "EA8/F6QQQ", "F6QQ", "F5ABC", "F5ABC/QRP", "F8ZVK",
                               "JA1XYZ", "W1AW", "W1AW/M", "DL1AA"};
    const QStringList bands = {"80", "80", "40", "20"};
    std::mt19937 random(GetParam());
    const auto pick = [&random](const QStringList &list) { return list[int(random() % list.size())]; };
    const auto anyQso = [&] { return 1 + int(random() % (log.lastRow() - 1)); };

    for (int step = 0; step < 40; ++step) {
        QString what;
        const unsigned action = log.lastRow() > 2 ? random() % 8 : 0;
        if (action < 3) {
            what = QStringLiteral("logged");
            log.setCell(ColBand, log.lastRow(), pick(bands));
            keys.type(pick(calls) + QStringLiteral(" \r"));
            // A duplicate stays on the entry row: the operator wipes it.
            if (!log.cells(ColCall, log.lastRow()).isEmpty())
                keys.pressF(11);
        } else if (action < 5) {
            const int row = anyQso();
            what = QStringLiteral("call of %1 corrected").arg(row);
            typeOver(row, ColCall, pick(calls));
        } else if (action < 6) {
            const int row = anyQso();
            what = QStringLiteral("band of %1 corrected").arg(row);
            typeOver(row, ColBand, pick(bands));
        } else if (action < 7) {
            const int row = anyQso();
            what = QStringLiteral("QSO inserted at %1").arg(row);
            keys.moveTo(row, ColCall);
            engine.commands.InsererClick();
            log.setCell(ColDate, row, log.cells(ColDate, row + 1));
            log.setCell(ColTime, row, log.cells(ColTime, row + 1));
            if (random() % 4)
                keys.type(pick(calls) + QStringLiteral(" \r"));
        } else {
            const int row = anyQso();
            what = QStringLiteral("QSO %1 deleted").arg(row);
            keys.moveTo(row, ColCall);
            engine.commands.SupprimerClick(row);
        }
        expectAsCalcul(QStringLiteral("seed %1, step %2: %3").arg(GetParam()).arg(step).arg(what));
        if (HasFatalFailure())
            return;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, LoggingScoreSeeds, testing::Values(1u, 5u, 17u, 99u, 2026u, 31337u));

}
