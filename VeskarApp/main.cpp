#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Drives/VolumeClassification.h"

#include <QApplication>
#include <QMainWindow>
#include <cstdio>
#include <exception>
#include <memory>

namespace {

// The one catalog of the process: for now always the normal one, opened with no
// path so that its folder is made first (AppStorage::defaultCatalogPath()).
// Choosing the test catalog (AppStorage::testCatalogPath()) for the fake drive
// scope belongs to the application model's start-up and replaces this function.
std::unique_ptr<Catalog> openCatalog() { return std::make_unique<Catalog>(); }

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Veskar"));

    // Opening also migrates an older catalog. Whatever re-judges drives
    // remembered as cards is installed before this.
    VolumeClassifier::installRoleCarryOver();
    std::unique_ptr<Catalog> catalog;
    try {
        catalog = openCatalog();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Veskar"));
    window.resize(960, 600);
    window.show();
    return app.exec();
}
