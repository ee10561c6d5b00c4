// The tray popover's tests on a private X server: Xvfb is started on a free
// display before the application object, which then talks to it over xcb.
#include "Application.h"
#include "Support/PrivateXServer.h"

#include <QCoreApplication>
#include <gtest/gtest.h>
#include <memory>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

QString trayXvfbMissing;  // why there is no X server, when there is none: the tests then fail with it
std::string trayDisplay;

int main(int argc, char** argv) {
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
    const int result = RUN_ALL_TESTS();
    // The application object lives on to the end of the process, connected to
    // the X server, which stops when `server` goes. Leaks are looked for now,
    // while it still answers: at exit the application's X thread would meet
    // the broken connection while the leak checker holds every thread, and
    // the checker itself has crashed there.
#if defined(__SANITIZE_ADDRESS__)
    __lsan_do_leak_check();
#endif
    return result;
}
