#include "app/ProgramStart.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The folders of a build run in place and of an install, side by side.
TEST(ProgramLayout, ABuildKeepsItsFilesBesideItAndAnInstallInTheUsersFolder)
{
    QTemporaryDir root;
    const QDir dir(root.path());
    dir.mkpath("build/bin/data");
    dir.mkpath("usr/bin");
    dir.mkpath("usr/share/kalmorinde-zvk/data");
    dir.mkpath("empty/bin");
    const QString user = dir.filePath("home/.local/share/KALMORINDE_ZVK");
    struct Case {
        QString executableDir;
        QString programDir;
        QString shippedDir;
    };
    const Case cases[] = {
        {"build/bin", "build/bin", "build/bin/data"},
        {"usr/bin", user, "usr/share/kalmorinde-zvk/data"},
        // Nothing shipped anywhere: where a build would have it, so that the
        // messages of the missing files name that folder.
        {"empty/bin", "empty/bin", "empty/bin/data"},
    };
    for (const Case &c : cases) {
        const ProgramLayout layout = layoutOf(dir.filePath(c.executableDir), user);
        EXPECT_EQ(QDir::cleanPath(layout.programDir), QDir::cleanPath(dir.filePath(c.programDir)))
            << c.executableDir.toStdString();
        EXPECT_EQ(QDir::cleanPath(layout.shippedDir), QDir::cleanPath(dir.filePath(c.shippedDir)))
            << c.executableDir.toStdString();
    }
}

}
