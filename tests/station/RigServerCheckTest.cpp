/*
 * Checks the search for an installed rigctld and the start of the installer found beside the
 * program. Small shell scripts in temporary folders stand for the real programs, so nothing is
 * installed. File permissions are set explicitly, since the execute bit decides the search result
 * but must not stop the installer.
 */
#include "station/RigServerCheck.h"

#include "support/TestFiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// ASSERT_TRUE needs a function returning void, and its failure leaves this helper without ending
// the calling test. Setting the full permissions replaces whatever the write gave the file.
void makeFile(const QString &path, const QByteArray &bytes, bool executable)
{
    TestFiles::write(path, bytes);
    QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;
    if (executable)
        permissions |= QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(path, permissions));
}

TEST(RigServerCheckTest, FindsOnlyAnExecutableServer)
{
    struct Case {
        const char *what;
        bool present;
        bool executable;
        bool found;
    };
    const Case cases[] = {
        {"absent", false, false, false},
        {"not executable", true, false, false},
        {"executable", true, true, true},
    };
    for (const Case &c : cases) {
        // The first folder stays empty, so a hit in bin also shows that the search goes on past a
        // folder without the server.
        QTemporaryDir empty;
        QTemporaryDir bin;
        if (c.present)
            makeFile(bin.filePath(QStringLiteral("rigctld")), "#!/bin/sh\n", c.executable);
        EXPECT_EQ(RigServerCheck::isInstalled({empty.path(), bin.path()}), c.found) << c.what;
    }
}

TEST(RigServerCheckTest, AMissingInstallerIsReported)
{
    QTemporaryDir programDir;
    const QString dirWithSlash = programDir.path() + u'/';
    EXPECT_TRUE(RigServerCheck::installerPath(dirWithSlash).isEmpty());

    QString error;
    EXPECT_FALSE(RigServerCheck::startInstaller(dirWithSlash, &error));
    // The message names the full path that was tried, with native separators. Its path already
    // ends in a slash, so joining must not add another.
    EXPECT_EQ(error, QStringLiteral("Le programme d'installation de rigctld est introuvable : ")
                         + QDir::toNativeSeparators(dirWithSlash + QStringLiteral("rigctld_setup/install-rigctld.sh")));
}

TEST(RigServerCheckTest, TheShippedInstallerRunsOnItsOwn)
{
    // The installer may have lost its execute bit on the way; it runs anyway.
    for (const bool executable : {true, false}) {
        QTemporaryDir programDir;
        ASSERT_TRUE(QDir(programDir.path()).mkdir(QStringLiteral("rigctld_setup")));
        const QString installer = programDir.filePath(QStringLiteral("rigctld_setup/install-rigctld.sh"));
        // The script writes to a relative name, so ran.txt appears beside it only if its own
        // folder is the working directory.
        makeFile(installer, "#!/bin/sh\necho ran > ran.txt\n", executable);

        // With or without the trailing separator the program folder keeps.
        EXPECT_EQ(RigServerCheck::installerPath(programDir.path()), installer);
        ASSERT_EQ(RigServerCheck::installerPath(programDir.path() + u'/'), installer);

        QString error;
        ASSERT_TRUE(RigServerCheck::startInstaller(programDir.path() + u'/', &error)) << error.toStdString();
        // It runs in its own folder.
        const QString marker = programDir.filePath(QStringLiteral("rigctld_setup/ran.txt"));
        // A successful start does not mean the script has finished, so the marker is looked for
        // every 20 ms for up to 10 seconds.
        QDeadlineTimer deadline(10000);
        while (!QFile::exists(marker) && !deadline.hasExpired())
            QThread::msleep(20);
        EXPECT_TRUE(QFile::exists(marker)) << "executable: " << executable;
    }
}

}
