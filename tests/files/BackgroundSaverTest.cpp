/*
 * Checks that queued saves reach the disk with the latest content and that a failed one is
 * reported. save() takes a path and a function that makes the bytes, and waitUntilIdle() returns
 * once the queue is done. Destroying the saver also finishes the queue.
 */
#include "files/BackgroundSaver.h"

#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(BackgroundSaver, WritesTheLatestContentOfEachFileInOrder)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("log.ZVK"));
    const QString backup = dir.filePath(QStringLiteral("copy.ZVK"));
    {
        BackgroundSaver saver;
        // Whether or not the saves in between are written, the file must end with the content of
        // the last one, 49.
        for (int i = 0; i < 50; ++i)
            saver.save(log, [i] { return QByteArray::number(i); });
        saver.save(backup, [] { return QByteArray("copy"); });
        saver.waitUntilIdle();
        EXPECT_EQ(TestFiles::read(log), QByteArray("49"));
        EXPECT_EQ(TestFiles::read(backup), QByteArray("copy"));
        saver.save(log, [] { return QByteArray("last"); });
    } // what is queued is written before the saver goes
    EXPECT_EQ(TestFiles::read(log), QByteArray("last"));
}

TEST(BackgroundSaver, ReportsAFailedWriteOnTheOwnersThread)
{
    int argc = 0;
    QCoreApplication app(argc, nullptr);
    QTemporaryDir dir;
    BackgroundSaver saver;
    QStringList failed;
    QObject::connect(&saver, &BackgroundSaver::saveFailed, [&failed](const QString &path, const QString &reason) {
        failed << path << reason;
    });
    saver.save(dir.filePath(QStringLiteral("absent/log.ZVK")), [] { return QByteArray("x"); });
    saver.waitUntilIdle();
    // Delivers a report still waiting in this thread's event queue, which is why the test makes a
    // QCoreApplication.
    QCoreApplication::processEvents();
    // One failure adds two entries, the path and then the reason.
    ASSERT_EQ(failed.size(), 2);
    EXPECT_TRUE(failed[0].endsWith(QStringLiteral("absent/log.ZVK")));
    EXPECT_EQ(failed[1], QStringLiteral("le dossier n'existe pas"));
}

}
