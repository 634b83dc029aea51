/*
 * Checks the lookup of club members in a semicolon-separated list. Each test writes its own list,
 * then asks for the number or first name of a call. A lookup can also change the status line, so
 * the recorded dialogs are compared along with the answers. The list on disk may appear, change or
 * vanish while the same database object lives on, and the next lookup has to follow it.
 */
#include "rules/MemberDatabase.h"

#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The database is constructed before any list exists; a test creates the file later with
// writeList, or leaves it out.
class MemberDatabaseTest : public testing::Test {
protected:
    QString listPath() const { return dir.filePath(QStringLiteral("ZVK_mini_2021.csv")); }
    // Written in code page 1252, so names such as Hélène also check that accents are decoded.
    void writeList(const QString &text) { TestFiles::writeCp1252(listPath(), text); }

    QTemporaryDir dir;
    RecordingDialogs dialogs;
    MemberDatabase members{listPath(), dialogs};
};

// F6QQQ, F6QQQ/P and EA8/F6QQQ all lead to the one line of F6QQQ. The status line keeps the call
// as it was asked for, for example "F6QQQ/P Jean".
TEST_F(MemberDatabaseTest, FindsTheMemberOfEveryFormOfItsCall)
{
    writeList(QStringLiteral("Indicatif;Numero;Prenom;\nF6QQQ;1234;Jean;\nF5ABC;77;Hélène;\n"));
    for (const QString &call : QStringList{"F6QQQ", "F6QQQ/P", "EA8/F6QQQ"}) {
        EXPECT_EQ(members.MemberNumberOf(call), QStringLiteral("1234")) << call.toStdString();
        EXPECT_EQ(dialogs.statusLine, call + QStringLiteral(" Jean"));
        EXPECT_EQ(members.MemberFirstNameOf(call), QStringLiteral("Jean"));
    }
    EXPECT_EQ(members.MemberNumberOf(QStringLiteral("F5ABC")), QStringLiteral("77"));
    // record() holds the fields of the member found last, here F5ABC.
    EXPECT_EQ(members.record().Name, QStringLiteral("Hélène"));
}

// Pins how incomplete or odd lines are read, so that a change to the parser cannot silently give
// members other numbers.
TEST_F(MemberDatabaseTest, ReadsFieldsTheWayTheListWasAlwaysRead)
{
    writeList(QStringLiteral("F1AAA;123456;Paul;\n"
                             "F1BBB;1234;Jean\n"
                             "F1CCC;1234\n"
                             "  F1DDD  ;42;Marc;\n"
                             "F1EEE,99,Luc,\n"
                             "F1FFF;1;Premier;\n"
                             "F1FFF;2;Second;\n"));
    struct Case {
        const char16_t *call;
        const char16_t *number;
        const char16_t *firstName;
    };
    const Case cases[] = {
        {u"F1AAA", u"1234", u"Paul"}, // number cut to 4 characters
        {u"F1BBB", u"1234", u""},     // no separator after the name: no name
        {u"F1CCC", u"", u""},         // no separator after the number: no number
        {u"F1DDD", u"42", u"Marc"},   // spaces around the call field
        {u"F1EEE", u"99", u""},       // commas give numbers but no first names
        {u"F1FFF", u"1", u"Premier"}, // the first line wins
        {u"F9ZZZ", u"NM", u""},
    };
    for (const Case &c : cases) {
        const QString call = QString::fromUtf16(c.call);
        EXPECT_EQ(members.MemberNumberOf(call), QString::fromUtf16(c.number)) << call.toStdString();
        EXPECT_EQ(members.MemberFirstNameOf(call), QString::fromUtf16(c.firstName)) << call.toStdString();
    }
    // Asked again because the loop ended on F9ZZZ; the status line must be about F1EEE, which has
    // a number but no first name.
    members.MemberFirstNameOf(QStringLiteral("F1EEE"));
    EXPECT_EQ(dialogs.statusLine, QStringLiteral("F1EEE Membre non à jour"));
}

TEST_F(MemberDatabaseTest, WithoutListEveryoneIsANonMember)
{
    // A marker text, to tell "left alone" from "cleared" after the number lookup.
    dialogs.statusLine = QStringLiteral("avant");
    EXPECT_EQ(members.MemberNumberOf(QStringLiteral("F6QQQ")), kNonMember);
    EXPECT_EQ(dialogs.statusLine, QStringLiteral("avant")); // unchanged when nothing is found
    EXPECT_EQ(members.MemberFirstNameOf(QStringLiteral("F6QQQ")), QString());
    EXPECT_EQ(dialogs.statusLine, QStringLiteral("F6QQQ Membre non à jour"));
    // A missing list is a normal state, not an error shown to the user.
    EXPECT_TRUE(dialogs.errors.isEmpty());
}

// One database object sees three states of the file: the first list, a replaced one with a new
// number and a new member, and none at all. Anything it keeps from an earlier read must give way
// each time.
TEST_F(MemberDatabaseTest, AReplacedListTakesEffectAtTheNextLookup)
{
    writeList(QStringLiteral("F6QQQ;1234;Jean;\n"));
    EXPECT_EQ(members.MemberNumberOf(QStringLiteral("F6QQQ")), QStringLiteral("1234"));

    writeList(QStringLiteral("F6QQQ;5678;Jean-Pierre;\nF5NEW;9;Zoé;\n"));
    EXPECT_EQ(members.MemberNumberOf(QStringLiteral("F6QQQ")), QStringLiteral("5678"));
    EXPECT_EQ(members.MemberFirstNameOf(QStringLiteral("F5NEW")), QStringLiteral("Zoé"));

    QFile::remove(listPath());
    EXPECT_EQ(members.MemberNumberOf(QStringLiteral("F6QQQ")), kNonMember);
}

// Number 1 for F8ZVK is the pair that the scoring tests reward with the club station's 20 points.
TEST(ShippedMemberList, HoldsTheClubStation)
{
    RecordingDialogs dialogs;
    MemberDatabase members(TestFiles::shipped(QStringLiteral("ZVK_mini_2021.csv")), dialogs);
    EXPECT_EQ(members.MemberNumberOf(QStringLiteral("F8ZVK")), QStringLiteral("1"));
}

}
