// The one-second clock of the log window: the header line, the time of the
// QSO being typed, and the backup copy every ten minutes.

#include "support/LogEngineFixture.h"
#include "support/ScopedTimeZone.h"

#include "entry/EntryModes.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

class EntryClockTest : public LogEngineFixture {
protected:
    QString tick() { return engine.entryModes.Timer1Timer(); }

    // Ticks once a minute for `minutes` minutes; the minutes at which a copy
    // appeared in `folder` (each is removed once seen).
    QList<int> minutesWithABackup(const QString &folder, int minutes)
    {
        const QString copy = QDir(folder).filePath(engine.info.WorkFileTitle);
        QList<int> written;
        for (int minute = 1; minute <= minutes; ++minute) {
            clock.advanceMs(60 * 1000);
            tick();
            if (QFile::exists(copy)) {
                written << minute;
                EXPECT_EQ(QFileInfo(copy).size(), log.rowCount() * 328);
                QFile::remove(copy);
            }
        }
        return written;
    }
};

TEST_F(EntryClockTest, TheHeaderAndTheEntryRowFollowTheUtcClock)
{
    const ScopedTimeZone farEast("XXX-14"); // already the next day in local time
    clock.utc = QDateTime(QDate(2026, 3, 14), QTime(23, 59, 58), Qt::UTC);
    EXPECT_EQ(tick(), QStringLiteral("Station : F4ZZZ    Date : 14/03/2026 , Heure : 23:59:58 , "
                                     "Bande active : 80 m"));
    EXPECT_EQ(log.cells(ColDate, 1), QStringLiteral("14/03/2026"));
    EXPECT_EQ(log.cells(ColTime, 1), QStringLiteral("23:59"));

    clock.advanceMs(3000);
    engine.bands.CurrentBand = 3;
    EXPECT_EQ(tick(), QStringLiteral("Station : F4ZZZ    Date : 15/03/2026 , Heure : 00:00:01 , "
                                     "Bande active : 20 m"));
    EXPECT_EQ(log.cells(ColDate, 1), QStringLiteral("15/03/2026"));
    EXPECT_EQ(log.cells(ColTime, 1), QStringLiteral("00:00"));
}

TEST_F(EntryClockTest, OnlyTheEntryRowInRealTimeIsStamped)
{
    struct Case {
        const char *name;
        bool realTime;
        int row;
        bool stamped;
    };
    const Case cases[] = {
        {"real time, entry row", true, 2, true},
        {"real time, earlier QSO", true, 1, false},
        {"deferred, entry row", false, 2, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        startWith({{"80", "F6QQQ", "1234", "09:00"}});
        session.setRealTimeMode(c.realTime);
        keys.moveTo(c.row, ColCall);
        tick();
        EXPECT_EQ(log.cells(ColTime, 1), QStringLiteral("09:00"));
        EXPECT_EQ(log.cells(ColTime, 2), c.stamped ? QStringLiteral("10:05") : QString());
    }
}

TEST_F(EntryClockTest, ABackupIsWrittenEveryTenMinutesAcrossMidnight)
{
    QTemporaryDir backupDrive;
    engine.entryModes.setBackupFolder([&] { return backupDrive.path(); });
    startWith({{"80", "F6QQQ", "1234"}});
    clock.utc = QDateTime(QDate(2026, 3, 14), QTime(23, 50), Qt::UTC);

    EXPECT_EQ(minutesWithABackup(backupDrive.path(), 25), (QList<int>{10, 20}));
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(EntryClockTest, WithoutABackupFolderNothingIsWritten)
{
    // A copy with no folder would land in the current folder.
    QTemporaryDir current;
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current.path()));

    EXPECT_EQ(minutesWithABackup(current.path(), 25), QList<int>());
    EXPECT_TRUE(QDir(current.path()).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(workFilePath())); // nor over the working file
    EXPECT_TRUE(dialogs.errors.isEmpty());
    QDir::setCurrent(previous);
}

}
