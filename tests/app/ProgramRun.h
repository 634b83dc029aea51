#pragma once

#include "app/Program.h"

#include "support/ManualClock.h"
#include "support/RecordingDialogs.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class QLineEdit;
class TForm_main;

// The whole program on one program folder, started as often as a test
// needs: each start reads what the run before left there.
class ProgramRun : public testing::Test {
protected:
    std::unique_ptr<Program> start();
    // The station window shown, as at the start of a run.
    TForm_infos &showStation(Program &program);
    // A field of the station window, by its name.
    QLineEdit *field(Program &program, const QString &name);
    // Creates the working file `fileName` in the contest folder and presses
    // OK: the log window is shown.
    TForm_main &createFileAndOpenLog(Program &program, const QString &fileName);
    QString configDir() const;
    QString contestFile(const QString &fileName) const;

    QTemporaryDir dir;
    RecordingDialogs dialogs; // answers No to the member-list question
    ManualClock clock;
};
