// The keys the operator works the contest with: the message memories, the
// exchange, the keypad plus, Escape, the wipe keys and the band keys.

#include "support/LogEngineFixture.h"

#include "entry/FunctionKeys.h"
#include "rules/QsoScorer.h"

#include <QFileInfo>

namespace {

class FunctionKeysTest : public LogEngineFixture {
protected:
    void SetUp() override
    {
        // The memories are stored in small letters while memory() returns capitals, so the
        // comparisons also show that the text is sent in capitals.
        for (int n = 1; n <= MessageMemories::kCount; ++n)
            engine.memories.setText(n, QStringLiteral("mem%1 de f4zzz").arg(n));
    }

    static QString memory(int n) { return QStringLiteral("MEM%1 DE F4ZZZ").arg(n); }
};

TEST_F(FunctionKeysTest, F1ToF7AddTheirMemoryToWhatIsSent)
{
    for (int n = 1; n <= 7; ++n) {
        SCOPED_TRACE(n);
        // Set as Escape leaves it. Each message key has to clear it again, or the keyer would stay
        // stopped.
        engine.keyer.KeyerAbort = true;
        keys.pressF(n);
        ASSERT_FALSE(cw.sent.isEmpty());
        // A memory goes out with a space in front, which keeps it apart from any text already
        // waiting.
        EXPECT_EQ(cw.sent.last(), u' ' + memory(n));
        EXPECT_FALSE(engine.keyer.KeyerAbort);
    }
    EXPECT_EQ(cw.sent.size(), 7);
    EXPECT_EQ(log.cells(ColCall, 1), QString()); // nothing typed
}

TEST_F(FunctionKeysTest, MemoriesGoAfterTheTextStillGoingOutButTheExchangeReplacesIt)
{
    // While the keyer is busy, new text waits in CwMessageBuffer, where the test can read it.
    cw.busy = true;
    keys.pressF(2);
    keys.pressF(3);
    EXPECT_EQ(engine.keyer.CwMessageBuffer, u' ' + memory(2) + u' ' + memory(3));
    keys.press(Qt::Key_Insert);
    // The exchange is memory 8. It takes the place of both waiting memories and has no space in
    // front.
    EXPECT_EQ(engine.keyer.CwMessageBuffer, memory(8));
}

TEST_F(FunctionKeysTest, EveryKeyButF1StopsTheRepetitionAndF1StartsItAgain)
{
    struct Case {
        int key;
        QStringList repetition;
    };
    // The order in the list counts: F1 first stops the repetition like the other keys here, then
    // starts it afresh.
    const Case cases[] = {
        {Qt::Key_F1, {"stop", "start"}},
        {Qt::Key_F2, {"stop"}},
        {Qt::Key_A, {"stop"}},
        {Qt::Key_Space, {"stop"}},
        {Qt::Key_Escape, {"stop"}},
        {Qt::Key_Insert, {"stop"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        cw.repetition.clear();
        keys.press(c.key);
        EXPECT_EQ(cw.repetition, c.repetition);
    }
}

TEST_F(FunctionKeysTest, InsertSendsTheExchangeOnceTheRowIsChecked)
{
    startWith({{"80", "F5ABC", "456"}});
    // Row 1 is the logged F5ABC, so the cases are typed on row 2.
    const int entry = log.lastRow();
    struct Case {
        const char *typed;
        const char *member;
        bool numberBeep;
        QString sent;
    };
    // The first call is typed without a space, so Insert itself has to look up 1234. In the
    // second, the space fills in 1234, four backspaces remove it and 999 is typed: the star and
    // the beep mark a number that differs from the list, but the exchange still goes out. The
    // third call is already in the log on 80, so the answer is the QSO B4 text instead of the
    // exchange.
    const Case cases[] = {
        {"F6QQQ", "1234", false, memory(8)},
        {"F6QQQ \b\b\b\b999", "999*", true, memory(8)}, // not the list's number
        {"F5ABC", "456", false, QStringLiteral("F5ABC QSO B4")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Wipes what the case before left on the entry row, which Insert does not log.
        keys.press(Qt::Key_W, Qt::AltModifier);
        dialogs.beeps.clear();
        keys.type(QString::fromUtf8(c.typed));
        keys.press(Qt::Key_Insert);
        EXPECT_EQ(log.cells(ColMember, entry), QString::fromUtf8(c.member));
        EXPECT_FALSE(log.cells(ColPoints, entry).isEmpty());
        // Looks for the one beep instead of comparing the whole list, so other beeps do not
        // disturb the case.
        const bool beeped = std::find(dialogs.beeps.begin(), dialogs.beeps.end(), std::pair(800, 1))
                            != dialogs.beeps.end();
        EXPECT_EQ(beeped, c.numberBeep);
        ASSERT_FALSE(cw.sent.isEmpty());
        EXPECT_EQ(cw.sent.last(), c.sent);
    }
    EXPECT_EQ(dialogs.statusLine, QStringLiteral("F5ABC = DUPE  sur 80  à  10:00"));
    // Header, F5ABC and the entry row: Insert checks and scores the row but never adds one.
    EXPECT_EQ(log.rowCount(), 3);
}

TEST_F(FunctionKeysTest, TheKeypadPlusLogsAndSaysGoodbyeInRealTimeOnly)
{
    keys.type(QStringLiteral("F6QQQ "));
    // The keypad modifier is what sets this key apart from an ordinary plus.
    keys.press(Qt::Key_Plus, Qt::KeypadModifier);
    ASSERT_EQ(log.rowCount(), 3);
    EXPECT_EQ(log.cells(ColDate, 1), QStringLiteral("14/03/2026"));
    EXPECT_EQ(log.cells(ColTime, 1), QStringLiteral("10:05"));
    // The working file holds 328 bytes for each row of the grid, header and entry row included:
    // three rows give 984 bytes.
    EXPECT_EQ(QFileInfo(workFilePath()).size(), 3 * 328);
    EXPECT_EQ(session.scoreText(), QStringLiteral("  5 pts  x  1 multis  = 5"));
    EXPECT_EQ(cw.sent, QStringList{memory(9)});
    EXPECT_EQ(cursorOf(session), (Cell{2, ColCall}));

    engine.entryModes.Mode_differeClick();
    keys.type(QStringLiteral("F5ABC "));
    // In deferred mode the same key neither logs nor sends, even with a call and number filled in,
    // and the call stays where it was typed.
    keys.press(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(log.rowCount(), 3);
    EXPECT_EQ(cw.sent.size(), 1);
    EXPECT_EQ(log.cells(ColCall, 2), QStringLiteral("F5ABC"));
}

TEST_F(FunctionKeysTest, TheKeypadPlusOnAnEarlierQsoLogsTheEntryRowButKeepsTheEarlierTime)
{
    startWith({{"80", "F5ABC", "456", "09:00"}});
    keys.type(QStringLiteral("F6QQQ "));
    // The entry row is complete, but the cursor is on the QSO above it. The key has to work on the
    // entry row, whatever row the cursor is on.
    keys.moveTo(1, ColMember);
    keys.press(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(log.cells(ColTime, 1), QStringLiteral("09:00"));
    EXPECT_EQ(log.cells(ColTime, 2), QStringLiteral("10:05"));
    ASSERT_EQ(log.rowCount(), 4);
    EXPECT_EQ(QFileInfo(workFilePath()).size(), 4 * 328);
    // Two QSOs of 5 points with two different members: 10 x 2 = 20.
    EXPECT_EQ(session.scoreText(), QStringLiteral("  10 pts  x  2 multis  = 20"));
    EXPECT_EQ(cw.sent, QStringList{memory(9)});
    EXPECT_EQ(cursorOf(session), (Cell{3, ColCall}));

    // An incomplete entry row is not logged; the rest still happens.
    keys.moveTo(2, ColMember);
    // Row 2 is logged by now and the entry row is the empty row 3. No row is added and no time is
    // stamped, yet the goodbye is sent a second time.
    keys.press(Qt::Key_Plus, Qt::KeypadModifier);
    EXPECT_EQ(log.rowCount(), 4);
    EXPECT_EQ(log.cells(ColTime, 3), QString());
    EXPECT_EQ(cw.sent.size(), 2);
}

TEST_F(FunctionKeysTest, EscapeStopsTheKeyerAndLeavesTheQsoAlone)
{
    startWith({{"80", "F6QQQ", "1234"}});
    keys.type(QStringLiteral("F6QQQ")); // filled in from the first QSO
    // Keeps the memory in the buffer, so that Escape has something to clear.
    cw.busy = true;
    keys.pressF(3);
    ASSERT_FALSE(engine.keyer.CwMessageBuffer.isEmpty());
    engine.keyer.KeyerDisplayText = QStringLiteral("MEM3");

    keys.press(Qt::Key_Escape);
    EXPECT_TRUE(engine.keyer.KeyerAbort);
    EXPECT_EQ(engine.keyer.CwMessageBuffer, QString());
    EXPECT_EQ(engine.keyer.KeyerDisplayText, QString());
    EXPECT_EQ(dialogs.keyerDisplay, QStringLiteral("STOP"));

    // Escape stops the sending only. The call, the number and the dupe mark must all survive it.
    EXPECT_EQ(log.cells(ColCall, 2), QStringLiteral("F6QQQ"));
    EXPECT_EQ(log.cells(ColMember, 2), QStringLiteral("1234"));
    EXPECT_EQ(log.cells(ColMultiplier, 2), kDupeMark);

    keys.pressF(3); // the next message goes out again
    EXPECT_FALSE(engine.keyer.KeyerAbort);
}

TEST_F(FunctionKeysTest, AltWAndF11WipeTheQsoButNotItsFrame)
{
    struct Case {
        const char *name;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Alt+W", Qt::Key_W, Qt::AltModifier},
        {"F11", Qt::Key_F11, Qt::NoModifier},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Stamps the date and time, so the wipe has a frame to spare.
        engine.entryModes.Timer1Timer();
        keys.moveTo(1, ColCall);
        keys.type(QStringLiteral("F6QQQ "));
        // Taken once the space has filled in the row; the frame cells are compared with this copy
        // after the wipe.
        const LogModel::Row before = log.row(1);
        ASSERT_EQ(before[ColMember], QStringLiteral("1234"));

        keys.press(c.key, c.modifiers);
        for (const int col : {ColCall, ColMember, ColPoints, ColMultiplier, ColFirstName})
            EXPECT_EQ(log.cells(col, 1), QString()) << "column " << col;
        for (const int col : {ColDate, ColTime, ColBand, ColNr, ColRstReceived, ColRstSent})
            EXPECT_EQ(log.cells(col, 1), before[size_t(col)]) << "column " << col;
        // Comparing with the copy would also pass if both dates were empty, so the date is checked
        // by its text too.
        EXPECT_EQ(log.cells(ColDate, 1), QStringLiteral("14/03/2026"));
        EXPECT_EQ(cursorOf(session), (Cell{1, ColCall}));
        EXPECT_EQ(dialogs.statusLine, QString());
    }
}

TEST_F(FunctionKeysTest, AltF1AndAltF2ChangeTheBandOfTheRowUnderTheCursor)
{
    startWith({{"80", "F6QQQ", "1234"}});
    const auto alt = [this](int f) { keys.pressF(f, Qt::AltModifier); };

    alt(1); // no band below 80
    EXPECT_EQ(engine.bands.CurrentBand, 1);
    EXPECT_EQ(log.cells(ColBand, 2), QStringLiteral("80"));
    // One step more than there are bands above 80: 40, 20, 15, 10, and the fifth press stays on
    // 10.
    for (int i = 0; i < 5; ++i)
        alt(2);
    EXPECT_EQ(engine.bands.CurrentBand, 5);
    EXPECT_EQ(log.cells(ColBand, 2), QStringLiteral("10"));
    alt(1);
    EXPECT_EQ(engine.bands.CurrentBand, 4);
    EXPECT_EQ(log.cells(ColBand, 2), QStringLiteral("15"));

    // An earlier QSO: its band cell only.
    keys.moveTo(1, ColCall);
    // On a logged QSO the step starts from that row's own band, 80 to 40. The current band stays
    // at 4, and the entry row at 15.
    alt(2);
    EXPECT_EQ(log.cells(ColBand, 1), QStringLiteral("40"));
    EXPECT_EQ(engine.bands.CurrentBand, 4);
    EXPECT_EQ(log.cells(ColBand, 2), QStringLiteral("15"));
    EXPECT_EQ(cw.sent, QStringList()); // nothing typed, nothing sent
    EXPECT_EQ(log.cells(ColCall, 1), QStringLiteral("F6QQQ"));
}

TEST_F(FunctionKeysTest, DownStaysOnTheEntryRow)
{
    startWith({{"80", "F6QQQ", "1234"}});
    // True on the entry row means the key has been dealt with; on an earlier QSO false leaves it
    // to the grid.
    EXPECT_TRUE(engine.functionKeys.GrilleKeyDown(Qt::Key_Down, Qt::NoModifier));
    keys.moveTo(1, ColCall);
    EXPECT_FALSE(engine.functionKeys.GrilleKeyDown(Qt::Key_Down, Qt::NoModifier));
}

}
