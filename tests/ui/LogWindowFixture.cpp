/*
 * Sets up a log window on its own folders, with a country file, two members and a station, then
 * gives the tests the operator's hands: keys, clicks and buttons sent as real Qt events. Keys go
 * to whichever widget has the focus, and events are processed after each one so that a test reads
 * the settled state. Message boxes are answered by a timer, since they would otherwise block the
 * test.
 */
#include "LogWindowFixture.h"

#include "windows/LogGrid.h"
#include "windows/LogTableModel.h"

#include "support/TestFiles.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QTest>
#include <QToolButton>

BoxAnswerer::BoxAnswerer()
{
    // A box runs its own event loop, where this timer goes on firing.
    m_poll.setInterval(5);
    connect(&m_poll, &QTimer::timeout, this, &BoxAnswerer::answer);
    m_poll.start();
}

void BoxAnswerer::answer()
{
    // Other modal windows give null here and are left to the test that opened them.
    auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!box || !box->isVisible())
        return;
    // The text is taken before the key, which may close the box.
    texts << box->text();
    QTest::keyClick(box, key);
}

void LogWindowFixture::SetUp()
{
    QDir(folders.ConfigDir).mkpath(QStringLiteral("."));
    QFile::copy(TestFiles::shipped(QStringLiteral("cty_wt.dat")),
                QDir(folders.ConfigDir).filePath(QStringLiteral("cty_wt.dat")));
    // The é of Hélène is written as a single CP1252 byte, not as UTF-8.
    TestFiles::writeCp1252(QDir(folders.DatabaseDir).filePath(QStringLiteral("ZVK_mini_2021.csv")),
                           QStringLiteral("F6QQQ;1234;Jean;\nF5ABC;77;Hélène;\n"));
    ASSERT_TRUE(engine.countries.BuildCountryTable());
    engine.station.StationCall = QStringLiteral("F5XYZ");
    engine.station.StationContinent = QStringLiteral("EU");
    engine.info.WorkFileName = QDir(folders.ContestFilesDir).filePath(QStringLiteral("TEST.ZVK"));
    engine.info.WorkFileTitle = QStringLiteral("TEST.ZVK");
    engine.book.ResetLogGrid();
    window.show();
    window.startLogging();
    // Focus, and with it every typed key, depends on the window being active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
}

QWidget *LogWindowFixture::keysTarget()
{
    // A window is activated through the window system, a moment after a box
    // closes: the operator's next key comes later than that.
    if (!QTest::qWaitFor([] { return QApplication::focusWidget() != nullptr; }))
        return nullptr;
    return QApplication::focusWidget();
}

void LogWindowFixture::type(const QString &text)
{
    for (const QChar c : text) {
        // Asked again for each character, since the one before may have moved the focus or opened
        // a box.
        QWidget *target = keysTarget();
        ASSERT_NE(target, nullptr) << "no widget has the keys before " << c.toLatin1();
        if (c == u'\r')
            QTest::keyClick(target, Qt::Key_Return);
        else if (c == u'\b')
            QTest::keyClick(target, Qt::Key_Backspace);
        else
            QTest::keyClicks(target, QString(c));
        QCoreApplication::processEvents();
    }
}

void LogWindowFixture::press(int key, Qt::KeyboardModifiers modifiers)
{
    QWidget *target = keysTarget();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, Qt::Key(key), modifiers);
    QCoreApplication::processEvents();
}

QModelIndex LogWindowFixture::viewIndex(int row, int col) const
{
    return window.Grille()->logModel()->indexOf(row, col);
}

void LogWindowFixture::clickCell(int row, int col)
{
    LogGrid *grid = window.Grille();
    // Clicks are aimed at the viewport, whose coordinates visualRect() uses.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(viewIndex(row, col)).center());
    QCoreApplication::processEvents();
}

void LogWindowFixture::doubleClickCell(int row, int col)
{
    LogGrid *grid = window.Grille();
    // Taken once, so that both clicks land on the same point even if the first one scrolls the
    // grid.
    const QPoint at = grid->visualRect(viewIndex(row, col)).center();
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
    QCoreApplication::processEvents();
}

void LogWindowFixture::startWith(std::initializer_list<QsoLine> qsos)
{
    // The rows go straight into the log without passing through the keys, so the calculation is
    // asked for afterwards.
    fillLog(engine.log, qsos);
    engine.session.CalculClick();
}

void LogWindowFixture::setDeferred()
{
    window.findChild<QToolButton *>(QStringLiteral("SpeedButton_differe"))->click();
    QCoreApplication::processEvents();
}

qint64 LogWindowFixture::workFileSize() const
{
    // A new QFileInfo each time avoids a cached size; a file that does not exist counts as 0.
    return QFileInfo(engine.info.WorkFileName).size();
}
