// The interfaces window as the program opens it on a first start.

#include "ProgramRun.h"

#include "windows/TForm_interfaces.h"

#include <QApplication>
#include <QLabel>
#include <QScreen>
#include <QTableWidget>
#include <QTest>

namespace {

class InterfacesWindowTest : public ProgramRun {};

// Without a saved place the window is put at (700, 340) and grows to what
// its layout needs when shown: it is moved back inside the screen.
TEST_F(InterfacesWindowTest, AFirstPlaceKeepsTheWholeWindowOnTheScreen)
{
    auto program = start();
    TForm_interfaces &window = *program->interfacesWindow();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect screen = window.screen()->availableGeometry();
    ASSERT_GE(screen.width(), window.frameGeometry().width()) << "the window is larger than the test screen";
    EXPECT_TRUE(screen.contains(window.frameGeometry()))
        << window.frameGeometry().x() << "," << window.frameGeometry().y() << " " << window.frameGeometry().width()
        << "x" << window.frameGeometry().height();
    window.hide();
}

// A word that looks like a macro but is none is pointed out as the memory
// is typed, and the note goes once the memory is right.
TEST_F(InterfacesWindowTest, AnUnknownMacroIsPointedOutAsTheMemoryIsTyped)
{
    auto program = start();
    TForm_interfaces &window = *program->interfacesWindow();
    auto *memories = window.findChild<QTableWidget *>(QStringLiteral("StringGrid_memoires"));
    auto *note = window.findChild<QLabel *>(QStringLiteral("Label_macros_inconnues"));
    window.show();
    EXPECT_FALSE(note->isVisible());
    memories->item(7, 1)->setText(QStringLiteral("R $MEMBER $rst K"));
    EXPECT_TRUE(note->isVisible());
    EXPECT_TRUE(note->text().contains(QStringLiteral("INSERT : $MEMBER $RST"))) << note->text().toStdString();
    memories->item(7, 1)->setText(QStringLiteral("R $LOGGEDCALL 599 $MYNRZVK K"));
    EXPECT_FALSE(note->isVisible());
    window.hide();
}

// "/dev/ttyS0", as the help writes ports, is the port "ttyS0" of the list.
TEST(SerialPortNames, AFullPathIsTheListedPort)
{
    EXPECT_EQ(TForm_interfaces::shortPortName(QStringLiteral("/dev/ttyUSB0")), QStringLiteral("ttyUSB0"));
    EXPECT_EQ(TForm_interfaces::shortPortName(QStringLiteral("ttyUSB0")), QStringLiteral("ttyUSB0"));
    for (const QString &port : TForm_interfaces::ListSerialPorts().split(u',', Qt::SkipEmptyParts))
        EXPECT_TRUE(TForm_interfaces::IsPortPresent(QStringLiteral("/dev/") + port)) << port.toStdString();
    EXPECT_FALSE(TForm_interfaces::IsPortPresent(QStringLiteral("/dev/")));
}

} // namespace
