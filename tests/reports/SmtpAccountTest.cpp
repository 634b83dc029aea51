/*
 * Checks which password SmtpAccount hands to a sending, depending on whether it was remembered in
 * the store or just typed. A test changes the account, may call forgetTypedPassword() as after a
 * sending, then asks again through forSending(). The in-memory store and the recorded dialogs show
 * the side effects.
 */
#include "reports/SmtpAccount.h"

#include "support/MemoryPasswordStore.h"
#include "support/RecordingDialogs.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class SmtpAccountTest : public testing::Test {
protected:
    // What the next sending would use; "none" when no password is known.
    QString forSending()
    {
        std::optional<QString> answer;
        // The callback writes to a local variable that is read on the next line, so it must run
        // before passwordForSending() returns.
        account.passwordForSending([&answer](std::optional<QString> password) { answer = std::move(password); });
        return answer ? *answer : QStringLiteral("none");
    }

    MemoryPasswordStore store;
    RecordingDialogs dialogs;
    SmtpAccount account{store, dialogs};
};

TEST_F(SmtpAccountTest, ARememberedPasswordServesEverySendingATypedOneOnlyTheNext)
{
    // The spaces around the login are dropped before it becomes the key in the store.
    account.change(QStringLiteral(" f6qqq "), QStringLiteral("pw1"), true);
    EXPECT_EQ(account.login(), QStringLiteral("f6qqq"));
    EXPECT_EQ(store.passwords.value(QStringLiteral("f6qqq")), QStringLiteral("pw1"));
    account.forgetTypedPassword();
    EXPECT_EQ(forSending(), QStringLiteral("pw1")); // from the store

    // Clearing the remember choice also removes the entry stored earlier, and the empty password
    // does not count as a typed one.
    account.change(QStringLiteral("f6qqq"), QString(), false); // no longer remembered
    EXPECT_TRUE(store.passwords.isEmpty());
    EXPECT_EQ(forSending(), QStringLiteral("none"));

    account.change(QStringLiteral("f6qqq"), QStringLiteral("pw2"), false);
    EXPECT_EQ(forSending(), QStringLiteral("pw2"));
    account.forgetTypedPassword();
    EXPECT_EQ(forSending(), QStringLiteral("none"));

    account.change(QString(), QStringLiteral("pw3"), true); // no identifiant, no login
    // An empty answer means sending without a login, whereas "none" means that a password is still
    // needed.
    EXPECT_EQ(forSending(), QString());
    EXPECT_TRUE(store.passwords.isEmpty());
}

TEST_F(SmtpAccountTest, WithoutAStoreThePasswordServesThisSendingOnly)
{
    store.available = false;
    // Remembering is asked for but impossible: the password is kept as a typed one, and the
    // operator is told once.
    account.change(QStringLiteral("f6qqq"), QStringLiteral("pw1"), true);
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages.first().contains(QStringLiteral("pour cet envoi seulement")));
    EXPECT_FALSE(dialogs.messages.first().contains(QStringLiteral("pw1")));
    EXPECT_EQ(forSending(), QStringLiteral("pw1"));
    account.forgetTypedPassword();
    EXPECT_EQ(forSending(), QStringLiteral("none"));
}

}
