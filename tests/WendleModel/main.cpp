/*
 * Runs the GoogleTest cases inside a QGuiApplication, but exits with 1 when PrivateBus::whyNot
 * gives a reason against the session bus.
 */
#include "Support/PrivateBus.h"
#include "Support/ProgramEnd/ExitingThreads.h"

#include <QGuiApplication>
#include <cstdio>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ExitingThreads::install();
    // Built before InitGoogleTest, so Qt takes its own options out of argc and argv first.
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VeskarTests"));
    QCoreApplication::setApplicationName(QStringLiteral("WendleModelTests"));
    ::testing::InitGoogleTest(&argc, argv);
    // Listed anywhere; run only on a private session bus, or none.
    if (!GTEST_FLAG_GET(list_tests))
        if (const std::optional<QString> why = PrivateBus::whyNot()) {
            std::fprintf(stderr, "these tests run on a private session bus or none: %s\n", qPrintable(*why));
            return 1;
        }
    return RUN_ALL_TESTS();
}
