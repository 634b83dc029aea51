/*
 * Gives scoring tests a station, a log and the rule objects, sharing one temporary folder and one
 * dialogs object. Each rule object is built from members declared above it, and the tests then
 * work on the shared log and station.
 */
#pragma once

#include "files/ReferenceFileNames.h"
#include "model/LogModel.h"
#include "model/StationData.h"
#include "rules/CountryResolver.h"
#include "rules/QsoScorer.h"
#include "rules/ScoreCalculator.h"
#include "support/LogBuilder.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

// A log, a small country table and the rules on top, for a station in Europe.
class ScoringFixture : public testing::Test {
protected:
    void SetUp() override
    {
        // GoogleTest runs this after the members are constructed, so countries received its two
        // paths before this table existed.
        TestFiles::writeCp1252(dir.filePath(kCountryTableFileName),
                               QStringLiteral("F,France,F,EU,227\n"
                                              "EA8,Canary Islands,EA8,AF,29\n"
                                              "K,United States,K,NA,291\n"
                                              "W,United States,K,NA,291\n"
                                              "JA,Japan,JA,AS,339\n"));
        station.StationContinent = QStringLiteral("EU");
    }

    // Keep this order: members are initialised as declared, and countries needs dir while
    // calculator needs scorer.
    QTemporaryDir dir;
    RecordingDialogs dialogs;
    LogModel log;
    StationData station;
    CountryResolver countries{dir.filePath(kCountryFileName), dir.filePath(kCountryTableFileName), dialogs};
    QsoScorer scorer{log, countries, station, dialogs};
    ScoreCalculator calculator{log, scorer, countries, dialogs};
};
