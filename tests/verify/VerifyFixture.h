/*
 * Gives each test a temporary folder with a log directory and a member file, then runs a whole
 * contest check over it. Tests write logs and members first, then call checkFolder, which reads
 * the folder, verifies the logs and returns everything in one ContestCheck.
 */
#pragma once

#include "rules/CountryResolver.h"
#include "rules/MemberListIndex.h"
#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"
#include "verify/LogFolder.h"
#include "verify/VerifyReports.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A folder of logs, the shipped country file and a member list of the
// test's own, checked the way zvk-tool checks them.
class VerifyFixture : public testing::Test {
protected:
    VerifyFixture()
        : countries(TestFiles::shipped(QStringLiteral("cty_wt.dat")), scratch.filePath(QStringLiteral("DXCC.CSV")), dialogs),
          members(scratch.filePath(QStringLiteral("members.csv")))
    {
        QDir().mkpath(logFolder());
    }

    // A fatal assertion needs a void function, so the table is built here, not in the constructor;
    // on failure the test body is skipped.
    void SetUp() override { ASSERT_TRUE(countries.BuildCountryTable()); }

    QString logFolder() const { return scratch.filePath(QStringLiteral("logs")); }
    void writeLog(const QString &name, const QByteArray &bytes) { TestFiles::write(QDir(logFolder()).filePath(name), bytes); }
    void writeMembers(const QString &text)
    {
        // Characters outside Latin-1 are lost in this conversion.
        TestFiles::write(members.path(), text.toLatin1());
        members.refresh();
    }

    ContestCheck checkFolder(VerifyOptions options = {})
    {
        members.refresh();
        LogFolder read = LogFolder::read(logFolder());
        ContestCheck check;
        check.logs = std::move(read.logs);
        check.refused = std::move(read.refused);
        check.options = options;
        // Runs on check.logs because read.logs has already been moved from.
        check.checks = ContestVerifier(countries, members, options).check(check.logs);
        return check;
    }

    // The log of `call` in a check, or a failure.
    static int logOf(const ContestCheck &check, const QString &call)
    {
        for (int l = 0; l < int(check.logs.size()); ++l) {
            if (check.logs[l].stationCall == call)
                return l;
        }
        // Records the failure without ending the test, so the caller continues with index 0.
        ADD_FAILURE() << "no log for " << call.toStdString();
        return 0;
    }

    // Declared before countries and members, whose initialisers take paths from it.
    QTemporaryDir scratch;
    RecordingDialogs dialogs;
    CountryResolver countries;
    MemberListIndex members;
};
