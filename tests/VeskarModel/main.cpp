#include "Support/ProgramEnd/ExitingThreads.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The app model lives on the thread of an application object; its steps need the
// event loop, which the tests run (Harness.h).
int main(int argc, char** argv) {
    ExitingThreads::install();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The model's pools and the D-Bus threads run while a death test forks.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    return RUN_ALL_TESTS();
}
