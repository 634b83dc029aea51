/*
 * Generates contests from a seed, writes their member list and logs, runs the check and compares
 * its result with the answers the generator kept. The parameterised test looks at refused files,
 * clock offsets, scores and verdicts, with one kind of fault at a time and then with mixtures. The
 * last test injects nothing and holds the checked score against the claimed one.
 */
#include "ContestGenerator.h"
#include "VerifyFixture.h"

namespace {

struct GeneratedCase {
    const char *name;
    int stations;
    int qsosPerStation;
    unsigned seed;
    ContestFaults faults;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GeneratedCase. A failure then names the case and its seed instead of dumping bytes.
void PrintTo(const GeneratedCase &c, std::ostream *os)
{
    *os << c.name << ", seed " << c.seed;
}

class GeneratedContestTest : public VerifyFixture, public testing::WithParamInterface<GeneratedCase> {};

// The check finds exactly the faults put in, nothing else, and every
// station's checked score is the rules applied to the truth.
TEST_P(GeneratedContestTest, FindsExactlyTheInjectedFaults)
{
    const GeneratedCase &c = GetParam();
    const GeneratedContest contest = generateContest(c.stations, c.qsosPerStation, c.seed, c.faults);
    writeMembers(contest.memberList);
    for (const auto &file : contest.files)
        writeLog(file.name, file.bytes);
    const ContestCheck check = checkFolder();

    std::set<QString> refused;
    for (const RefusedFile &file : check.refused)
        refused.insert(file.fileName);
    EXPECT_EQ(refused, contest.refusedFiles);
    // An ASSERT, because a log that should have been refused could have no expected score, and
    // at() below throws on a missing key.
    ASSERT_EQ(check.logs.size(), contest.files.size() - contest.refusedFiles.size());

    // Holds only verdicts other than Valid, under the same key as contest.faults: the station and
    // the line in its file. A QSO missing here was judged valid.
    std::map<std::pair<QString, int>, Verdict> found;
    for (int l = 0; l < int(check.logs.size()); ++l) {
        const CabrilloLog &log = check.logs[l];
        EXPECT_TRUE(log.unreadableLines.empty()) << log.fileName.toStdString();
        for (std::size_t k = 0; k < log.qsos.size(); ++k) {
            const QsoCheck &q = check.checks[l].qsos[k];
            if (q.verdict != Verdict::Valid)
                found[{log.stationCall, log.qsos[k].line}] = q.verdict;
        }
        const auto offset = contest.clockOffset.find(log.stationCall);
        EXPECT_EQ(check.checks[l].clockOffset, offset == contest.clockOffset.end() ? 0 : offset->second)
            << log.stationCall.toStdString();
        EXPECT_EQ(check.checks[l].checked.score(), contest.expectedScore.at(log.stationCall))
            << log.stationCall.toStdString();
    }
    for (const auto &[at, verdict] : contest.faults) {
        const auto it = found.find(at);
        EXPECT_TRUE(it != found.end() && it->second == verdict)
            << at.first.toStdString() << " line " << at.second << ": expected " << verdictName(verdict).toStdString()
            << ", found " << (it == found.end() ? "valide" : verdictName(it->second).toStdString());
    }
    // The loop above catches faults missed or given another verdict, this one catches verdicts
    // nobody asked for. A wrong verdict on an injected line is reported once, by the first loop.
    for (const auto &[at, verdict] : found) {
        EXPECT_TRUE(contest.faults.count(at)) << at.first.toStdString() << " line " << at.second << ": "
                                              << verdictName(verdict).toStdString() << " not injected";
    }
}

// The unnamed lists follow the field order of ContestFaults: {8, 8, 8, 5, 5, 8, 4, 2} asks for 8
// busted calls, 8 wrong numbers, 8 missing QSOs, 5 clocks, 5 uniques, 8 duplicates, 4 out of band
// and 2 corrupt files. The name becomes part of the test name, so it must be unique and hold no
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Seeds, GeneratedContestTest,
    testing::Values(GeneratedCase{"Clean", 30, 40, 1, {}},
                    GeneratedCase{"BustedCalls", 30, 40, 2, {.bustedCalls = 12}},
                    GeneratedCase{"WrongNumbers", 30, 40, 3, {.wrongNumbers = 12}},
                    GeneratedCase{"MissingQsos", 30, 40, 4, {.missingQsos = 12}},
                    GeneratedCase{"ClocksOff", 30, 40, 5, {.clockOffsets = 4}},
                    GeneratedCase{"Uniques", 30, 40, 6, {.uniques = 6}},
                    GeneratedCase{"Duplicates", 30, 40, 7, {.duplicates = 8}},
                    GeneratedCase{"OutOfBand", 30, 40, 8, {.outOfBand = 5}},
                    GeneratedCase{"CorruptFiles", 30, 40, 9, {.corruptFiles = 2}},
                    GeneratedCase{"Everything", 60, 60, 10,
                                  {8, 8, 8, 5, 5, 8, 4, 2}},
                    GeneratedCase{"EverythingOtherSeed", 60, 60, 11, {8, 8, 8, 5, 5, 8, 4, 2}},
                    GeneratedCase{"ManySmallLogs", 200, 12, 12, {10, 10, 10, 10, 10, 10, 5, 3}}),
    [](const testing::TestParamInfo<GeneratedCase> &info) { return std::string(info.param.name); });

// Without faults the checked score is the claimed one and the rules'
// score of the truth.
TEST_F(VerifyFixture, ACleanContestKeepsEveryClaimedScore)
{
    const GeneratedContest contest = generateContest(20, 30, 99, {});
    writeMembers(contest.memberList);
    for (const auto &file : contest.files)
        writeLog(file.name, file.bytes);
    const ContestCheck check = checkFolder();
    for (const LogCheck &c : check.checks) {
        EXPECT_EQ(c.checked.score(), c.claimed.score());
        EXPECT_EQ(c.validQsos, int(check.logs[c.logIndex].qsos.size()));
    }
}

}
