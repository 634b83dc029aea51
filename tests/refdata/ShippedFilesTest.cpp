/*
 * Files delivered with the program are copied into a new set of program folders, without touching
 * those already there. The copying has two steps: installMissing handles the general files and
 * leaves the country file out, and installCountryFileIfMissing brings that one in afterwards. Each
 * test works in temporary folders, so it starts with nothing installed.
 */
#include "refdata/ShippedFiles.h"

#include "files/ProgramFolders.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(ShippedFiles, InstallsWhatIsMissingAndKeepsWhatIsThere)
{
    QTemporaryDir dir;
    const ProgramFolders folders = ProgramFolders::under(dir.path());
    // The temporary folder was empty, so ProgramFolders::under has created this one.
    EXPECT_TRUE(QDir(folders.ContestFilesDir).exists());
    EXPECT_TRUE(folders.ProgramDir.endsWith(u'/'));

    const QString ownList = QDir(folders.DatabaseDir).filePath(kMemberListFileName);
    // Written before the installation, with content of its own, so that an overwrite would show.
    TestFiles::write(ownList, "F6QQQ;1;Jean;\r\n");

    const ShippedFiles shipped(QStringLiteral(ZVK_DATA_DIR));
    shipped.installMissing(folders);
    EXPECT_EQ(TestFiles::read(ownList), QByteArray("F6QQQ;1;Jean;\r\n"));
    EXPECT_TRUE(QFile::exists(QDir(folders.ConfigDir).filePath(kSmtpTableFileName)));
    EXPECT_TRUE(QFile::exists(QDir(folders.ConfigDir).filePath(kBandLimitsFileName)));

    const QString country = QDir(folders.ConfigDir).filePath(kCountryFileName);
    EXPECT_FALSE(QFile::exists(country)); // left for the download to fetch first
    EXPECT_TRUE(shipped.installCountryFileIfMissing(folders));
    EXPECT_EQ(TestFiles::read(country), TestFiles::read(TestFiles::shipped(kCountryFileName)));
}

TEST(ShippedFiles, CopiesKeepTheDateOfTheShippedFile)
{
    QTemporaryDir shippedDir;
    const QString list = shippedDir.filePath(kMemberListFileName);
    TestFiles::write(list, "F6QQQ;1;Jean;\r\n");
    // A fixed past date, which a copy stamped with the current time could not match.
    const QDateTime listDate(QDate(2021, 3, 14), QTime(9, 26, 53));
    {
        // The file time can be set only on an open file, and Append opens it without emptying it.
        QFile file(list);
        ASSERT_TRUE(file.open(QIODevice::Append));
        ASSERT_TRUE(file.setFileTime(listDate, QFileDevice::FileModificationTime));
    }
    QTemporaryDir dir;
    const ProgramFolders folders = ProgramFolders::under(dir.path());
    ShippedFiles(shippedDir.path()).installMissing(folders);
    EXPECT_EQ(QFileInfo(QDir(folders.DatabaseDir).filePath(kMemberListFileName)).lastModified(), listDate);
}

TEST(ShippedFiles, ReportsAMissingShippedCountryFile)
{
    QTemporaryDir dir;
    const ProgramFolders folders = ProgramFolders::under(dir.path());
    // The source folder does not exist; the failure comes back as false.
    EXPECT_FALSE(ShippedFiles(dir.filePath(QStringLiteral("nowhere"))).installCountryFileIfMissing(folders));
}
