#include "DescribedCalls.h"
#include "check/KnownCallIndex.h"
#include "check/LogCallIndex.h"
#include "check/PartialCheck.h"
#include "rules/QsoScorer.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {



// The call list, the member list (base calls) and the log of the cases.
const QStringList kCallList = {"F5BMI", "F5BAA", "DF5BX", "F5BZZ", "K1ABC", "K1ABD", "W1AW", "F6QQQ",
                               "EA8/F6ABC", "F5BM", "F5BNI", "TF5B"};
const QStringList kMembers = {"F6QQQ", "F5BAA", "F6ABC", "F8ZVK"};
struct LoggedQso {
    const char *call;
    const char *band;
};
const LoggedQso kLog[] = {{"F5BZZ", "20"}, {"F4NEW", "40"}, {"F6QQQ", "80"}, {"F8ZVK/P", "20"}};

class PartialCheckTest : public testing::Test {
protected:
    PartialCheckTest()
    {
        int row = 1;
        for (const LoggedQso &qso : kLog)
            log.add(QString::fromLatin1(qso.call), QString::fromLatin1(qso.band), row++);
        log.bindTo(&known);
    }

    CallCheckResult check(const QString &typed, const QString &band = QStringLiteral("20"), int maxListed = 20)
    {
        return checkPartialCall(&known, log, typed, band, maxListed);
    }

    KnownCallIndex known{kCallList, kMembers};
    LogCallIndex log;
};

TEST_F(PartialCheckTest, ListsKnownCallsHoldingTheTextBestFirst)
{
    const struct {
        const char *typed;
        const char *band;
        int maxListed;
        QStringList calls;
        int more;
    } cases[] = {
        // Members, then the log, then the rest; each starting with the text first.
        {"F5B", "20", 20, {"F5BAA M", "F5BZZ L*", "F5BM O", "F5BMI O", "F5BNI O", "DF5BX O", "TF5B O"}, 0},
        // The same call worked on another band is no duplicate there.
        {"F5B", "40", 20, {"F5BAA M", "F5BZZ L", "F5BM O", "F5BMI O", "F5BNI O", "DF5BX O", "TF5B O"}, 0},
        // What does not fit is counted.
        {"F5B", "20", 3, {"F5BAA M", "F5BZZ L*", "F5BM O"}, 4},
        // A call only the log knows; a member only because its base call is.
        {"F4", "40", 20, {"F4NEW L*"}, 0},
        {"ZVK", "80", 20, {"F8ZVK M", "F8ZVK/P M"}, 0},
        {"F6", "80", 20, {"F6ABC M", "F6QQQ M*", "EA8/F6ABC M"}, 0},
        // A call holding "/" repeats the same station on the band.
        {"F8ZVK", "20", 20, {"F8ZVK M*", "F8ZVK/P M*"}, 0},
        // Two characters are enough, one is not; blanks around are ignored.
        {"1A", "20", 20, {"K1ABC O", "K1ABD O", "W1AW O"}, 0},
        {"K", "20", 20, {}, 0},
        {" K1AB ", "20", 20, {"K1ABC O", "K1ABD O"}, 0},
        {"QQQQ", "20", 20, {}, 0},
    };
    for (const auto &c : cases) {
        const CallCheckResult result = check(QString::fromLatin1(c.typed), QString::fromLatin1(c.band), c.maxListed);
        EXPECT_EQ(described(result.calls), c.calls) << c.typed << " on " << c.band;
        EXPECT_EQ(result.moreCount, c.more) << c.typed;
    }
}

TEST_F(PartialCheckTest, NearCallsDifferByOneCharacterAndDoNotHoldTheText)
{
    const struct {
        const char *typed;
        QStringList near;
    } cases[] = {
        {"F5BMJ", {"F5BM O", "F5BMI O"}}, // one extra, one changed
        {"F5MI", {"F5BMI O"}},            // one missing
        {"F5BMMI", {"F5BMI O"}},          // one extra, either M
        {"K1ABE", {"K1ABC O", "K1ABD O"}},
        {"F5BZY", {"F5BZZ L*"}},
        // Calls holding the text are on the first line already, the text
        // itself is no near call.
        {"F6QQ", {}},
        {"F5BAA", {}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(described(check(QString::fromLatin1(c.typed)).nearCalls), c.near) << c.typed;
}

TEST_F(PartialCheckTest, TheLogAloneAnswersWhileTheKnownCallsAreRead)
{
    LogCallIndex alone;
    alone.add(QStringLiteral("F5BZZ"), QStringLiteral("20"), 1);
    const CallCheckResult result = checkPartialCall(nullptr, alone, QStringLiteral("F5B"), QStringLiteral("20"), 20);
    EXPECT_EQ(described(result.calls), QStringList{"F5BZZ L*"});
    EXPECT_EQ(described(checkPartialCall(nullptr, alone, QStringLiteral("F5BZY"), QStringLiteral("20"), 20).nearCalls),
              QStringList{"F5BZZ L*"});
}

// The indexes must find exactly what comparing the text with every call finds.
struct PlainScan {
    QStringList known;
    QStringList memberCalls;
    QStringList logged; // distinct log calls

    CallSource sourceOf(const QString &call) const
    {
        if (memberCalls.contains(call))
            return CallSource::Member;
        return logged.contains(call) ? CallSource::Log : CallSource::Other;
    }

    CallCheckResult check(const QString &text, int maxListed) const
    {
        QStringList all = known + logged;
        all.sort();
        all.removeDuplicates();
        QVector<KnownCall> holding;
        QVector<KnownCall> near;
        for (const QString &call : all) {
            if (call.contains(text))
                holding.append({call, sourceOf(call)});
            else if (oneAway(call, text))
                near.append({call, sourceOf(call)});
        }
        const auto rank = [&](const KnownCall &a) { return std::make_tuple(int(a.source), !a.call.startsWith(text), a.call); };
        std::stable_sort(holding.begin(), holding.end(), [&](const KnownCall &a, const KnownCall &b) { return rank(a) < rank(b); });
        std::stable_sort(near.begin(), near.end(), [](const KnownCall &a, const KnownCall &b) {
            return std::make_pair(int(a.source), a.call) < std::make_pair(int(b.source), b.call);
        });
        CallCheckResult result;
        result.calls = holding.mid(0, maxListed);
        result.moreCount = int(holding.size() - result.calls.size());
        result.nearCalls = near.mid(0, maxListed);
        return result;
    }

    static bool oneAway(const QString &a, const QString &b)
    {
        if (a.size() == b.size()) {
            int differences = 0;
            for (qsizetype i = 0; i < a.size(); ++i)
                differences += a[i] != b[i];
            return differences == 1;
        }
        const QString &longer = a.size() > b.size() ? a : b;
        const QString &shorter = a.size() > b.size() ? b : a;
        if (longer.size() != shorter.size() + 1)
            return false;
        for (qsizetype i = 0; i < longer.size(); ++i) {
            if (QString(longer).remove(i, 1) == shorter)
                return true;
        }
        return false;
    }
};

TEST(PartialCheckEquivalence, FindsWhatAPlainScanFindsOnRandomCallsAndTexts)
{
    // A small alphabet makes many hits, near calls and overlaps between lists.
    std::mt19937 random(1234);
    const QString alphabet = QStringLiteral("ABF1256/");
    const auto randomText = [&](int minLength, int maxLength) {
        const int length = std::uniform_int_distribution<int>(minLength, maxLength)(random);
        QString text;
        for (int i = 0; i < length; ++i)
            text += alphabet[std::uniform_int_distribution<int>(0, int(alphabet.size()) - 1)(random)];
        return text;
    };
    PlainScan plain;
    for (int i = 0; i < 3000; ++i)
        plain.known.append(randomText(3, 6));
    for (int i = 0; i < 100; ++i)
        plain.memberCalls.append(i % 2 ? plain.known[i] : randomText(3, 6));
    LogCallIndex log;
    for (int i = 0; i < 400; ++i) {
        const QString call = i % 3 ? plain.known[2000 + i] : randomText(3, 6);
        log.add(call, QStringLiteral("40"), i + 1);
        if (!plain.logged.contains(call))
            plain.logged.append(call);
    }
    // Which calls are members is the member list's business, not the lookup's.
    const KnownCallIndex known(plain.known, plain.memberCalls);
    plain.known += plain.memberCalls;
    log.bindTo(&known);
    plain.memberCalls.clear();
    for (const QString &call : plain.known + plain.logged) {
        if (known.isMemberCall(call))
            plain.memberCalls.append(call);
    }

    for (int i = 0; i < 500; ++i) {
        const QString text = randomText(2, 5);
        const int maxListed = std::uniform_int_distribution<int>(1, 40)(random);
        CallCheckResult result = checkPartialCall(&known, log, text, QStringLiteral("20"), maxListed);
        ASSERT_EQ(result, plain.check(text, maxListed)) << text.toStdString() << " max " << maxListed;
    }
}

}
