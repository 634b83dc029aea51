/*
 * Looks up a partly typed call in three sources at once: a call list and a member list read from
 * files, and the QSOs of a live LogModel. A test first calls read(), which hands over the two
 * paths and waits until they are read, then edits the log and looks up the text in its last row,
 * the entry row. The CallCheck is built on that log, so later edits must show in its answers.
 */
#include "DescribedCalls.h"
#include "check/CallCheck.h"
#include "model/LogColumns.h"
#include "model/LogModel.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList callsOf(const CallCheckResult &result)
{
    QStringList calls;
    for (const KnownCall &call : result.calls)
        calls.append(call.call);
    return calls;
}

class CallCheckTest : public testing::Test {
protected:
    CallCheckTest()
    {
        // The call list mixes comment lines, both kinds of line end and a lower-case call: f5bzz
        // is expected back as F5BZZ.
        TestFiles::writeCp1252(memberPath(), QStringLiteral("F6QQQ;1234;Jean;\nF5BAA;77;Paul;\n"));
        TestFiles::write(scpPath(), "# contest calls\n#\nF5BMI\r\nf5bzz\nDF5BX\n");
    }

    QString scpPath() const { return dir.filePath(QStringLiteral("MASTER.SCP")); }
    QString memberPath() const { return dir.filePath(QStringLiteral("ZVK_mini_2021.csv")); }

    void read(const QString &callList)
    {
        check.setSources({callList, memberPath()});
        check.waitForReading();
    }
    // Types the call into the entry row and logs it, as the grid does.
    void logQso(const QString &call, const QString &band)
    {
        log.setCell(ColCall, log.lastRow(), call);
        log.setCell(ColBand, log.lastRow(), band);
        log.appendRow();
        // The new entry row gets the same band, so the next lookup there finds the logged call
        // already worked and marks it "*".
        log.setCell(ColBand, log.lastRow(), band);
    }
    CallCheckResult typeOnEntryRow(const QString &text)
    {
        log.setCell(ColCall, log.lastRow(), text);
        return check.lookup(log.lastRow(), 20);
    }

    QTemporaryDir dir;
    LogModel log;
    // Declared after log, which it is built on: members are built in this order and destroyed in
    // reverse.
    CallCheck check{log};
};

TEST_F(CallCheckTest, ReadsTheCallListAndTheMemberList)
{
    read(scpPath());
    EXPECT_EQ(check.sourceNote(), QString());
    EXPECT_EQ(described(typeOnEntryRow(QStringLiteral("F5B")).calls),
              (QStringList{"F5BAA M", "F5BMI O", "F5BZZ O", "DF5BX O"}));
}

TEST_F(CallCheckTest, WithoutTheCallListTheMembersAndTheLogStillAnswer)
{
    read(dir.filePath(QStringLiteral("absent.scp")));
    logQso(QStringLiteral("F5BZZ"), QStringLiteral("40"));
    EXPECT_EQ(check.sourceNote(), kCallListMissing);
    EXPECT_EQ(described(typeOnEntryRow(QStringLiteral("F5B")).calls), (QStringList{"F5BAA M", "F5BZZ L*"}));
}

TEST_F(CallCheckTest, ACallListReplacedOnDiskIsReadAgain)
{
    read(scpPath());
    TestFiles::write(scpPath(), "F5BQQ\n");
    check.refreshSources();
    check.waitForReading();
    EXPECT_EQ(callsOf(typeOnEntryRow(QStringLiteral("F5B"))), (QStringList{"F5BAA", "F5BQQ"}));
}

TEST_F(CallCheckTest, FollowsTheLogQsoByQsoAndAfterAnyOtherChange)
{
    read(scpPath());
    logQso(QStringLiteral("F5BMI"), QStringLiteral("20"));
    logQso(QStringLiteral("F5BXY"), QStringLiteral("20"));
    // The call being typed is no call of the log.
    CallCheckResult typed = typeOnEntryRow(QStringLiteral("F5B"));
    EXPECT_EQ(described(typed.calls), (QStringList{"F5BAA M", "F5BMI L*", "F5BXY L*", "F5BZZ O", "DF5BX O"}));
    // F5BXZ is one changed character away from F5BXY (Z for Y) and from F5BZZ (X for Z).
    EXPECT_EQ(described(typeOnEntryRow(QStringLiteral("F5BXZ")).nearCalls), (QStringList{"F5BXY L*", "F5BZZ O"}));

    // What was learnt QSO by QSO equals a reading of the whole log.
    CallCheck fresh(log);
    fresh.setSources({scpPath(), memberPath()});
    fresh.waitForReading();
    EXPECT_EQ(fresh.lookup(log.lastRow(), 20), check.lookup(log.lastRow(), 20));

    // A deleted QSO and a corrected call are forgotten.
    log.removeRow(1);
    // Row 1 was F5BMI and row 2 F5BXY, which has now moved up and becomes F5BXX. F5BMI stays in
    // the answer, but from the call list, so it comes after the log's call.
    log.setCell(ColCall, 1, QStringLiteral("F5BXX"));
    EXPECT_EQ(callsOf(typeOnEntryRow(QStringLiteral("F5B"))), (QStringList{"F5BAA", "F5BXX", "F5BMI", "F5BZZ", "DF5BX"}));

    // A call corrected in an earlier row is looked up without counting that row.
    log.setCell(ColCall, 1, QStringLiteral("F5BM"));
    // F5BM stands in row 1 itself and would be listed if that row counted.
    const CallCheckResult earlier = check.lookup(1, 20);
    EXPECT_EQ(callsOf(earlier), (QStringList{"F5BMI"}));
}

}
