/*
 * Sets up an engine on small reference files written into its own folders, so lookups run against
 * known members and countries. Setup goes from files to country table, then station, work file and
 * keyer, and ends with a reset grid and the cursor on the entry row.
 */
#include "LogEngineFixture.h"

#include "files/ReferenceFileNames.h"
#include "support/TestFiles.h"

#include <QDir>

#include <ostream>

namespace {

const QString kMemberList = QStringLiteral("F8ZVK;1;Club;\n"
                                           "F6QQQ;1234;Jean;\n"
                                           "F5ABC;456;Paul;\n"
                                           "JA1XYZ;789;Taro;\n");

// Longitudes count west as positive: Japan stands at -138.38, the United States at 91.67.
const QString kCountryFile = QStringLiteral(
    "# Fichier des pays\n# ligne 2\n# ligne 3\n# ligne 4\n"
    "# ADIF 227\n"
    "France:                   14:  27:  EU:   46.00:    -2.00:    -1.0:  F:\n"
    "    F,TM;\n"
    "# ADIF 339\n"
    "Japan:                    25:  45:  AS:   36.40:  -138.38:    -9.0:  JA:\n"
    "    JA,JE;\n"
    "# ADIF 291\n"
    "United States:            05:  08:  NA:   37.53:    91.67:     5.0:  K:\n"
    "    AA,K,N,W;\n");

}

void prepareTestEngine(LogEngine &engine, CwSender &cw)
{
    const ProgramFolders &folders = engine.folders;
    TestFiles::writeCp1252(QDir(folders.DatabaseDir).filePath(kMemberListFileName), kMemberList);
    TestFiles::writeCp1252(QDir(folders.ConfigDir).filePath(kCountryFileName), kCountryFile);
    // The country file has to be on disk by now. A failed load fails the test but lets the setup
    // run on.
    EXPECT_TRUE(engine.countries.BuildCountryTable());

    engine.station.StationCall = LogEngineFixture::kStation;
    engine.station.StationContinent = QStringLiteral("EU");
    engine.info.WorkFileTitle = QStringLiteral("ZVK2026.ZVK");
    engine.info.WorkFileName = QDir(folders.ContestFilesDir).filePath(engine.info.WorkFileTitle);
    engine.setCwSender(cw);
    engine.book.ResetLogGrid();
    engine.session.setCursor(engine.log.lastRow(), ColCall);
}

// The engine takes the folder, dialogs and clock, so the class must declare those before it.
LogEngineFixture::LogEngineFixture()
    : engine(ProgramFolders::under(dir.path()), dialogs, clock, QStringLiteral("V1.0"))
{
    prepareTestEngine(engine, cw);
}

void LogEngineFixture::startWith(std::initializer_list<QsoLine> qsos)
{
    log.clearRows(); // fillLog keeps what it does not overwrite
    fillLog(log, qsos);
    // Placed after the fill, because the last row depends on the number of QSOs.
    session.setCursor(log.lastRow(), ColCall);
}

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of Cell.
void PrintTo(const Cell &cell, std::ostream *os)
{
    *os << '(' << cell.row << ", " << cell.col << ')';
}
