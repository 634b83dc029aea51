// "Entrée envoie les messages", its mode and the own-call memory of S&P come
// back at the next start as the operator left them.

#include "ProgramRun.h"

#include "entry/LogEngine.h"
#include "windows/TForm_interfaces.h"
#include "windows/TForm_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

namespace {

class EnterSendsKeptTest : public ProgramRun {};

TEST_F(EnterSendsKeptTest, TheBoxTheModeAndTheMemoryComeBackAfterARestart)
{
    auto program = start();
    {
        TForm_main &log = *program->logWindow();
        auto *box = log.findChild<QCheckBox *>(QStringLiteral("CheckBox_entree_envoie"));
        EXPECT_FALSE(box->isChecked());
        box->click();
        log.findChild<QToolButton *>(QStringLiteral("SpeedButton_run_sp"))->click();
        program->engine().enterSends.setOwnCallMemory(4);
        // Every close of the interfaces window saves the settings.
        program->interfacesWindow()->show();
        program->interfacesWindow()->accept();
    }
    program.reset();

    program = start();
    const EnterSendsMessages &enterSends = program->engine().enterSends;
    EXPECT_TRUE(enterSends.ticked());
    EXPECT_EQ(enterSends.mode(), EnterSendsMessages::Mode::SearchAndPounce);
    EXPECT_EQ(enterSends.ownCallMemory(), 4);
    TForm_main &log = *program->logWindow();
    EXPECT_TRUE(log.findChild<QCheckBox *>(QStringLiteral("CheckBox_entree_envoie"))->isChecked());
    EXPECT_EQ(log.findChild<QComboBox *>(QStringLiteral("ComboBox_indicatif_sp"))->currentIndex(), 3);
}

}
