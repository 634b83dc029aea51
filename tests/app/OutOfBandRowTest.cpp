// A QSO outside the contest's bands shows in the log window's grid.

#include "ProgramRun.h"

#include "entry/LogEngine.h"
#include "windows/LogGrid.h"
#include "windows/TForm_main.h"

#include <QBrush>

namespace {

class OutOfBandRowTest : public ProgramRun {};

TEST_F(OutOfBandRowTest, ARowOutsideTheBandsIsDrawnApartUntilItsBandIsRight)
{
    auto program = start();
    LogModel &log = program->engine().log;
    const int entry = log.lastRow();
    const QAbstractItemModel &grid = *program->logWindow()->Grille()->model();
    // Log rows count from 1 and model rows from 0, hence entry - 1. The colour is read anew at
    // each call, so it follows the band changes below.
    const auto background = [&] { return grid.index(entry - 1, ColCall).data(Qt::BackgroundRole).value<QBrush>().color(); };
    // The reference is the entry row as a fresh start leaves it, before a wrong band is set.
    const QColor inBand = background();
    for (const char *band : {"X", "0", "160"}) {
        log.setCell(ColBand, entry, QString::fromLatin1(band));
        EXPECT_NE(background(), inBand) << band;
    }
    log.setCell(ColBand, entry, QStringLiteral("20"));
    EXPECT_EQ(background(), inBand);
}

} // namespace
