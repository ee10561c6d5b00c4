// The picture-words helper's reading in process: the pictures of words the
// tests draw need an application's fonts.
#include "Support/ProgramEnd/ExitingThreads.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ExitingThreads::install();
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
