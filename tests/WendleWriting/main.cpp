#include "Support/ProgramEnd/ExitingThreads.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

// The writer's calls run a local event loop on the calling thread; Qt's
// network needs an application object for it.
int main(int argc, char** argv) {
    ExitingThreads::install();
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
