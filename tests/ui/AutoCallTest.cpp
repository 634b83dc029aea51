/*
 * Drives the automatic-call window on the real clock: repetition ticked, a 2 second pause chosen,
 * and a spy waiting for the repeat signal. The last test goes through accept() instead, to see
 * which typed pauses it takes.
 */
#include "windows/TForm_automatique.h"

#include "support/RecordingDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class AutoCallTest : public testing::Test {
protected:
    void SetUp() override
    {
        window.setIntervalIndex(0); // 2 seconds
        window.findChild<QCheckBox *>(QStringLiteral("CheckBox_repetition"))->setChecked(true);
    }

    // Built in this order: the window needs the dialogs, the spy needs the window.
    RecordingDialogs dialogs;
    TForm_automatique window{dialogs};
    QSignalSpy repeats{&window, &TForm_automatique::repeatRequested};
};

TEST_F(AutoCallTest, RepeatsAfterThePauseThatFollowsTheMessage)
{
    window.startRepetitionIfWanted(true); // F1's message is still going out
    // 2500 ms outlast the 2 s pause, so silence here shows that the pause has not begun before
    // messageFinished().
    EXPECT_FALSE(repeats.wait(2500));
    window.messageFinished();
    EXPECT_TRUE(repeats.wait(3000));
}

TEST_F(AutoCallTest, AnyOtherKeyStopsIt)
{
    window.startRepetitionIfWanted(false);
    window.stopRepetition();
    EXPECT_FALSE(repeats.wait(2500));
}

TEST_F(AutoCallTest, ClosingTakesThePauseAndRefusesANonNumber)
{
    auto *interval = window.findChild<QComboBox *>(QStringLiteral("ComboBox_repetition"));
    interval->setEditText(QStringLiteral("dix"));
    window.show();
    window.accept();
    EXPECT_TRUE(window.isVisible()); // stays open, nothing saved
    EXPECT_EQ(dialogs.errors.size(), 1);
    interval->setEditText(QStringLiteral("9"));
    window.accept();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(window.pauseSeconds(), 9);
}

}
