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

// A pseudo-terminal has no modem lines: keying it fails like a real port
// that went away, with the port named.
TEST(SerialKeyLine, PseudoTerminalRefusesTheModemLines)
{
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(grantpt(master), 0);
    ASSERT_EQ(unlockpt(master), 0);
    const QString name = QString::fromLocal8Bit(ptsname(master));
    {
        SerialKeyLine line;
        if (line.open(name)) {
            EXPECT_FALSE(line.setKeyDown(true));
        }
        EXPECT_TRUE(line.errorText().contains(name)) << line.errorText().toStdString();
    }
    close(master);
}

} // namespace
