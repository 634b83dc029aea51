#include <QCoreApplication>

#include <gtest/gtest.h>

// The shared log talks to its server from a thread and answers through
// queued signals: the tests need an event loop.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
