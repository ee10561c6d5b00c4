#include "Support/ProgramEnd/ExitingThreads.h"
#include "VeskarUI/Kit/AppStyle.h"

#include <QApplication>
#include <QFont>
#include <QLocale>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ExitingThreads::install();
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Scale 1 unless a run asks for another (the zoom's rest at scale 2 has a ctest entry of its own).
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) qputenv("QT_SCALE_FACTOR", "1");
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VeskarTests"));
    QCoreApplication::setApplicationName(QStringLiteral("WendleUITests"));
    QApplication::setStyle(new AppStyle);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 10));
    QApplication::setPalette(QPalette(QColor(236, 236, 236)));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
