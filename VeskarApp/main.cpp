#include "VeskarModel/AppModel.h"
#include "VeskarModel/ShellHooks.h"
#include "VeskarUI/Centring.h"
#include "VeskarUI/DesktopOpener.h"
#include "VeskarUI/DrivePages/DrivePages.h"
#include "VeskarUI/FolderChooser.h"
#include "VeskarUI/MainWindow/MainView.h"

#include <QApplication>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QStyleFactory>
#include <QTimer>

namespace {

// The alert of a catalog that cannot be opened: critical, "Quit" first and
// default; true when the user asked to see the folder.
bool catalogAlert(const AppModel::CatalogAlert& texts) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Veskar"), texts.message);
    box.setInformativeText(texts.informative);
    QPushButton* quit = box.addButton(texts.quit, QMessageBox::AcceptRole);
    QPushButton* show = box.addButton(texts.show, QMessageBox::ActionRole);
    box.setDefaultButton(quit);
    box.activateWindow();
    box.exec();
    return box.clickedButton() == show;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setApplicationName(QStringLiteral("Veskar"));
    QApplication::setApplicationVersion(QStringLiteral(VESKAR_VERSION));
    DesktopOpener::install();
    AppModel::catalogAlert = catalogAlert;

    // Start-up: the drive scope, the catalog (or the alert and exit status 1),
    // the drives and the volumes already mounted.
    AppModel model;

    QMainWindow window;
    window.setObjectName(QStringLiteral("mainWindow"));
    window.setCentralWidget(new MainView(model, &window));
    window.resize(960, 600);

    AppModel::Hooks& hooks = model.hooks();
    hooks.showWindow = [w = QPointer<QMainWindow>(&window)] {
        if (!w) return;
        KeepCentred::opening(w);
        w->show();
        w->raise();
        w->activateWindow();
    };
    hooks.appVersion = QApplication::applicationVersion();
    hooks.chooseFolder = [w = QPointer<QMainWindow>(&window)](const QString& start, const QString& button,
                                                               const QString& message) {
        return FolderChooser::choose(w && w->isVisible() ? w.data() : nullptr, start, button, message);
    };
    DrivePages::install(model);
    ShellHooks::install(model, {QApplication::applicationFilePath(), [] { QApplication::beep(); }});
    // Open at login once for this program after the intro; the release notes of
    // a new version a second after launch.
    model.applyOpenAtLoginOnce(QStringLiteral("veskar"));
    QTimer::singleShot(1000, &model, [&model] { model.checkUpdateNotes(false); });

    // Started at login: no window until the user asks for one.
    if (!QApplication::arguments().contains(QStringLiteral("--login"))) {
        KeepCentred::opening(&window);
        window.show();
    }
    return app.exec();
}
