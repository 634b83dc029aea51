/*
 * Checks saving and loading of contest logs, stored as 328-byte records: a header, one record for
 * each QSO, then the entry row being typed. The fixture ties one WorkFile to a log, a station, the
 * band and rig state and a dialog recorder, so a test changes those objects, calls the WorkFile
 * and looks at what came back. Tests that need a writer or reader apart from the fixture build a
 * second WorkFile around their own log. Failures are judged three ways: by the return value, by
 * the recorded error boxes, and by what is left in memory or in the temporary folder.
 */
#include "files/WorkFile.h"
#include "files/WorkFileFormat.h"
#include "platform/FileSizeLimit.h"

#include "support/FileSizeLimit.h"
#include "support/LogBuilder.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdlib>

#include <gtest/gtest.h>

namespace {

// Declaration order matters: change is built from log, and workFile from the members above it, so
// workFile stays last. It is built before SetUp fills the log, and the tests rely on it seeing
// what is put there afterwards.
class WorkFileTest : public testing::Test {
protected:
    void SetUp() override
    {
        station.OperatorCall = QStringLiteral("F6QQQ");
        station.StationCall = QStringLiteral("F6QQQ/P");
        station.Category = QStringLiteral("Mono-op");
        // Two QSOs make four rows: row 0 is the header, rows 1 and 2 the QSOs, row 3 the empty
        // entry row. Several tests count on this shape and on 40 being the band of the last QSO.
        fillLog(log, {{"80", "F5AAA", "12", "10:00"}, {"40", "DL1ABC", "NM", "10:07"}});
        // A fixed clock keeps any time stamp independent of the moment the tests run.
        workFile.setClock([] { return QDateTime(QDate(2026, 3, 14), QTime(12, 0)); });
    }

    // The folder belongs to the fixture, so each test starts with an empty one and it is removed
    // when the test ends.
    QString path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir dir;
    RecordingDialogs dialogs;
    LogModel log;
    StationData station;
    WorkFileInfo info;
    Bands bands;
    RigState rig;
    QsoChange change{log};
    WorkFile workFile{{log, change, station, info, bands, rig, dialogs}};
};

TEST_F(WorkFileTest, SavesAndLoadsTheLogAndTheStation)
{
    ASSERT_TRUE(workFile.SaveWorkFile(path("log.ZVK")));
    // Header, F5AAA, DL1ABC and the entry row: 4 * 328 = 1312 bytes.
    EXPECT_EQ(QFileInfo(path("log.ZVK")).size(), 4 * WorkFileFormat::kRecordSize);

    LogModel loadedLog;
    StationData loadedStation;
    QsoChange noChange{loadedLog};
    // The loader has a log and a station of its own, both blank, so the values compared below can
    // only have come from the file.
    WorkFile loader({loadedLog, noChange, loadedStation, info, bands, rig, dialogs});
    int stationSignals = 0;
    QObject::connect(&loader, &WorkFile::stationLoaded, [&] { ++stationSignals; });
    ASSERT_TRUE(loader.LoadWorkFile(path("log.ZVK")));

    EXPECT_EQ(stationSignals, 1);
    EXPECT_EQ(loadedStation.StationCall, QStringLiteral("F6QQQ/P"));
    EXPECT_EQ(loadedStation.Category, QStringLiteral("Mono-op"));
    ASSERT_EQ(loadedLog.rowCount(), log.rowCount());
    // Row 0 and the entry row are left out: loading sets the band of the entry row again, so it
    // need not match what was saved.
    for (int row = 1; row < log.rowCount() - 1; ++row) {
        for (int col : {ColDate, ColTime, ColBand, ColNr, ColCall, ColMember, ColRstReceived, ColRstSent})
            EXPECT_EQ(loadedLog.cells(col, row), log.cells(col, row)) << "row " << row << " col " << col;
    }
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// With no rig on line, the entry row continues on the band of the QSO above it, and the current
// band follows.
TEST_F(WorkFileTest, TheEntryRowTakesTheBandOfTheLastQsoWithoutRig)
{
    ASSERT_TRUE(workFile.SaveWorkFile(path("log.ZVK")));
    // Any index other than 2, the one for 40 m, would do: the load has to replace it.
    bands.CurrentBand = 5;
    ASSERT_TRUE(workFile.LoadWorkFile(path("log.ZVK")));
    EXPECT_EQ(log.cells(ColBand, log.lastRow()), QStringLiteral("40"));
    EXPECT_EQ(bands.CurrentBand, 2);
}

// When the rig is on line its frequency decides, not the log. The last QSO is on 40 m, so neither
// expected band could come from there.
TEST_F(WorkFileTest, TheEntryRowTakesTheRigBandWhenOnLine)
{
    ASSERT_TRUE(workFile.SaveWorkFile(path("log.ZVK")));
    rig.onLine = true;
    struct Case {
        int32_t frequency;
        int band;
        const char *name;
    };
    // 14.0255 MHz gives band 3, 20 m. 10.1 MHz lies in none of the bands used here and comes out
    // as band 1, 80 m.
    for (const Case c : {Case{14025500, 3, "20"}, Case{10100000, 1, "80"}}) {
        rig.RigFrequency = c.frequency;
        ASSERT_TRUE(workFile.LoadWorkFile(path("log.ZVK")));
        EXPECT_EQ(bands.CurrentBand, c.band) << c.frequency;
        EXPECT_EQ(log.cells(ColBand, log.lastRow()), QString::fromLatin1(c.name)) << c.frequency;
    }
}

// With no QSO above the entry row there is no band to copy, so the one saved in the row itself is
// kept and becomes the current band: 15 m, index 4. The two rows left are the header and the entry
// row, which also shows that the four rows loaded before are gone.
TEST_F(WorkFileTest, AFreshFileKeepsTheBandOfItsOnlyRow)
{
    LogModel fresh;
    fresh.setCell(ColNr, 1, QStringLiteral("1"));
    fresh.setCell(ColBand, 1, QStringLiteral("15"));
    QsoChange noChange{fresh};
    WorkFile writer({fresh, noChange, station, info, bands, rig, dialogs});
    ASSERT_TRUE(writer.SaveWorkFile(path("new.ZVK")));
    ASSERT_TRUE(workFile.LoadWorkFile(path("new.ZVK")));
    EXPECT_EQ(log.rowCount(), 2);
    EXPECT_EQ(log.cells(ColBand, 1), QStringLiteral("15"));
    EXPECT_EQ(bands.CurrentBand, 4);
}

// A refused load must leave the log, the station and the current band as they were, and give
// exactly one box that names the reason and says nothing was modified.
TEST_F(WorkFileTest, AnUnreadableFileChangesNothing)
{
    TestFiles::write(path("empty.ZVK"), QByteArray());
    // 100 bytes is less than one record, so there is not even a whole header to read.
    TestFiles::write(path("short.ZVK"), QByteArray(100, '\1'));
    // Random bytes as long as a cut log of fourteen QSOs.
    QByteArray noise(15 * 328 + 17, Qt::Uninitialized);
    // The fixed seed produces the same bytes on every run, so a failure can be repeated.
    QRandomGenerator random(7);
    for (char &byte : noise)
        byte = char(random.bounded(256));
    TestFiles::write(path("random.ZVK"), noise);
    // A folder exists under that name but cannot be opened as a file, so it shares the message of
    // the missing one.
    QDir(dir.path()).mkdir(QStringLiteral("folder.ZVK"));
    // One record more than any log may have, as a sparse file.
    QFile huge(path("huge.ZVK"));
    ASSERT_TRUE(huge.open(QIODevice::WriteOnly) && huge.resize((WorkFileFormat::kMaxRecords + 1) * 328));
    huge.close();
    const std::pair<const char *, const char *> cases[] = {
        {"missing.ZVK", "ne peut pas être ouvert"},   {"empty.ZVK", "n'est pas un fichier de concours ZVK"},
        {"short.ZVK", "n'est pas un fichier de concours ZVK"},             {"folder.ZVK", "ne peut pas être ouvert"},
        {"huge.ZVK", "plus de 100000 enregistrements"}, {"random.ZVK", "n'est pas un fichier de concours ZVK"},
    };
    for (const auto &[name, reason] : cases) {
        // Cleared for each case, so that the count of one below concerns this file alone.
        dialogs.errors.clear();
        bands.CurrentBand = 3;
        EXPECT_FALSE(workFile.LoadWorkFile(path(name))) << name;
        EXPECT_EQ(log.rowCount(), 4) << name;
        EXPECT_EQ(log.cells(ColCall, 2), QStringLiteral("DL1ABC")) << name;
        EXPECT_EQ(station.StationCall, QStringLiteral("F6QQQ/P")) << name;
        EXPECT_EQ(bands.CurrentBand, 3) << name;
        ASSERT_EQ(dialogs.errors.size(), 1) << name;
        EXPECT_TRUE(dialogs.errors.first().contains(QString::fromUtf8(reason))) << dialogs.errors.first().toStdString();
        EXPECT_TRUE(dialogs.errors.first().contains(QStringLiteral("n'a pas été modifié"))) << name;
    }
}

// A file cut while it was written: its whole records are kept. Saved from
// two QSOs and the entry row: header, F5AAA, DL1ABC, entry row.
TEST_F(WorkFileTest, ACutFileKeepsEveryWholeRecord)
{
    ASSERT_TRUE(workFile.SaveWorkFile(path("log.ZVK")));
    const QByteArray whole = TestFiles::read(path("log.ZVK"));
    struct Case {
        // Bytes kept from the start of the whole file. 3 * 328 + 200 = 1184 holds three whole
        // records, header and two QSOs; the 200 bytes left over are dropped and a new entry row is
        // added.
        int size;
        QStringList calls; // of the rows loaded, entry row last
        const char *said;  // nothing when the file loads silently
    };
    const Case cases[] = {
        {4 * 328, {"F5AAA", "DL1ABC", ""}, nullptr},
        // Cut at a record boundary, the last QSO reads as the entry row,
        // which nothing can tell from a whole file.
        {3 * 328, {"F5AAA", "DL1ABC"}, nullptr},
        {4 * 328 - 1, {"F5AAA", "DL1ABC", ""}, "Ses 2 QSO complets ont été gardés"},
        {3 * 328 + 200, {"F5AAA", "DL1ABC", ""}, "Ses 2 QSO complets ont été gardés"},
        {2 * 328 + 1, {"F5AAA", ""}, "Ses 1 QSO complets ont été gardés"},
        {328 + 5, {""}, "Ses 0 QSO complets ont été gardés"},
    };
    for (const Case &c : cases) {
        TestFiles::write(path("cut.ZVK"), whole.left(c.size));
        dialogs.errors.clear();
        // A different log is put in place before each load, so a row that survived from the
        // previous case would show up in the calls.
        fillLog(log, {{"15", "W1AW", "NM"}});
        // Index 2 is 40 m. It matters when no QSO was kept: the entry row then has nothing above
        // it and takes the current band, which the 15 m log just filled in could not supply.
        bands.CurrentBand = 2;
        ASSERT_TRUE(workFile.LoadWorkFile(path("cut.ZVK"))) << c.size;

        QStringList calls;
        for (int row = 1; row < log.rowCount(); ++row) {
            calls << log.cells(ColCall, row);
            // Numbers run from 1 without a gap and include the entry row, whether it was read from
            // the file or added after a cut.
            EXPECT_EQ(log.cells(ColNr, row), QString::number(row)) << c.size;
        }
        EXPECT_EQ(calls, c.calls) << c.size;
        const int entry = log.lastRow();
        // In the 984-byte case DL1ABC is the entry row, so it takes 80 from F5AAA although it was
        // saved on 40.
        EXPECT_EQ(log.cells(ColBand, entry), entry > 1 ? log.cells(ColBand, entry - 1) : QStringLiteral("40"))
            << c.size;
        if (!c.said) {
            EXPECT_TRUE(dialogs.errors.isEmpty()) << c.size;
            continue;
        }
        EXPECT_EQ(log.cells(ColRstSent, entry), QStringLiteral("599")) << c.size;
        // The last QSO kept is no entry row: the clock will not restamp it.
        EXPECT_TRUE(log.cells(ColTime, entry).isEmpty()) << c.size;
        // With entry at 1, the row above is the header, which has no QSO time to check.
        if (entry > 1) {
            EXPECT_FALSE(log.cells(ColTime, entry - 1).isEmpty()) << c.size;
        }
        ASSERT_EQ(dialogs.errors.size(), 1) << c.size;
        EXPECT_TRUE(dialogs.errors.first().contains(QStringLiteral("était incomplet"))) << c.size;
        EXPECT_TRUE(dialogs.errors.first().contains(QString::fromUtf8(c.said))) << dialogs.errors.first().toStdString();
    }
}

// Only names made of the working file's own name, ".tmp-" and exactly six characters are removed.
// The seven-character ending, the leftover of another log and the backup all stay.
TEST_F(WorkFileTest, OpeningAWorkingFileClearsTheLeftoversOfKilledSaves)
{
    const char *const files[] = {"log.ZVK", "log.ZVK.tmp-a1B2c3", "log.ZVK.tmp-Zz9999",
                                 "log.ZVK.tmp-a1B2c34", "other.ZVK.tmp-a1B2c3", "log.ZVK.bak"};
    for (const char *name : files)
        TestFiles::write(path(name), "x");
    workFile.useAsWorkingFile(path("log.ZVK"));
    EXPECT_EQ(info.WorkFileName, path("log.ZVK"));
    EXPECT_EQ(info.WorkFileTitle, QStringLiteral("log.ZVK"));
    QStringList left = QDir(dir.path()).entryList(QDir::Files);
    left.sort();
    EXPECT_EQ(left, (QStringList{"log.ZVK", "log.ZVK.bak", "log.ZVK.tmp-a1B2c34", "other.ZVK.tmp-a1B2c3"}));
}

// A save that fails partway must keep the old file byte for byte and leave no temporary file
// beside it.
TEST_F(WorkFileTest, AFailedSaveLeavesThePreviousFileWhole)
{
    ASSERT_TRUE(workFile.SaveWorkFile(path("log.ZVK")));
    const QByteArray before = TestFiles::read(path("log.ZVK"));

    fillLog(log, {{"80", "F5AAA", "12"}, {"80", "F5BBB", "13"}, {"80", "F5CCC", "14"},
                  {"80", "F5DDD", "15"}, {"80", "F5EEE", "16"}, {"80", "F5FFF", "17"}});
    {
        // Six QSOs need eight records, 2624 bytes, but the limit is 1312 + 10 = 1322, so writing
        // can begin and cannot finish. The inner block ends the limit before the checks.
        FileSizeLimit limit(before.size() + 10);
        EXPECT_FALSE(workFile.SaveWorkFile(path("log.ZVK")));
    }
    EXPECT_EQ(TestFiles::read(path("log.ZVK")), before);
    ASSERT_EQ(dialogs.errors.size(), 1);
    EXPECT_TRUE(dialogs.errors.first().contains(QStringLiteral("n'a pas pu être enregistré")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("log.ZVK")});
}

// Saving after every QSO onto a full medium: one box when it starts, then a
// notice that stays until a save succeeds, and then every QSO is on disk.
TEST_F(WorkFileTest, AFullMediumIsSaidOnceAndEveryQsoIsWrittenWhenSpaceReturns)
{
    int argc = 0;
    // Results of background saves are delivered through the event loop, which needs an application
    // object. It keeps a reference to argc, so argc has to outlive it.
    QCoreApplication app(argc, nullptr);
    info.WorkFileName = path("log.ZVK");
    QStringList notices;
    QObject::connect(&workFile, &WorkFile::saveNoticeChanged, [&notices](const QString &notice) { notices << notice; });
    // The order counts: first the save finishes, then the events it posted are handled, so notices
    // and boxes are in place when the checks run.
    const auto settle = [this] {
        workFile.waitForSaves();
        QCoreApplication::processEvents();
    };
    // The call goes into the entry row, then a new entry row is added, so every call makes the
    // file one record longer.
    const auto logQso = [this](const QString &call) {
        log.setCell(ColCall, log.lastRow(), call);
        log.appendRow();
        workFile.saveAfterQso(info.WorkFileName);
    };
    for (const bool background : {false, true}) {
        workFile.setBackgroundSaving(background);
        ASSERT_TRUE(workFile.SaveWorkFile(info.WorkFileName));
        const QByteArray before = TestFiles::read(info.WorkFileName);
        dialogs.errors.clear();
        notices.clear();
        {
            // The limit equals the present file size. Each QSO adds 328 bytes, so all three saves
            // fail.
            FileSizeLimit full(before.size());
            for (const char *call : {"F5BBB", "F5CCC", "F5DDD"}) {
                // The suffix, 0 or 1, tells the calls of the two rounds apart, since the second
                // round goes on with the same log.
                logQso(QString::fromLatin1(call) + QString::number(background));
                settle();
            }
        }
        EXPECT_EQ(dialogs.errors.size(), 1) << background;
        EXPECT_EQ(TestFiles::read(info.WorkFileName), before) << background;
        ASSERT_FALSE(notices.isEmpty()) << background;
        EXPECT_TRUE(notices.last().contains(QStringLiteral("LOG NON ENREGISTRÉ"))) << background;

        logQso(QStringLiteral("F5EEE") + QString::number(background));
        settle();
        EXPECT_TRUE(notices.last().isEmpty()) << background;
        EXPECT_EQ(dialogs.errors.size(), 1) << background;
        const QByteArray after = TestFiles::read(info.WorkFileName);
        // In the first round four rows and four new QSOs make 8 * 328 = 2624 bytes, so one
        // successful save also brings in the three QSOs whose own saves failed.
        EXPECT_EQ(after.size(), log.rowCount() * 328) << background;
        for (const char *call : {"F5BBB", "F5CCC", "F5DDD", "F5EEE"})
            EXPECT_TRUE(after.contains(QByteArray(call) + QByteArray::number(background))) << call;
    }
}

// The folder is not created on the way: the save fails with one box.
TEST_F(WorkFileTest, SavingIntoAMissingFolderSaysSo)
{
    EXPECT_FALSE(workFile.SaveWorkFile(path("absent/log.ZVK")));
    EXPECT_EQ(dialogs.errors.size(), 1);
}

// Beyond the file size limit the kernel sends SIGXFSZ, which would end the
// program with the QSO in flight; the program lives and says why.
TEST_F(WorkFileTest, TheFileSizeLimitFailsTheSaveInsteadOfKillingTheProgram)
{
    // In this style the child process runs the test binary again instead of continuing from a
    // fork, which suits a program that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto saveOverTheLimit = [this] {
        letWritesFailAtTheFileSizeLimit();
        // 100 bytes is less than one record. The hard limit is lowered too, and an ordinary
        // process cannot raise it again, so this belongs in the child process only.
        const rlimit limit{100, 100};
        setrlimit(RLIMIT_FSIZE, &limit);
        const bool saved = workFile.SaveWorkFile(path("log.ZVK"));
        const bool said = dialogs.errors.size() == 1 && dialogs.errors.first().contains(QStringLiteral("trop grand"));
        // Leaves at once without running destructors; the exit code carries both results to the
        // parent, 0 only if the save failed and the box gave the reason.
        std::_Exit(!saved && said ? 0 : 1);
    };
    EXPECT_EXIT(saveOverTheLimit(),
        testing::ExitedWithCode(0), "");
}

}
