/*
 * Checks how "$" macros in Morse messages are replaced. ExpandCwMacros rewrites a message in place
 * from the station data and memories given by MacroSources, and returns false when it had to cut a
 * cycle or an overlong text. BindCwMessageToQso fills in only the call and name of a logged QSO,
 * leaving the rest for the expansion. UnknownCwMacros lists the words the expansion would drop,
 * and the last test holds it, the expansion and the help text to the same set of macros.
 */
#include "keyer/CwMacros.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <map>

namespace {

struct MacroCase {
    const char *name;
    QString message;
    QString expected;
    // The expected return value; false means something was cut, though the message still holds the
    // text that could be expanded.
    bool withinLimits = true;
};

TEST(CwMacros, Expansion)
{
    std::map<int, QString> memories{
        {2, QStringLiteral("TU $MYCALL")},
        {3, QStringLiteral("$LOGGEDCALL 599 $MYNRZVK")},
        {4, QStringLiteral("$F2 $F3")},
        {5, QStringLiteral("CQ $F5")},            // refers to itself
        {6, QStringLiteral("A $F7")},             // 6 -> 7 -> 6
        {7, QStringLiteral("B $F6")},
    };
    MacroSources sources;
    sources.stationCall = QStringLiteral("f6abc/P");
    sources.memberNumber = QStringLiteral("1234");
    sources.firstName = QStringLiteral(" \tHélène\r\n");
    // Asking count first keeps operator[] from adding an empty entry for a memory that is not
    // there.
    sources.memory = [&](int n) { return memories.count(n) ? memories[n] : QString(); };

    // A token runs from "$" to the next space, and only the token goes, never the space. So
    // "$MYCALL, $NAME? K" loses two unknown tokens and leaves two spaces and K. In "$F6", memory 6
    // gives "A ", memory 7 adds "B ", and the return to 6 is dropped: "A B ".
    const MacroCase cases[] = {
        {"plain text", QStringLiteral("CQ TEST"), QStringLiteral("CQ TEST")},
        {"station call as typed", QStringLiteral(" TU $MYCALL"), QStringLiteral(" TU f6abc/P")},
        {"two tokens in turn", QStringLiteral("CQ $MYCALL $MYCALL TEST"),
         QStringLiteral("CQ f6abc/P f6abc/P TEST")},
        {"logged call is a placeholder", QStringLiteral("$LOGGEDCALL 599 $MYNRZVK"),
         QStringLiteral("\" 599 1234")},
        {"name trimmed of blanks and controls", QStringLiteral("GM $NAME"), QStringLiteral("GM Hélène")},
        {"token ends only at a space", QStringLiteral("$MYCALL, $NAME? K"), QStringLiteral("  K")},
        {"unknown tokens vanish", QStringLiteral("$F1 $MEMBER $RST $F8 $f2 5NN"), QStringLiteral("     5NN")},
        {"lone dollar", QStringLiteral("A $ B $"), QStringLiteral("A  B ")},
        {"memories expand recursively", QStringLiteral("$F4"),
         QStringLiteral("TU f6abc/P \" 599 1234")},
        {"memory glued to text is unknown", QStringLiteral("$F2X"), QString()},
        {"self reference dropped", QStringLiteral("$F5"), QStringLiteral("CQ "), false},
        {"two-memory cycle dropped", QStringLiteral("$F6"), QStringLiteral("A B "), false},
        {"cycle does not stop what follows", QStringLiteral("$F5 $MYCALL"), QStringLiteral("CQ  f6abc/P"),
         false},
    };
    for (const MacroCase &c : cases) {
        QString message = c.message;
        EXPECT_EQ(ExpandCwMacros(message, sources), c.withinLimits) << c.name;
        EXPECT_EQ(message, c.expected) << c.name;
    }
}

// A message about a QSO already logged takes its call and name at once; the
// other macros are left to the expansion.
TEST(CwMacros, BoundToALoggedQso)
{
    // Both the quote mark and $LOGGEDCALL stand for the call, and the name is trimmed. Words that
    // are not exact macros, and a lone "$", stay as typed here, whereas the expansion removes
    // them.
    const struct {
        QString message;
        QString expected;
    } cases[] = {
        {QStringLiteral("TU \" $NAME"), QStringLiteral("TU F6QQQ Jean")},
        {QStringLiteral("$LOGGEDCALL 5NN $MYNRZVK $F3"), QStringLiteral("F6QQQ 5NN $MYNRZVK $F3")},
        {QStringLiteral("$LOGGEDCALL, $NAMES $"), QStringLiteral("$LOGGEDCALL, $NAMES $")},
        {QStringLiteral("\"\" $NAME $NAME"), QStringLiteral("F6QQQF6QQQ Jean Jean")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BindCwMessageToQso(c.message, QStringLiteral("F6QQQ"), QStringLiteral(" Jean\r\n")), c.expected)
            << c.message.toStdString();
    // A name holding a "$" is sent as it stands.
    EXPECT_EQ(BindCwMessageToQso(QStringLiteral("$NAME $NAME"), QString(), QStringLiteral("$NAME")),
              QStringLiteral("$NAME $NAME"));
}

// A fan-out without cycle (each memory naming the next twice) doubles at
// every level: the length cap keeps it bounded.
TEST(CwMacros, LengthAndDepthCaps)
{
    MacroSources sources;
    sources.memory = [](int n) {
        // arg replaces both %1 with the same number. From $F2 the copies double five times, so
        // memory 7 would appear 32 times: 6400 letters besides the spaces.
        return n < 7 ? QStringLiteral("$F%1 $F%1 ").arg(n + 1) : QString(200, u'E');
    };
    QString message = QStringLiteral("$F2");
    EXPECT_FALSE(ExpandCwMacros(message, sources));
    EXPECT_LE(message.size(), kMaxExpandedLength);
    // Tokens that no longer fit are dropped, not left in the text, where they would be keyed as
    // they stand.
    EXPECT_FALSE(message.contains(u'$'));
    // The cap cuts the message short but does not empty it.
    EXPECT_GT(message.count(u'E'), 0);
}

// The "Macros" box lists what the expansion replaces, and nothing else; the
// words it drops are the ones the interface window points out.
TEST(CwMacros, HelpListsExactlyWhatExpandsAndTheRestIsPointedOut)
{
    QStringList listed;
    for (const QString &line : kMacroHelpText.split(QStringLiteral("\r\n"))) {
        const QString word = line.trimmed().section(u' ', 0, 0);
        // One help line stands for six memories, so it is spelled out as $F2 to $F7 to test each
        // of them.
        if (word == u"$F2...$F7") {
            for (int n = 2; n <= 7; ++n)
                listed << QStringLiteral("$F%1").arg(n);
        } else if (word.startsWith(u'$')) {
            listed << word;
        }
    }
    // Six memories and four single macros. A macro added to or removed from the help text has to
    // change this count.
    EXPECT_EQ(listed.size(), 10);
    MacroSources sources;
    sources.stationCall = QStringLiteral("F6ABC");
    sources.memberNumber = QStringLiteral("1234");
    sources.firstName = QStringLiteral("Paul");
    sources.memory = [](int n) { return QStringLiteral("M%1").arg(n); };
    for (const QString &macro : listed) {
        QString message = macro;
        ExpandCwMacros(message, sources);
        // An unknown macro would vanish and leave an empty message, so text without a "$" shows
        // that the word was really replaced.
        EXPECT_FALSE(message.isEmpty() || message.contains(u'$')) << macro.toStdString();
        EXPECT_EQ(UnknownCwMacros(macro), QStringList()) << macro.toStdString();
    }

    const QString memory = QStringLiteral("R $MEMBER $RST $F1 $ $MYCALL, $RST K");
    // Words come in order of appearance and once each, although $RST occurs twice. The lone "$" is
    // not reported, and "$MYCALL," is, because the comma belongs to the token.
    EXPECT_EQ(UnknownCwMacros(memory), (QStringList{"$MEMBER", "$RST", "$F1", "$MYCALL,"}));
    for (const QString &word : UnknownCwMacros(memory))
        EXPECT_FALSE(kMacroHelpText.contains(word + u' ')) << word.toStdString();
}

} // namespace
