#include "Support/ProgramEnd/ExitingThreads.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The share client's network calls and the switch-offs' timers need an
// application object; the tests run its event loop while they wait.
int main(int argc, char** argv) {
    ExitingThreads::install();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
