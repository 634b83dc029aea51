#include <QCoreApplication>

#include <gtest/gtest.h>

// The keyer hands the panel text and the '"' call to the window's thread
// through queued calls: the tests run an event loop for them.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
