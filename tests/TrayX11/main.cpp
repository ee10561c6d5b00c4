// The tray popover's tests on a private X server: Xvfb is started on a free
// display before the application object, which then talks to it over xcb.
#include "Application.h"
#include "Support/PrivateXServer.h"
#include "Support/ProgramEnd/ExitingThreads.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

QString trayXvfbMissing;  // why there is no X server, when there is none: the tests then fail with it
std::string trayDisplay;

int main(int argc, char** argv) {
    ExitingThreads::install();
    ::testing::InitGoogleTest(&argc, argv);
    if (::testing::GTEST_FLAG(list_tests)) {
        QCoreApplication app(argc, argv);
        return RUN_ALL_TESTS();
    }
    const auto server = std::make_unique<PrivateXServer>("1280x800x24");
    if (server->display().empty()) {
        trayXvfbMissing = QString::fromStdString(server->failure());
        // The application object would abort on a display it cannot reach.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    } else {
        trayDisplay = server->display();
        qputenv("DISPLAY", QByteArray::fromStdString(trayDisplay));
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    ensureApplication();
    return RUN_ALL_TESTS();
}
