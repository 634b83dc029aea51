#include "files/WorkFile.h"
#include "files/WorkFileFormat.h"

#include "support/LogBuilder.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>

#include <gtest/gtest.h>

namespace {

class WorkFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        station.OperatorCall = QStringLiteral("F6QQQ");
        station.StationCall = QStringLiteral("F6QQQ/P");
        station.Category = QStringLiteral("Mono-op");
        fillLog(log, {{"80", "F5AAA", "12", "10:00"}, {"40", "DL1ABC", "NM", "10:07"}});
        workFile.setClock([] { return QDateTime(QDate(2026, 3, 14), QTime(12, 0)); });
    }

    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    RecordingDialogs dialogs;
    LogModel log;
    StationData station;
    WorkFileInfo info;
    Bands bands;
    RigState rig;
    WorkFile workFile{{log, station, info, bands, rig, dialogs}};
};

TEST_F(WorkFileTest, SavesAndLoadsTheLogAndTheStation)
{
    ASSERT_TRUE(workFile.SaveWorkFile(path("log.ZVK")));
    EXPECT_EQ(QFileInfo(path("log.ZVK")).size(), 4 * WorkFileFormat::kRecordSize);

    LogModel loadedLog;
    StationData loadedStation;
    WorkFile loader({loadedLog, loadedStation, info, bands, rig, dialogs});
    int stationSignals = 0;
    QObject::connect(&loader, &WorkFile::stationLoaded, [&] { ++stationSignals; });
    ASSERT_TRUE(loader.LoadWorkFile(path("log.ZVK")));

    EXPECT_EQ(stationSignals, 1);
    EXPECT_EQ(loadedStation.StationCall, QStringLiteral("F6QQQ/P"));
    EXPECT_EQ(loadedStation.Category, QStringLiteral("Mono-op"));
    ASSERT_EQ(loadedLog.rowCount(), log.rowCount());
    for (int row = 1; row < log.rowCount() - 1; ++row) {
        for (int col : {ColDate, ColTime, ColBand, ColNr, ColCall, ColMember, ColRstReceived, ColRstSent})
            EXPECT_EQ(loadedLog.cells(col, row), log.cells(col, row)) << "row " << row << " col " << col;
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

TEST_F(WorkFileTest, TheEntryRowTakesTheBandOfTheLastQsoWithoutRig)
{
    ASSERT_TRUE(workFile.SaveWorkFile(path("log.ZVK")));
    bands.CurrentBand = 5;
    ASSERT_TRUE(workFile.LoadWorkFile(path("log.ZVK")));
    EXPECT_EQ(log.cells(ColBand, log.lastRow()), QStringLiteral("40"));
    EXPECT_EQ(bands.CurrentBand, 2);
}

TEST_F(WorkFileTest, TheEntryRowTakesTheRigBandWhenOnLine)
{
    ASSERT_TRUE(workFile.SaveWorkFile(path("log.ZVK")));
    rig.onLine = true;
    struct Case {
        int32_t frequency;
        int band;
        const char *name;
    };
    for (const Case c : {Case{14025500, 3, "20"}, Case{10100000, 1, "80"}}) {
        rig.RigFrequency = c.frequency;
        ASSERT_TRUE(workFile.LoadWorkFile(path("log.ZVK")));
        EXPECT_EQ(bands.CurrentBand, c.band) << c.frequency;
        EXPECT_EQ(log.cells(ColBand, log.lastRow()), QString::fromLatin1(c.name)) << c.frequency;
    }
}

TEST_F(WorkFileTest, AFreshFileKeepsTheBandOfItsOnlyRow)
{
    LogModel fresh;
    fresh.setCell(ColNr, 1, QStringLiteral("1"));
    fresh.setCell(ColBand, 1, QStringLiteral("15"));
    WorkFile writer({fresh, station, info, bands, rig, dialogs});
    ASSERT_TRUE(writer.SaveWorkFile(path("new.ZVK")));
    ASSERT_TRUE(workFile.LoadWorkFile(path("new.ZVK")));
    EXPECT_EQ(log.rowCount(), 2);
    EXPECT_EQ(log.cells(ColBand, 1), QStringLiteral("15"));
    EXPECT_EQ(bands.CurrentBand, 4);
}

TEST_F(WorkFileTest, AnUnreadableFileChangesNothing)
{
    TestFiles::write(path("empty.ZVK"), QByteArray());
    TestFiles::write(path("short.ZVK"), QByteArray(100, '\1'));
    for (const char *name : {"missing.ZVK", "empty.ZVK", "short.ZVK"}) {
        dialogs.errors.clear();
        bands.CurrentBand = 3;
        EXPECT_FALSE(workFile.LoadWorkFile(path(name))) << name;
        EXPECT_EQ(log.rowCount(), 4) << name;
        EXPECT_EQ(log.cells(ColCall, 2), QStringLiteral("DL1ABC")) << name;
        EXPECT_EQ(station.StationCall, QStringLiteral("F6QQQ/P")) << name;
        EXPECT_EQ(bands.CurrentBand, 3) << name;
        ASSERT_EQ(dialogs.errors.size(), 1) << name;
        EXPECT_TRUE(dialogs.errors.first().contains(QStringLiteral("n'a pas été modifié"))) << name;
    }
}

// Root ignores file permissions, so the failing save comes from a file size
// limit: the write stops half-way, as on a full disk.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    rlimit m_saved{};
    void (*m_handler)(int) = nullptr;
};

TEST_F(WorkFileTest, AFailedSaveLeavesThePreviousFileWhole)
{
    ASSERT_TRUE(workFile.SaveWorkFile(path("log.ZVK")));
    const QByteArray before = TestFiles::read(path("log.ZVK"));

    fillLog(log, {{"80", "F5AAA", "12"}, {"80", "F5BBB", "13"}, {"80", "F5CCC", "14"},
                  {"80", "F5DDD", "15"}, {"80", "F5EEE", "16"}, {"80", "F5FFF", "17"}});
    {
        FileSizeLimit limit(before.size() + 10);
        EXPECT_FALSE(workFile.SaveWorkFile(path("log.ZVK")));
    }
    EXPECT_EQ(TestFiles::read(path("log.ZVK")), before);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors.first().contains(QStringLiteral("n'a pas pu être enregistré")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("log.ZVK")});
}

TEST_F(WorkFileTest, SavingIntoAMissingFolderSaysSo)
{
    EXPECT_FALSE(workFile.SaveWorkFile(path("absent/log.ZVK")));
    EXPECT_EQ(dialogs.errors.size(), 1);
}

}
