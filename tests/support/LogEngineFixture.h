#pragma once

#include "entry/LogEngine.h"
#include "support/LogBuilder.h"
#include "support/ManualClock.h"
#include "support/RecordingCwSender.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"
#include "support/TypingSimulator.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <initializer_list>

// The log window's logic as the program wires it, in a temporary program
// folder: a small member list and country file, the station F4ZZZ in Europe,
// a fresh log on 80 m saved to Fichiers_concours/ZVK2026.ZVK, a hand-set UTC
// clock, recording dialogs and keyer, and a keyboard.
//
// Members: F8ZVK 1 Club, F6QQQ 1234 Jean, F5ABC 456 Paul, JA1XYZ 789 Taro.
// Countries: France (EU), Japan (AS), United States (NA).
class LogEngineFixture : public testing::Test {
public:
    static inline const QString kStation = QStringLiteral("F4ZZZ");

protected:
    LogEngineFixture();

    // Replaces the log by these QSOs and an empty entry row on 80 m, with the
    // cursor on the entry row's call.
    void startWith(std::initializer_list<QsoLine> qsos);

    QString workFilePath() const { return engine.info.WorkFileName; }

    QTemporaryDir dir;
    RecordingDialogs dialogs;
    ManualClock clock;
    LogEngine engine;
    RecordingCwSender cw{engine.keyer};
    TypingSimulator keys{engine};
    LogModel &log = engine.log;
    LogSession &session = engine.session;
};

// What the fixture does to its engine, for tests that run several: the
// member list and country file above, the station, a fresh log.
void prepareTestEngine(LogEngine &engine, CwSender &cw);

using Beeps = decltype(RecordingDialogs::beeps);

// gtest prints the cursor as (row, col).
struct Cell {
    int row;
    int col;
    bool operator==(const Cell &) const = default;
};
void PrintTo(const Cell &cell, std::ostream *os);
inline Cell cursorOf(const LogSession &session) { return {session.row(), session.col()}; }
