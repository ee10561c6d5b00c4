#include "Application.h"

#include "VeskarUI/DesktopOpener.h"

#include <QGuiApplication>

void ensureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "VeskarUITests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
    DesktopOpener::install();
}
