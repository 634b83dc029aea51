#include <QApplication>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {

// Without ptykey a pseudo-terminal refuses the modem-line requests.
bool ptykeyLoaded()
{
    int master = -1;
    int slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0)
        return false;
    int lines = 0;
    const bool answered = ioctl(master, TIOCMGET, &lines) == 0;
    close(slave);
    close(master);
    return answered;
}

} // namespace

// Each run logs its line changes to a file of its own in memory: ptykey
// opens it at the first change, after this.
int main(int argc, char **argv)
{
    const std::string log = "/dev/shm/zvk-ptykey-" + std::to_string(getpid()) + ".log";
    setenv("PTYKEY_LOG", log.c_str(), 1);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    if (!testing::GTEST_FLAG(list_tests) && !ptykeyLoaded()) {
        fprintf(stderr, "ptykey.so is not preloaded (LD_PRELOAD): these tests need it\n");
        return 1;
    }
    const int result = RUN_ALL_TESTS();
    unlink(log.c_str());
    return result;
}
