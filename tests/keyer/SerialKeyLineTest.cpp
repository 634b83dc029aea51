#include "keyer/SerialKeyLine.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

namespace {

TEST(SerialKeyLine, PortThatDoesNotExistIsNamedInTheError)
{
    SerialKeyLine line;
    const QString name = QStringLiteral("/dev/ttyZVK-absent");
    EXPECT_FALSE(line.open(name));
    EXPECT_TRUE(line.errorText().contains(name)) << line.errorText().toStdString();
    EXPECT_FALSE(line.setKeyDown(true));
    EXPECT_TRUE(line.errorText().contains(name)) << line.errorText().toStdString();
}

TEST(SerialKeyLine, NeverOpenedPortRefusesToKey)
{
    SerialKeyLine line;
    EXPECT_FALSE(line.setKeyDown(true));
    EXPECT_TRUE(line.errorText().contains(QStringLiteral("(aucun)")));
}

// A pseudo-terminal has no modem lines: the port cannot be made quiet, so
// it is refused at the open, with the port named and the reason in French.
TEST(SerialKeyLine, PseudoTerminalRefusesTheModemLines)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QString name = QString::fromLocal8Bit(ptsname(master));
    {
        SerialKeyLine line;
        EXPECT_FALSE(line.open(name));
        EXPECT_FALSE(line.isOpen());
        const QString error = line.errorText();
        EXPECT_TRUE(error.contains(name)) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("impossible de relâcher DTR/RTS"))) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("error"), Qt::CaseInsensitive)) << error.toStdString();
    }
    close(master);
}

} // namespace
