#include "Support/ProgramEnd/ExitingThreads.h"

#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ExitingThreads::install();
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VeskarTests"));
    QCoreApplication::setApplicationName(QStringLiteral("WendleModelTests"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
