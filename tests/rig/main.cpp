#include <QCoreApplication>

#include <gtest/gtest.h>

// The rig is followed through sockets and timers: the tests need an event
// loop, which QTest::qWaitFor runs.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
