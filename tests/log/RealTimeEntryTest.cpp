// Typing QSOs in real time: the call, Space to look it up and score it,
// Return to log it, and what the keys do to the cells on the way.

#include "support/LogEngineFixture.h"
#include "support/ScopedTimeZone.h"
#include "support/TestFiles.h"

#include "rules/QsoScorer.h"

#include <QFileInfo>

namespace {

using RealTimeEntryTest = LogEngineFixture;

const QString kMemberMismatch = QStringLiteral(" : Nr ZVK non conforme à la BD");

TEST_F(RealTimeEntryTest, SpaceScoresTheCallAndReturnLogsItAtTheUtcTime)
{
    // Local time is already the next day: only the UTC date is right.
    const ScopedTimeZone farEast("XXX-14");
    clock.utc = QDateTime(QDate(2026, 3, 14), QTime(23, 30, 7), Qt::UTC);

    keys.type(QStringLiteral("f6qqq "));
    EXPECT_EQ(log.cells(ColCall, 1), QStringLiteral("F6QQQ"));
    EXPECT_EQ(log.cells(ColMember, 1), QStringLiteral("1234"));
    EXPECT_EQ(log.cells(ColFirstName, 1), QStringLiteral("Jean"));
    EXPECT_EQ(log.cells(ColPoints, 1), QStringLiteral("5"));
    EXPECT_EQ(log.cells(ColMultiplier, 1), QStringLiteral(" M - - - -"));
    EXPECT_EQ(cursorOf(session), (Cell{1, ColMember}));
    EXPECT_EQ(log.rowCount(), 2);

    keys.type(QStringLiteral("\r"));
    EXPECT_EQ(log.cells(ColDate, 1), QStringLiteral("14/03/2026"));
    EXPECT_EQ(log.cells(ColTime, 1), QStringLiteral("23:30"));
    ASSERT_EQ(log.rowCount(), 3);
    const LogModel::Row newRow = log.row(2);
    EXPECT_EQ(newRow[ColNr], QStringLiteral("2"));
    EXPECT_EQ(newRow[ColBand], QStringLiteral("80"));
    EXPECT_EQ(newRow[ColRstReceived], QStringLiteral("599"));
    EXPECT_EQ(newRow[ColRstSent], QStringLiteral("599"));
    EXPECT_EQ(newRow[ColCall], QString());
    EXPECT_EQ(QFileInfo(workFilePath()).size(), 3 * 328);
    EXPECT_EQ(session.scoreText(), QStringLiteral("  5 pts  x  1 multis  = 5"));
    EXPECT_EQ(cursorOf(session), (Cell{2, ColCall}));
    EXPECT_EQ(dialogs.statusLine, QString());

    // The next QSO is typed straight into the new row.
    clock.advanceMs(60 * 1000);
    keys.type(QStringLiteral("JA1XYZ \r"));
    EXPECT_EQ(log.cells(ColTime, 2), QStringLiteral("23:31"));
    EXPECT_EQ(log.rowCount(), 4);
    EXPECT_EQ(QFileInfo(workFilePath()).size(), 4 * 328);
    EXPECT_EQ(session.scoreText(), QStringLiteral("  15 pts  x  2 multis  = 30"));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(RealTimeEntryTest, SpaceLooksTheCallUpAndScoresIt)
{
    struct Case {
        const char *typed;
        const char *member;
        const char *firstName;
        const char *points;
        QString mark;
    };
    const Case cases[] = {
        {"f6qqq", "1234", "Jean", "5", QStringLiteral(" M - - - -")},
        {"F6QQQ/P", "1234", "Jean", "5", QStringLiteral(" M - - - -")}, // a member by its base call
        {"JA1XYZ", "789", "Taro", "10", QStringLiteral(" M - - - -")},  // another continent
        {"F8ZVK", "1", "Club", "20", QStringLiteral(" M - - - -")},     // the club station
        {"F4NEW", "NM", "", "1", kNoMultiplierMark},
        {"W1AW", "NM", "", "2", kNoMultiplierMark},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        keys.press(Qt::Key_W, Qt::AltModifier); // the previous case's QSO wiped
        keys.type(QString::fromUtf8(c.typed) + u' ');
        EXPECT_EQ(log.cells(ColCall, 1), QString::fromUtf8(c.typed).toUpper());
        EXPECT_EQ(log.cells(ColMember, 1), QString::fromUtf8(c.member));
        EXPECT_EQ(log.cells(ColFirstName, 1), QString::fromUtf8(c.firstName));
        EXPECT_EQ(log.cells(ColPoints, 1), QString::fromUtf8(c.points));
        EXPECT_EQ(log.cells(ColMultiplier, 1), c.mark);
        EXPECT_EQ(cursorOf(session), (Cell{1, ColMember}));
    }
    EXPECT_EQ(log.rowCount(), 2); // Space logs nothing
}

TEST_F(RealTimeEntryTest, AWholeEarlierCallFillsTheQsoWhileItIsTyped)
{
    startWith({{"80", "F6QQQ", "1234"}, {"40", "F5ABC", "456"}, {"80", "K1", "NM"}});
    log.setCell(ColFirstName, 1, QStringLiteral("Jean"));
    const int entry = log.lastRow();

    struct Case {
        const char *band;
        const char *typed;
        const char *member;
        const char *firstName;
        QString mark;
        QString status;
        bool filledOnTheWay; // the reports set to 599
        Beeps beeps;
    };
    const QString dupeStatus = QStringLiteral("F6QQQ = DUPE  sur 80  à  10:00");
    const Case cases[] = {
        {"80", "F6QQQ", "1234", "Jean", kDupeMark, dupeStatus, true, {{300, 10}}},
        {"40", "F6QQQ", "1234", "Jean", QStringLiteral(" - M - - -"), QString(), true, {}},
        {"80", "F5ABC", "456", "", QStringLiteral(" M - - - -"), QString(), true, {}},
        {"80", "F6QQ", "", "", QString(), QString(), false, {}}, // not the whole call yet
        {"80", "K1", "", "", QString(), QString(), false, {}},   // two characters never match
        // One more character undoes what the whole call filled in.
        {"80", "F6QQQX", "", "", QString(), QString(), true, {{300, 10}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        log.setCell(ColBand, entry, QString::fromUtf8(c.band));
        log.setCell(ColRstReceived, entry, QString());
        log.setCell(ColRstSent, entry, QString());
        keys.press(Qt::Key_W, Qt::AltModifier);
        dialogs.beeps.clear();

        keys.type(QString::fromUtf8(c.typed));
        EXPECT_EQ(log.cells(ColCall, entry), QString::fromUtf8(c.typed));
        EXPECT_EQ(log.cells(ColMember, entry), QString::fromUtf8(c.member));
        EXPECT_EQ(log.cells(ColFirstName, entry), QString::fromUtf8(c.firstName));
        EXPECT_EQ(log.cells(ColMultiplier, entry), c.mark);
        EXPECT_EQ(log.cells(ColPoints, entry), QString());
        EXPECT_EQ(dialogs.statusLine, c.status);
        const QString reports = c.filledOnTheWay ? QStringLiteral("599") : QString();
        EXPECT_EQ(log.cells(ColRstReceived, entry), reports);
        EXPECT_EQ(log.cells(ColRstSent, entry), reports);
        EXPECT_EQ(dialogs.beeps, c.beeps);
        EXPECT_EQ(cursorOf(session), (Cell{entry, ColCall}));
    }
    EXPECT_EQ(log.rowCount(), 5);
}

TEST_F(RealTimeEntryTest, ANumberOtherThanTheListsIsMarkedUntilTheNextSpace)
{
    startWith({{"80", "F6QQQ", "1234"}, {"80", "F5ABC", "456"}});

    // Correcting an earlier QSO: Return goes down and the warning stays shown.
    keys.moveTo(2, ColMember);
    keys.type(QStringLiteral("\b\b\b123\r"));
    EXPECT_EQ(log.cells(ColMember, 2), QStringLiteral("123*"));
    EXPECT_EQ(dialogs.statusLine, QStringLiteral("F5ABC") + kMemberMismatch);
    EXPECT_EQ(cursorOf(session), (Cell{3, ColCall}));
    EXPECT_TRUE(dialogs.beeps.empty());

    keys.moveTo(2, ColCall);
    keys.type(QStringLiteral(" "));
    EXPECT_EQ(log.cells(ColMember, 2), QStringLiteral("456"));

    // On the entry row the QSO is logged with the mark.
    keys.moveTo(3, ColCall);
    keys.type(QStringLiteral("JA1XYZ \b\b\b78\r"));
    EXPECT_EQ(log.cells(ColMember, 3), QStringLiteral("78*"));
    EXPECT_EQ(log.rowCount(), 5);
}

TEST_F(RealTimeEntryTest, DeceasedAndListeRougeStayAsTheOperatorPutThemAndScoreNothing)
{
    struct Case {
        const char *call;
        QString member;
        const char *firstNameAfterSpace;
    };
    const Case cases[] = {
        {"F6QQQ", kDeceased, "Jean"},
        {"F5ABC", kListeRouge, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.call);
        const int row = log.lastRow();
        keys.type(QString::fromUtf8(c.call) + u' ');
        if (c.member.contains(u' ')) // a space would leave the cell: it is put in whole
            log.setCell(ColMember, row, c.member);
        else
            keys.type(QStringLiteral("\b\b\b\b") + c.member);
        keys.moveTo(row, ColCall);
        keys.type(QStringLiteral(" "));
        EXPECT_EQ(log.cells(ColMember, row), c.member);
        EXPECT_EQ(log.cells(ColFirstName, row), QString::fromUtf8(c.firstNameAfterSpace));
        EXPECT_EQ(log.cells(ColPoints, row), QStringLiteral("0"));
        EXPECT_FALSE(dialogs.statusLine.contains(kMemberMismatch));

        keys.type(QStringLiteral("\r"));
        ASSERT_EQ(log.lastRow(), row + 1);
        EXPECT_EQ(log.cells(ColMember, row), c.member);
        EXPECT_EQ(log.cells(ColPoints, row), QStringLiteral("0"));
        EXPECT_EQ(log.cells(ColMultiplier, row), kNoMultiplierMark);
    }
    EXPECT_EQ(session.scoreText(), QStringLiteral("  0 pts  x  0 multis  = 0"));
}

TEST_F(RealTimeEntryTest, TheStationsOwnCallIsNeverLogged)
{
    for (const char *key : {" ", "\r"}) {
        SCOPED_TRACE(key[0] == ' ' ? "Space" : "Return");
        keys.press(Qt::Key_W, Qt::AltModifier);
        dialogs.beeps.clear();
        keys.type(kStation + QString::fromUtf8(key));
        EXPECT_EQ(dialogs.statusLine, kStationCallMessage);
        EXPECT_EQ(dialogs.beeps, (Beeps{{400, 1}}));
        EXPECT_EQ(log.cells(ColCall, 1), kStation);
        EXPECT_EQ(log.cells(ColMember, 1), QString());
        EXPECT_EQ(cursorOf(session), (Cell{1, ColCall}));
        EXPECT_EQ(log.rowCount(), 2);
    }
    EXPECT_FALSE(QFileInfo::exists(workFilePath()));
}

TEST_F(RealTimeEntryTest, SpaceWithoutCallGoesOnToTheNumber)
{
    keys.type(QStringLiteral(" "));
    EXPECT_EQ(cursorOf(session), (Cell{1, ColMember}));
    EXPECT_EQ(log.cells(ColCall, 1), QString());
    EXPECT_EQ(log.cells(ColMember, 1), QString());
    EXPECT_EQ(log.cells(ColPoints, 1), QString());
    keys.type(QStringLiteral("\r"));
    EXPECT_EQ(log.rowCount(), 2);
}

TEST_F(RealTimeEntryTest, ThePlusOfTheMainKeyboardIsNeverTyped)
{
    startWith({{"80", "F6QQQ", "1234"}});
    keys.type(QStringLiteral("F6+QQQ+"));
    EXPECT_EQ(log.cells(ColCall, 2), QStringLiteral("F6QQQ"));
    // Nor does it undo what the whole call filled in.
    EXPECT_EQ(log.cells(ColMember, 2), QStringLiteral("1234"));
    EXPECT_EQ(log.cells(ColMultiplier, 2), kDupeMark);
}

TEST_F(RealTimeEntryTest, SpaceOnTheNumberOfADupeEmptiesItSoReturnLogsNothing)
{
    startWith({{"80", "F6QQQ", "1234"}});
    keys.type(QStringLiteral("F6QQQ "));
    ASSERT_EQ(log.cells(ColMultiplier, 2), kDupeMark);
    ASSERT_EQ(log.cells(ColMember, 2), QStringLiteral("1234"));
    ASSERT_EQ(cursorOf(session), (Cell{2, ColMember}));

    keys.type(QStringLiteral(" "));
    EXPECT_EQ(log.cells(ColMember, 2), QString());
    EXPECT_EQ(log.cells(ColFirstName, 2), QString());
    EXPECT_EQ(log.cells(ColMultiplier, 2), kDupeMark);
    EXPECT_EQ(log.cells(ColPoints, 2), QStringLiteral("0"));
    EXPECT_EQ(cursorOf(session), (Cell{2, ColCall}));

    keys.type(QStringLiteral("\r"));
    EXPECT_EQ(log.rowCount(), 3);
}

}
