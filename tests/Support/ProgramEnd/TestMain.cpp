// The main of the test programs that need no application object of their own.
#include "ExitingThreads.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ExitingThreads::install();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
