#include "LogWindowFixture.h"

#include "support/RecordingCwSender.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QToolButton>

namespace {

// The log window with "Entrée envoie les messages" ticked through its box;
// what the keys send is recorded as the keyer was given it (macros and '"'
// not yet expanded). Memory 10, the own call of S&P, is left empty.
class EnterSendsMessagesTest : public LogWindowFixture {
protected:
    void SetUp() override
    {
        LogWindowFixture::SetUp();
        engine.setCwSender(cw);
        engine.memories.setText(1, QStringLiteral("cq zvk"));
        engine.memories.setText(4, QStringLiteral("de f5xyz"));
        engine.memories.setText(8, QStringLiteral("5nn \" $LOGGEDCALL $MYNRZVK"));
        engine.memories.setText(9, QStringLiteral("tu \" $name"));
    }

    QCheckBox *enterSendsBox() const { return window.findChild<QCheckBox *>(QStringLiteral("CheckBox_entree_envoie")); }
    QString nextShown() const
    {
        QLabel *next = window.nextMessageLabel();
        return next->isVisible() ? next->text() : QString();
    }

    // Each character is typed as the operator types it, except:
    // '\r' Return, '^' Ctrl+Return, '@' Alt+R, '#' Insert, '+' keypad plus.
    void keys(const QString &sequence)
    {
        for (const QChar c : sequence) {
            if (c == u'^')
                press(Qt::Key_Return, Qt::ControlModifier);
            else if (c == u'@')
                press(Qt::Key_R, Qt::AltModifier);
            else if (c == u'#')
                press(Qt::Key_Insert);
            else if (c == u'+')
                press(Qt::Key_Plus, Qt::KeypadModifier);
            else
                type(QString(c));
        }
    }

    RecordingCwSender cw{engine.keyer};
};

struct Case {
    const char *name;
    bool ticked;
    bool workedBefore; // F6QQQ already in the log on this band
    const char *keys;
    QStringList sent;
    const char *loggedCall; // the QSO logged last, or null for none
    const char *loggedMember;
};

// Run: CQ, the exchange, then the log and the closing message, which names
// the QSO just logged. S&P (Alt+R): the own call, then the exchange with the
// call written in as the QSO is logged. Unticked, the keys are those of
// every day.
const Case kCases[] = {
    {"RunEmptyCallCallsCq", true, false, "\r", {QStringLiteral(" CQ ZVK")}, nullptr, nullptr},
    {"RunWholeQso", true, false, "f6qqq\r\r",
     {QStringLiteral("5NN \" $LOGGEDCALL $MYNRZVK"), QStringLiteral("TU F6QQQ Jean")}, "F6QQQ", "1234"},
    {"RunCqThenWholeQso", true, false, "\rf5abc\r\r",
     {QStringLiteral(" CQ ZVK"), QStringLiteral("5NN \" $LOGGEDCALL $MYNRZVK"), QStringLiteral("TU F5ABC Hélène")}, "F5ABC", "77"},
    {"RunNonMember", true, false, "dl1abc\r\r",
     {QStringLiteral("5NN \" $LOGGEDCALL $MYNRZVK"), QStringLiteral("TU DL1ABC ")}, "DL1ABC", "NM"},
    {"RunDuplicateGetsQsoB4", true, true, "f6qqq\r", {QStringLiteral("F6QQQ QSO B4")}, nullptr, nullptr},
    {"RunOwnCallSendsNothing", true, false, "f5xyz\r", {}, nullptr, nullptr},
    {"RunSpaceThenReturnLogs", true, false, "f6qqq \r", {QStringLiteral("TU F6QQQ Jean")}, "F6QQQ", "1234"},
    {"RunInsertByHandThenReturn", true, false, "f6qqq #\r",
     {QStringLiteral("5NN \" $LOGGEDCALL $MYNRZVK"), QStringLiteral("TU F6QQQ Jean")}, "F6QQQ", "1234"},
    {"RunCtrlReturnLogsSilently", true, false, "f6qqq^", {}, "F6QQQ", "1234"},
    {"RunCtrlReturnAfterExchange", true, false, "f6qqq\r^",
     {QStringLiteral("5NN \" $LOGGEDCALL $MYNRZVK")}, "F6QQQ", "1234"},
    {"SearchEmptyCallSendsNothing", true, false, "@\r", {}, nullptr, nullptr},
    {"SearchWholeQso", true, false, "@f6qqq\r\r",
     {QStringLiteral(" $MYCALL"), QStringLiteral("5NN F6QQQ F6QQQ $MYNRZVK")}, "F6QQQ", "1234"},
    {"SearchDuplicateNotCalled", true, true, "@f6qqq\r", {}, nullptr, nullptr},
    {"SearchCtrlReturnLogsSilently", true, false, "@f5abc\r^", {QStringLiteral(" $MYCALL")}, "F5ABC", "77"},
    {"SearchThenRunAgain", true, false, "@@\r", {QStringLiteral(" CQ ZVK")}, nullptr, nullptr},
    {"UntickedReturnLogsWithoutSending", false, false, "f6qqq\r", {}, "F6QQQ", "1234"},
    {"UntickedEmptyReturnSendsNothing", false, false, "\r@\r^", {}, nullptr, nullptr},
    {"UntickedKeysAsEveryDay", false, false, "f6qqq #+",
     {QStringLiteral("5NN \" $LOGGEDCALL $MYNRZVK"), QStringLiteral("TU F6QQQ Jean")}, "F6QQQ", "1234"},
};

void PrintTo(const Case &c, std::ostream *os)
{
    *os << c.name;
}

class EnterSendsMessagesCases : public EnterSendsMessagesTest, public testing::WithParamInterface<Case> {};

TEST_P(EnterSendsMessagesCases, SendsAndLogs)
{
    const Case &c = GetParam();
    if (c.workedBefore) {
        startWith({{"80", "F6QQQ", "1234", "09:50"}});
        clickCell(engine.log.lastRow(), ColCall);
    }
    if (c.ticked)
        enterSendsBox()->click();
    const int qsosBefore = engine.log.rowCount() - 2;
    keys(QString::fromLatin1(c.keys));

    EXPECT_EQ(cw.sent, c.sent);
    const int qsos = engine.log.rowCount() - 2;
    if (c.loggedCall) {
        ASSERT_EQ(qsos, qsosBefore + 1);
        EXPECT_EQ(cell(ColCall, qsos), QString::fromLatin1(c.loggedCall));
        EXPECT_EQ(cell(ColMember, qsos), QString::fromLatin1(c.loggedMember));
        EXPECT_EQ(cell(ColTime, qsos), QStringLiteral("10:05"));
        // The working file holds the QSO at once, as after any QSO.
        EXPECT_EQ(workFileSize(), (qsos + 2) * 328);
        EXPECT_EQ(engine.session.row(), engine.log.lastRow());
        EXPECT_EQ(engine.session.col(), ColCall);
    } else {
        EXPECT_EQ(qsos, qsosBefore);
    }
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Keys, EnterSendsMessagesCases, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<Case> &info) { return std::string(info.param.name); });

// The exchange step leaves the cursor on the number, where a number heard
// otherwise is typed over the list's before Return logs it.
TEST_F(EnterSendsMessagesTest, RunExchangeWaitsOnTheNumber)
{
    enterSendsBox()->click();
    keys(QStringLiteral("f6qqq\r"));
    EXPECT_EQ(engine.session.col(), ColMember);
    EXPECT_EQ(cell(ColMember, 1), QStringLiteral("1234"));
    EXPECT_EQ(cell(ColFirstName, 1), QStringLiteral("Jean"));
    EXPECT_EQ(engine.log.rowCount(), 2);
}

TEST_F(EnterSendsMessagesTest, ShowsWhatReturnSendsNext)
{
    EXPECT_EQ(nextShown(), QString());
    enterSendsBox()->click();
    EXPECT_EQ(nextShown(), QStringLiteral("Entrée : F1 (appel)"));
    enterSendsBox()->click();
    EXPECT_EQ(nextShown(), QString());
    enterSendsBox()->click();
    keys(QStringLiteral("f6qqq"));
    EXPECT_EQ(nextShown(), QStringLiteral("Entrée : INSERT (échange)"));
    keys(QStringLiteral("\r"));
    EXPECT_EQ(nextShown(), QStringLiteral("Entrée : + (enregistre, mémoire 9)"));
    keys(QStringLiteral("\r"));
    EXPECT_EQ(nextShown(), QStringLiteral("Entrée : F1 (appel)"));

    auto *mode = window.findChild<QToolButton *>(QStringLiteral("SpeedButton_run_sp"));
    EXPECT_EQ(mode->text(), QStringLiteral("Run"));
    keys(QStringLiteral("@"));
    EXPECT_EQ(mode->text(), QStringLiteral("S&&P"));
    EXPECT_EQ(nextShown(), QStringLiteral("Entrée : rien (tapez l'indicatif)"));
    keys(QStringLiteral("f6qqq"));
    EXPECT_EQ(nextShown(), QStringLiteral("Entrée : rien (doublon)"));
    keys(QStringLiteral("\b\b\b\b\bf5abc"));
    EXPECT_EQ(nextShown(), QStringLiteral("Entrée : mémoire 10 (mon indicatif)"));
    engine.enterSends.setOwnCallMemory(4);
    cw.sent.clear();
    EXPECT_EQ(window.findChild<QComboBox *>(QStringLiteral("ComboBox_indicatif_sp"))->currentIndex(), 3);
    EXPECT_EQ(nextShown(), QStringLiteral("Entrée : F4 (mon indicatif)"));
    keys(QStringLiteral("\r"));
    EXPECT_EQ(cw.sent, QStringList{QStringLiteral(" DE F5XYZ")});
    EXPECT_EQ(nextShown(), QStringLiteral("Entrée : INSERT (échange) et enregistre"));

    // Deferred entry and an unticked box: Return is Return again.
    setDeferred();
    EXPECT_EQ(nextShown(), QString());
    keys(QStringLiteral("\r"));
    EXPECT_EQ(cw.sent.size(), 1);
}

// S&P: a QSO Return cannot log (no band) gets no exchange on the air; once
// the band is put right, Return sends it and logs.
TEST_F(EnterSendsMessagesTest, SearchSendsNoExchangeForAQsoThatCannotBeLogged)
{
    enterSendsBox()->click();
    keys(QStringLiteral("@f5abc\r"));
    engine.log.setCell(ColBand, 1, QString());
    keys(QStringLiteral("\r"));
    EXPECT_EQ(cw.sent, QStringList{QStringLiteral(" $MYCALL")});
    EXPECT_EQ(engine.log.rowCount(), 2);
    EXPECT_EQ(engine.session.col(), ColBand);
    engine.log.setCell(ColBand, 1, QStringLiteral("40"));
    engine.session.setCol(ColMember);
    keys(QStringLiteral("\r"));
    EXPECT_EQ(cw.sent, (QStringList{QStringLiteral(" $MYCALL"), QStringLiteral("5NN F5ABC F5ABC $MYNRZVK")}));
    EXPECT_EQ(engine.log.rowCount(), 3);
    EXPECT_EQ(cell(ColBand, 1), QStringLiteral("40"));
}

// On a logged QSO being corrected, Return validates the correction as it
// always does and sends nothing; the entry row takes over afterwards.
TEST_F(EnterSendsMessagesTest, ACorrectionIsValidatedWithoutSending)
{
    startWith({{"80", "F6QQQ", "1234", "09:50"}});
    enterSendsBox()->click();
    doubleClickCell(1, ColMember);
    EXPECT_EQ(nextShown(), QString());
    keys(QStringLiteral("\b\b\b\b77\r"));
    EXPECT_EQ(cell(ColMember, 1), QStringLiteral("77*"));
    EXPECT_TRUE(cw.sent.isEmpty());
    EXPECT_EQ(engine.log.rowCount(), 3);
    EXPECT_EQ(engine.session.row(), 2);
    EXPECT_EQ(nextShown(), QStringLiteral("Entrée : F1 (appel)"));
}

}
