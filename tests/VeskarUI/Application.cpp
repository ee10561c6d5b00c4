#include "Application.h"

#include "VeskarUI/DesktopOpener.h"
#include "VeskarUI/Kit/AppStyle.h"

#include <QApplication>
#include <QFont>
#include <QLocale>

void ensureApplication() {
    if (QCoreApplication::instance()) return;
    static int argc = 1;
    static char name[] = "VeskarUITests";
    static char* argv[] = {name, nullptr};
    // Views are drawn the same way on every machine: a fixed locale, scale 1
    // (or the one a ctest entry asks for with VESKAR_TEST_SCALE), the
    // program's style and the bundled font.
    const QByteArray scale = qgetenv("VESKAR_TEST_SCALE");
    qputenv("QT_SCALE_FACTOR", scale.isEmpty() ? QByteArray("1") : scale);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    static QApplication* app = new QApplication(argc, argv);
    QApplication::setStyle(new AppStyle);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    (void)app;
    DesktopOpener::install();
}
