// The document reader's readers in process: QPdfWriter needs an application's fonts.
#include "Support/ProgramEnd/ExitingThreads.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ExitingThreads::install();
    QGuiApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
