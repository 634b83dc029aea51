// Deferred entry: a paper log typed after the contest, dates and times
// through the masks of their cells, checked as soon as they are complete.

#include "support/LogEngineFixture.h"

#include "entry/EntryKeys.h"
#include "entry/EntryModes.h"

namespace {

const QString kToDeferred = QStringLiteral("Vous passez maintenant en saisie en temps différé");
const QString kToRealTime = QStringLiteral("Vous passez maintenant en saisie en temps réel");

class DeferredEntryTest : public LogEngineFixture {
protected:
    void SetUp() override
    {
        // Far from the QSOs typed, so a date or time taken from the clock shows.
        clock.utc = QDateTime(QDate(2026, 6, 1), QTime(12, 0), Qt::UTC);
    }
};

TEST_F(DeferredEntryTest, SwitchingModesSaysSoOnlyWhenTheModeChanges)
{
    // A tick in real time stamps the entry row first, so there is a time for the switch to clear.
    engine.entryModes.Timer1Timer();
    ASSERT_EQ(log.cells(ColTime, 1), QStringLiteral("12:00"));

    engine.entryModes.Mode_differeClick();
    EXPECT_FALSE(session.RealTimeMode());
    EXPECT_EQ(dialogs.informations, QStringList{kToDeferred});
    // The entry row keeps the date the clock gave it but not the time.
    EXPECT_EQ(log.cells(ColDate, 1), QStringLiteral("01/06/2026"));
    EXPECT_EQ(log.cells(ColTime, 1), QString());

    // A click on the mode already set adds no message: four clicks in all, two messages.
    engine.entryModes.Mode_differeClick();
    engine.entryModes.Mode_directClick();
    engine.entryModes.Mode_directClick();
    EXPECT_TRUE(session.RealTimeMode());
    EXPECT_EQ(dialogs.informations, (QStringList{kToDeferred, kToRealTime}));
}

TEST_F(DeferredEntryTest, SwitchingWhileCorrectingAnEarlierQsoKeepsItsTime)
{
    startWith({{"80", "F6QQQ", "1234", "10:10"}});
    // The cursor stands on the logged QSO, not on the entry row, so the switch must not clear the
    // time under it.
    keys.moveTo(1, ColCall);
    engine.entryModes.Mode_differeClick();
    EXPECT_EQ(log.cells(ColTime, 1), QStringLiteral("10:10"));
}

TEST_F(DeferredEntryTest, ADateGoesInOnceWholeAndValid)
{
    startWith({{"80", "F6QQQ", "1234", "10:10"}}); // on 14/03/2026
    engine.entryModes.Mode_differeClick();

    // The column is where the cursor ends up: ColTime means the date was taken and the cursor
    // moved on, ColDate that it is still waiting for a date.
    struct Case {
        const char *digits;
        const char *cell;
        QString error;
        int col;
    };
    // The previous QSO is on 14/03/2026. The same day and the next one pass in silence. 31
    // February does not exist, so the cell is left empty and the cursor stays. 13 March is a day
    // too early: the message comes up, but the date is kept and the cursor moves on.
    const Case cases[] = {
        {"140326", "14/03/26", QString(), ColTime},
        {"150326", "15/03/26", QString(), ColTime},
        {"14032", "", QString(), ColDate}, // not complete: not checked, not taken
        {"310226", "", kInvalidDateMessage, ColDate},
        {"130326", "13/03/26", kEarlierDateMessage, ColTime}, // a warning only
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.digits);
        // The recorder keeps what earlier cases left in it, so both lists are emptied to compare
        // this case alone.
        dialogs.errors.clear();
        dialogs.beeps.clear();
        // The row is used again for each case, so the date of the case before has to go first.
        log.setCell(ColDate, 2, QString());
        keys.moveTo(2, ColDate);
        keys.type(QString::fromUtf8(c.digits));
        EXPECT_EQ(log.cells(ColDate, 2), QString::fromUtf8(c.cell));
        EXPECT_EQ(dialogs.errors, c.error.isEmpty() ? QStringList() : QStringList{c.error});
        // The warning beeps just as the refusal does; only the cell and the cursor tell the two
        // apart.
        EXPECT_EQ(dialogs.beeps, (c.error.isEmpty() ? Beeps{} : Beeps{{800, 1}}));
        EXPECT_EQ(cursorOf(session), (Cell{2, c.col}));
    }
}

TEST_F(DeferredEntryTest, ATimeBeforeThePreviousQsoIsRefusedOnTheSameDateOnly)
{
    startWith({{"80", "F6QQQ", "1234", "10:10"}}); // on 14/03/2026
    engine.entryModes.Mode_differeClick();

    struct Case {
        const char *date;
        const char *time;
        QString error;
        int col;
    };
    // The previous QSO is at 10:10. The same minute is accepted, so two QSOs may share a time.
    // 10:05 is refused on the 14th but taken on the 15th, because the comparison holds within one
    // date. 25:60 is no time of day and gets its own message.
    const Case cases[] = {
        {"140326", "1015", QString(), ColCall},
        {"140326", "1010", QString(), ColCall},
        {"140326", "1005", kEarlierTimeMessage, ColTime},
        {"150326", "1005", QString(), ColCall}, // the next day
        {"140326", "2560", kInvalidTimeMessage, ColTime},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.date) + " " + c.time);
        log.setCell(ColDate, 2, QString());
        log.setCell(ColTime, 2, QString());
        keys.moveTo(2, ColDate);
        keys.type(QString::fromUtf8(c.date));
        // The sixth digit of the date moves the cursor by itself. The time is typed without
        // another move, so it would land in the wrong cell if this failed.
        ASSERT_EQ(cursorOf(session), (Cell{2, ColTime}));
        // Emptied after the date, so that only messages about the time are compared.
        dialogs.errors.clear();
        keys.type(QString::fromUtf8(c.time));
        EXPECT_EQ(dialogs.errors, c.error.isEmpty() ? QStringList() : QStringList{c.error});
        EXPECT_EQ(cursorOf(session), (Cell{2, c.col}));
    }
}

TEST_F(DeferredEntryTest, ReturnLogsOnlyADatedAndTimedQso)
{
    engine.entryModes.Mode_differeClick();
    keys.moveTo(1, ColDate);
    keys.type(QStringLiteral("140326"));
    keys.type(QStringLiteral("0000")); // midnight counts as no time
    ASSERT_EQ(cursorOf(session), (Cell{1, ColCall}));
    // The space leaves the call cell and Return asks for the QSO to be logged. With no usable time
    // the log stays at two rows, the header and the entry row.
    keys.type(QStringLiteral("F6QQQ \r"));
    EXPECT_EQ(log.rowCount(), 2);

    keys.moveTo(1, ColTime);
    // Four backspaces take out the four digits of midnight before the real time is typed.
    keys.type(QStringLiteral("\b\b\b\b1005"));
    ASSERT_EQ(cursorOf(session), (Cell{1, ColCall}));
    keys.type(QStringLiteral("\r"));
    ASSERT_EQ(log.rowCount(), 3);
    // A typed date keeps its two-digit year, unlike the four digits the clock writes.
    EXPECT_EQ(log.cells(ColDate, 1), QStringLiteral("14/03/26"));
    EXPECT_EQ(log.cells(ColTime, 1), QStringLiteral("10:05"));
    EXPECT_EQ(session.scoreText(), QStringLiteral("  5 pts  x  1 multis  = 5"));
    // In deferred mode the next QSO starts at its date; in real time it starts at the call.
    EXPECT_EQ(cursorOf(session), (Cell{2, ColDate}));

    // Without a time nothing is logged; the date is the previous QSO's.
    keys.moveTo(2, ColCall);
    // The call is complete but the date and time were skipped. Return fills in the date from the
    // row above, logs nothing and puts the cursor on the missing time.
    keys.type(QStringLiteral("F5ABC \r"));
    EXPECT_EQ(log.rowCount(), 3);
    EXPECT_EQ(log.cells(ColDate, 2), QStringLiteral("14/03/26"));
    EXPECT_EQ(cursorOf(session), (Cell{2, ColTime}));
    // The fourth digit completes the time, so the Return that follows finds a whole QSO and logs
    // it.
    keys.type(QStringLiteral("1020\r"));
    ASSERT_EQ(log.rowCount(), 4);
    EXPECT_EQ(log.cells(ColTime, 2), QStringLiteral("10:20"));
    EXPECT_EQ(log.cells(ColDate, 2), QStringLiteral("14/03/26"));
}

TEST_F(DeferredEntryTest, SpaceOnTheDateRepeatsTheDateAndTimeAbove)
{
    startWith({{"80", "F6QQQ", "1234", "10:10"}});
    engine.entryModes.Mode_differeClick();

    keys.moveTo(2, ColDate);
    // One space fills both cells with the text above as it stands, four-digit year included. The
    // cursor stops on the time, where the copied value can be corrected.
    keys.type(QStringLiteral(" "));
    EXPECT_EQ(log.cells(ColDate, 2), QStringLiteral("14/03/2026"));
    EXPECT_EQ(log.cells(ColTime, 2), QStringLiteral("10:10"));
    EXPECT_EQ(cursorOf(session), (Cell{2, ColTime}));

    // The first QSO has nothing above it.
    keys.moveTo(1, ColDate);
    keys.type(QStringLiteral(" "));
    // The row above is the header. Its text must not be copied, so the date is unchanged and the
    // cursor stays.
    EXPECT_EQ(log.cells(ColDate, 1), QStringLiteral("14/03/2026"));
    EXPECT_EQ(cursorOf(session), (Cell{1, ColDate}));
}

TEST_F(DeferredEntryTest, SpaceOnTheNumberGoesToWhereTheNextQsoStarts)
{
    for (const bool realTime : {true, false}) {
        SCOPED_TRACE(realTime ? "real time" : "deferred");
        if (realTime)
            engine.entryModes.Mode_directClick();
        else
            engine.entryModes.Mode_differeClick();
        // Wipes the call and number left by the first pass and puts the cursor back on the call.
        // Without it the second pass would type into a filled row.
        keys.press(Qt::Key_W, Qt::AltModifier);
        keys.type(QStringLiteral("F6QQQ "));
        ASSERT_EQ(cursorOf(session), (Cell{1, ColMember}));
        keys.type(QStringLiteral(" "));
        // The cursor goes to the first cell of a QSO in the current mode, but stays on row 1,
        // since a space logs nothing.
        EXPECT_EQ(cursorOf(session), (Cell{1, realTime ? ColCall : ColDate}));
        EXPECT_EQ(log.cells(ColMember, 1), QStringLiteral("1234")); // the space is typed nowhere
        EXPECT_EQ(log.cells(ColPoints, 1), QStringLiteral("5"));
    }
}

}
