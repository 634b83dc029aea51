#include "rules/BaseCall.h"

#include "support/TestFiles.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char *call;
    const char *base;
};

class BaseCallTest : public testing::TestWithParam<Case> {};

TEST_P(BaseCallTest, ReducesToTheBaseCall)
{
    EXPECT_EQ(BaseCall(QString::fromLatin1(GetParam().call)), QString::fromLatin1(GetParam().base));
}

INSTANTIATE_TEST_SUITE_P(Calls, BaseCallTest, testing::Values(
    Case{"F6QQQ", "F6QQQ"},
    Case{"F6QQQ/P", "F6QQQ"},
    Case{"F6QQQ/QRP", "F6QQQ"},
    Case{"F6QQQ/MM", "F6QQQ"},
    Case{"F6QQQ/A", "F6QQQ"},
    Case{"F6QQQ/N", "F6QQQ"},
    Case{"EA8/F6QQQ", "F6QQQ"},
    Case{"EA8/F6QQQ/P", "F6QQQ"},
    // An unknown suffix reads as what follows a prefix.
    Case{"F6QQQ/8", "8"},
    // The suffix test looks anywhere in the call, not at its end.
    Case{"F/AB1QQ", "F"},
    Case{"F/PA0QQ", "F"},
    // Only one suffix goes; the prefix rule keeps what follows the other "/".
    Case{"F6QQQ/P/QRP", "P"},
    Case{"f6qqq/p", "p"},
    Case{"/P", ""},
    Case{"F6QQQ/", ""},
    Case{"", ""}));

}
