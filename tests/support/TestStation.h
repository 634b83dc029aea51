#pragma once

#include "entry/LogEngine.h"
#include "support/ManualClock.h"
#include "support/RecordingCwSender.h"
#include "support/RecordingDialogs.h"
#include "support/TypingSimulator.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// One computer of a station sharing its log, as the log window's logic runs
// it: the fixture's members, countries and station (see LogEngineFixture)
// in a program folder of its own, a clock set by hand, a keyboard.
class TestStation {
public:
    // `folder`: a program folder to use (and reuse); empty: a temporary one.
    explicit TestStation(const QString &name, const QString &folder = {});

    // Opens the working file a run before left in the folder.
    bool reopen();
    bool join(const QString &uri);

    // Types `call` on the entry row, on `band`, and Return.
    void log(const QString &call, const QString &band = QStringLiteral("40"));
    // The cell on the QSO of `call` (its first row).
    int rowOf(const QString &call) const;
    // The QSOs as the log shows them: every cell but the number, one line
    // each, in log order.
    QStringList qsos() const;
    int qsoCount() const { return engine.log.lastRow() - 1; }

    QString name;
    QTemporaryDir dir;
    QString folder;
    RecordingDialogs dialogs;
    ManualClock clock;
    LogEngine engine;
    RecordingCwSender cw{engine.keyer};
    TypingSimulator keys{engine};
};

// Runs the event loop until `done` holds or a minute has passed: what the
// tests wait for comes from threads and a server, never at a set moment.
bool waitFor(const std::function<bool()> &done, int maxMs = 60000);
