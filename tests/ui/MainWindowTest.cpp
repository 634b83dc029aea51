#include "LogWindowFixture.h"

#include "entry/EntryKeys.h"
#include "windows/LogGrid.h"

#include "support/FileSizeLimit.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>

namespace {

using MainWindowTest = LogWindowFixture;

// The message boxes up, modal or not.
QList<QMessageBox *> visibleBoxes()
{
    QList<QMessageBox *> shown;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
            shown << box;
    }
    return shown;
}

TEST_F(MainWindowTest, TypesARealTimeQsoIntoTheGrid)
{
    type(QStringLiteral("f6qqq \r"));
    EXPECT_EQ(cell(ColCall, 1), QStringLiteral("F6QQQ"));
    EXPECT_EQ(cell(ColMember, 1), QStringLiteral("1234"));
    EXPECT_EQ(cell(ColFirstName, 1), QStringLiteral("Jean"));
    EXPECT_EQ(cell(ColDate, 1), QStringLiteral("14/03/2026"));
    EXPECT_EQ(cell(ColTime, 1), QStringLiteral("10:05"));
    EXPECT_EQ(engine.log.rowCount(), 3);
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral("(1 QSO)")));
    EXPECT_EQ(window.scoreLabel()->text(), QStringLiteral("  5 pts  x  1 multis  = 5"));
    EXPECT_EQ(workFileSize(), 3 * 328);

    type(QStringLiteral("f6qqq/p "));
    EXPECT_EQ(cell(ColMultiplier, 2), QStringLiteral("*** DUPE ***"));
    EXPECT_EQ(engine.session.row(), 2);
    EXPECT_EQ(engine.session.col(), ColMember);
}

TEST_F(MainWindowTest, TypesADeferredQsoThroughTheMasks)
{
    setDeferred();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Vous passez maintenant en saisie en temps différé")});
    EXPECT_EQ(window.modeLabel()->text(), QStringLiteral("   Saisie en temps différé   "));
    EXPECT_EQ(cell(ColTime, 1), QString());
    clickCell(1, ColDate);
    type(QStringLiteral("140326"));
    EXPECT_EQ(cell(ColDate, 1), QStringLiteral("14/03/26"));
    EXPECT_EQ(engine.session.col(), ColTime);
    type(QStringLiteral("1015"));
    EXPECT_EQ(cell(ColTime, 1), QStringLiteral("10:15"));
    EXPECT_EQ(engine.session.col(), ColCall);
    type(QStringLiteral("f5abc \r"));
    EXPECT_EQ(engine.log.rowCount(), 3);
    EXPECT_EQ(cell(ColMember, 1), QStringLiteral("77"));
    EXPECT_EQ(engine.session.row(), 2);
    EXPECT_EQ(engine.session.col(), ColDate);
    EXPECT_EQ(boxes.texts.size(), 1);
}

// Each date and time box, in both modes, answered with Return: the operator
// finds his cell as he left it, puts the value right and logs the next QSO.
// (A date before the QSO above is only a warning: it goes on to the time.)
TEST_F(MainWindowTest, AfterEachDateOrTimeBoxTypingGoesOn)
{
    struct Case {
        const char *name;
        bool deferred; // deferred: the entry row; real time: a logged QSO
        int col;
        const char *before; // typed first, without a box
        const char *wrong;
        QString message;
        const char *right;
        const char *cellAfter;
    };
    const Case cases[] = {
        {"invalid date", true, ColDate, "", "310226", kInvalidDateMessage, "140326", "14/03/26"},
        {"invalid time", true, ColTime, "140326", "2561", kInvalidTimeMessage, "1030", "10:30"},
        {"earlier time", true, ColTime, "140326", "1015", kEarlierTimeMessage, "1030", "10:30"},
        {"invalid date", false, ColDate, "", "310226", kInvalidDateMessage, "150326", "15/03/26"},
        {"invalid time", false, ColTime, "", "2561", kInvalidTimeMessage, "1015", "10:15"},
        {"earlier time", false, ColTime, "", "1005", kEarlierTimeMessage, "1015", "10:15"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.deferred ? "deferred, " : "real time, ") + c.name);
        engine.session.setRealTimeMode(!c.deferred);
        startWith({{"80", "F6QQQ", "1234", "10:10"}, {"80", "F5ABC", "77", "10:20"}});
        boxes.texts.clear();
        const int row = c.deferred ? 3 : 2;
        if (c.deferred) {
            clickCell(row, ColDate);
            type(QString::fromUtf8(c.before));
        } else {
            doubleClickCell(row, c.col);
        }
        press(Qt::Key_Home);
        type(QString::fromUtf8(c.wrong));
        EXPECT_EQ(boxes.texts, QStringList{c.message});
        EXPECT_EQ(engine.session.row(), row);
        EXPECT_EQ(engine.session.col(), c.col);
        EXPECT_EQ(keysTarget(), window.Grille()->editor());

        press(Qt::Key_Home);
        type(QString::fromUtf8(c.right));
        EXPECT_EQ(cell(c.col, row), QString::fromUtf8(c.cellAfter));
        EXPECT_EQ(boxes.texts.size(), 1);
        EXPECT_EQ(cell(ColCall, 2), QStringLiteral("F5ABC"));

        if (c.deferred && c.col == ColDate)
            type(QStringLiteral("1030"));
        if (!c.deferred)
            clickCell(3, ColCall);
        type(QStringLiteral("f4aaa \r"));
        ASSERT_EQ(engine.log.rowCount(), 5);
        EXPECT_EQ(cell(ColCall, 3), QStringLiteral("F4AAA"));
        EXPECT_EQ(cell(ColMember, 3), QStringLiteral("NM"));
        EXPECT_EQ(workFileSize(), 5 * 328);
    }
}

TEST_F(MainWindowTest, ABoxWhileACallIsTypedLeavesTheCallBeingTyped)
{
    // The backup drive cannot be written: a folder under a plain file.
    TestFiles::write(dir.filePath(QStringLiteral("plain")), "x");
    engine.entryModes.setBackupFolder([this] { return dir.filePath(QStringLiteral("plain/drive")); });
    type(QStringLiteral("f6al"));
    clock.advanceMs(EntryModes::kBackupPeriodMs);
    window.Timer1Timer();
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.texts.size(), 1);
    EXPECT_EQ(engine.log.rowCount(), 2); // the Return that closed the box logged nothing

    type(QStringLiteral("a"));
    EXPECT_EQ(cell(ColCall, 1), QStringLiteral("F6ALA"));
    type(QStringLiteral(" \r"));
    EXPECT_EQ(engine.log.rowCount(), 3);
    EXPECT_EQ(workFileSize(), 3 * 328);
}

TEST_F(MainWindowTest, TheBackupCopyCountsFromTheWindowsCreation)
{
    QTemporaryDir drive;
    engine.entryModes.setBackupFolder([&drive] { return drive.path(); });
    const QString copy = QDir(drive.path()).filePath(QStringLiteral("TEST.ZVK"));
    clock.advanceMs(6 * 60 * 1000);
    window.startLogging(); // the station window's OK, once more
    clock.advanceMs(4 * 60 * 1000);
    window.Timer1Timer();
    EXPECT_TRUE(QFileInfo::exists(copy));
}

TEST_F(MainWindowTest, InsertThenDeleteRemovesTheInsertedRow)
{
    startWith({{"80", "F6QQQ", "1234"}, {"80", "F5ABC", "77"}, {"80", "F4AAA", "NM"}});
    clickCell(2, ColCall);
    window.findChild<QToolButton *>(QStringLiteral("SpeedButton_inserer"))->click();
    EXPECT_EQ(window.Grille()->currentIndex(), viewIndex(2, ColCall));
    EXPECT_EQ(cell(ColCall, 2), QString());

    window.findChild<QToolButton *>(QStringLiteral("SpeedButton_supprimer"))->click();
    QCoreApplication::processEvents();
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Voulez-vous réellement supprimer ce QSO ?")});
    ASSERT_EQ(engine.log.rowCount(), 5);
    EXPECT_EQ((QStringList{cell(ColCall, 1), cell(ColCall, 2), cell(ColCall, 3)}),
              (QStringList{QStringLiteral("F6QQQ"), QStringLiteral("F5ABC"), QStringLiteral("F4AAA")}));
    EXPECT_EQ(window.Grille()->currentIndex(), viewIndex(2, ColCall));
}

TEST_F(MainWindowTest, ALoggedTimeOrDateIsOvertypedDigitByDigit)
{
    startWith({{"80", "F6QQQ", "1234", "10:10"}, {"80", "F5ABC", "77", "10:20"}});

    doubleClickCell(1, ColTime);
    press(Qt::Key_Home);
    type(QStringLiteral("08"));
    EXPECT_EQ(cell(ColTime, 1), QStringLiteral("10:10")); // not taken until typed whole
    EXPECT_EQ(engine.session.col(), ColTime);
    type(QStringLiteral("30"));
    EXPECT_EQ(cell(ColTime, 1), QStringLiteral("08:30"));
    EXPECT_EQ(engine.session.col(), ColCall);
    EXPECT_EQ(cell(ColCall, 1), QStringLiteral("F6QQQ"));

    doubleClickCell(1, ColDate);
    ASSERT_TRUE(window.Grille()->editor());
    EXPECT_EQ(window.Grille()->editor()->displayText(), QStringLiteral("14/03/26"));
    press(Qt::Key_Home);
    type(QStringLiteral("13"));
    EXPECT_EQ(engine.session.col(), ColDate);
    type(QStringLiteral("0326"));
    EXPECT_EQ(cell(ColDate, 1), QStringLiteral("13/03/26"));
    EXPECT_EQ(engine.session.col(), ColTime);
    EXPECT_EQ(cell(ColTime, 1), QStringLiteral("08:30"));
    EXPECT_TRUE(boxes.texts.isEmpty());
}

TEST_F(MainWindowTest, TheOpenDialogStartsOnTheWorkingFilePattern)
{
    QString nameField;
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&nameField] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        if (auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
            nameField = edit->text();
        dialog->reject();
    });
    poll.start();
    window.findChild<QToolButton *>(QStringLiteral("SpeedButton_open"))->click();
    EXPECT_EQ(nameField, QStringLiteral("*.ZVK"));
}

// The working file on a full medium, saved on its own thread as in the
// program: one box when saving starts to fail, a red notice while it fails,
// and the whole log on disk at the first save that succeeds.
TEST_F(MainWindowTest, AFullMediumIsSaidOnceAndNoticedUntilASaveSucceeds)
{
    engine.workFile.setBackgroundSaving(true);
    const auto logQso = [this](const char *call) {
        type(QString::fromLatin1(call) + QStringLiteral(" \r"));
        engine.workFile.waitForSaves();
        QCoreApplication::processEvents();
    };
    logQso("f6qqq");
    ASSERT_EQ(workFileSize(), 3 * 328);
    EXPECT_FALSE(window.saveNotice()->isVisible());
    {
        FileSizeLimit full(3 * 328);
        for (const char *call : {"f5abc", "w1aw", "dl1abc"})
            logQso(call);
        // One box, beside the window: the calls typed while it is up went
        // to the grid, and it is still there for the operator to read.
        EXPECT_TRUE(boxes.texts.isEmpty());
        const QList<QMessageBox *> aside = visibleBoxes();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_TRUE(aside.first()->text().contains(QStringLiteral("n'a pas pu être enregistré")));
        EXPECT_EQ(cell(ColCall, 3), QStringLiteral("W1AW"));
        EXPECT_TRUE(window.saveNotice()->isVisible());
        EXPECT_TRUE(window.saveNotice()->text().contains(QStringLiteral("LOG NON ENREGISTRÉ")));
        EXPECT_EQ(workFileSize(), 3 * 328);
    }
    EXPECT_EQ(cell(ColCall, 4), QStringLiteral("DL1ABC"));
    logQso("ja1xyz");
    EXPECT_FALSE(window.saveNotice()->isVisible());
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(visibleBoxes().size(), 1);
    EXPECT_EQ(engine.log.rowCount(), 7);
    EXPECT_EQ(workFileSize(), 7 * 328);
    engine.workFile.setBackgroundSaving(false);
}

}
