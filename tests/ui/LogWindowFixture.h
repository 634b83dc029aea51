#pragma once

#include "entry/LogEngine.h"
#include "platform/QtUserDialogs.h"
#include "platform/ToneGenerator.h"
#include "windows/TForm_main.h"

#include "support/LogBuilder.h"
#include "support/ManualClock.h"

#include <QModelIndex>
#include <QObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

// Answers every message box that comes up, as the operator does, with one
// key (Return unless told otherwise), and remembers what each box said.
class BoxAnswerer : public QObject {
public:
    BoxAnswerer();

    Qt::Key key = Qt::Key_Return;
    QStringList texts;

private:
    void answer();

    QTimer m_poll;
};

// The real log window, offscreen, with the real boxes of the program's own
// dialogs adapter, answered by a BoxAnswerer. Keys are typed as the
// operator types them: each goes to whatever has the focus. The station is
// F5XYZ in Europe; the member list knows F6QQQ (1234, Jean) and F5ABC (77).
class LogWindowFixture : public testing::Test {
protected:
    void SetUp() override;

    // The widget that has the keys, once the window has them back.
    static QWidget *keysTarget();
    // Each character as its key; '\r' is Return, '\b' Backspace.
    void type(const QString &text);
    void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    void clickCell(int row, int col);
    void doubleClickCell(int row, int col);
    // The log holds these QSOs of 14/03/2026, as loaded from a file; the
    // cursor is on the entry row's call.
    void startWith(std::initializer_list<QsoLine> qsos);
    void setDeferred();

    QString cell(int col, int row) const { return engine.log.cells(col, row); }
    QModelIndex viewIndex(int row, int col) const;
    qint64 workFileSize() const;

    QTemporaryDir dir;
    ProgramFolders folders = ProgramFolders::under(dir.path());
    ToneGenerator tones;
    QtUserDialogs dialogs{tones};
    ManualClock clock;
    LogEngine engine{folders, dialogs, clock, QStringLiteral("V0")};
    TForm_main window{engine, &dialogs};
    BoxAnswerer boxes;
};
