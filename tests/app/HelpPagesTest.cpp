/*
 * Opens help pages from a temporary folder that holds just one of the two pages, and checks both
 * the call to the browser and the message shown. The callback given to HelpPages stands for the
 * browser: it records the URL and returns the answer the case asks for, so no real browser starts.
 */
#include "app/HelpPages.h"

#include "support/RecordingDialogs.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(HelpPages, OpensAShippedPageAndSaysWhenItCannot)
{
    QTemporaryDir dir;
    TestFiles::write(dir.filePath(kProgramHelpPage), "<html></html>");
    struct Case {
        QString page;
        bool browserAnswers;
        bool browserCalled;
        QString error; // the start of the message, empty when none
    };
    // The last case expects no call of the callback, so its browserAnswers value plays no part.
    const Case cases[] = {
        {kProgramHelpPage, true, true, {}},
        {kProgramHelpPage, false, true, "La page d'aide n'a pas pu être ouverte"},
        {kInterfacesHelpPage, true, false, "La page d'aide est introuvable :\n" + dir.filePath(kInterfacesHelpPage)},
    };
    for (const Case &c : cases) {
        RecordingDialogs dialogs;
        QList<QUrl> opened;
        const HelpPages help(dir.path(), dialogs, [&](const QUrl &url) {
            opened << url;
            return c.browserAnswers;
        });
        help.open(c.page);
        const std::string name = c.page.toStdString();
        if (c.browserCalled)
            EXPECT_EQ(opened, QList<QUrl>{QUrl::fromLocalFile(dir.filePath(c.page))}) << name;
        else
            EXPECT_TRUE(opened.isEmpty()) << name;
        if (c.error.isEmpty()) {
            EXPECT_TRUE(dialogs.errors.isEmpty()) << name;
        } else {
            // ASSERT and not EXPECT: first() on an empty list must not be reached.
            ASSERT_EQ(dialogs.errors.size(), 1) << name;
            EXPECT_TRUE(dialogs.errors.first().startsWith(c.error)) << dialogs.errors.first().toStdString();
            EXPECT_TRUE(dialogs.errors.first().contains(dir.filePath(c.page))) << name;
        }
    }
}

}
