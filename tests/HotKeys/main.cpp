// The global keys' tests run on a private X server: Xvfb is started on a free
// display before the application object, which then talks to it over xcb.
#include "Support/PrivateXServer.h"
#include "Support/ProgramEnd/ExitingThreads.h"

#include <QApplication>
#include <gtest/gtest.h>
#include <memory>

QString xvfbMissing;  // why there is no X server, when there is none: the tests then fail with it

int main(int argc, char** argv) {
    ExitingThreads::install();
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        QCoreApplication app(argc, argv);
        return RUN_ALL_TESTS();
    }
    const auto server = std::make_unique<PrivateXServer>("800x600x24");
    if (server->display().empty()) {
        xvfbMissing = QString::fromStdString(server->failure());
        // The application object would abort on a display it cannot reach.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        qputenv("DISPLAY", QByteArray::fromStdString(server->display()));
        qunsetenv("WAYLAND_DISPLAY");  // a plain X server: no Wayland session around it
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
