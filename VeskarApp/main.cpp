#include "VeskarApp/AppDelegate.h"
#include "VeskarApp/SettingsOrigin.h"
#include "VeskarApp/SingleInstance.h"
#include "VeskarApp/StartUpOffload.h"
#include "VeskarApp/StartUpPlanning.h"
#include "VeskarApp/StartUpSettings.h"
#include "Common/ProgramSettings.h"
#include "VeskarUI/DesktopOpener.h"
#include "VeskarUI/Kit/AppStyle.h"
#include "Platform/LargeBlocks.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QSessionManager>
#include <QSocketNotifier>
#include <csignal>
#include <cstring>
#include <sys/socket.h>
#include <unistd.h>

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

// SIGTERM (and SIGINT, SIGHUP: Ctrl+C or the terminal closed on a program
// started from one) reaches the event loop through a socket pair: the handler
// only writes one byte.
int termPipe[2] = {-1, -1};

void onTerm(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(termPipe[0], &byte, 1);
}

// Under Wayland no program places its own windows (the tray's nudge, the
// side-by-side windows) and the global keys need X11: unless the user chose a
// platform, the program runs on XWayland.
void preferXWayland(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("WAYLAND_DISPLAY") || !qEnvironmentVariableIsSet("DISPLAY")) return;
    if (qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) return;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0) return;
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
}

}  // namespace

int main(int argc, char** argv) {
    Platform::giveLargeBlocksBack();
    preferXWayland(argc, argv);
    QApplication app(argc, argv);
    QApplication::setStyle(new AppStyle);
    SettingsOrigin::nameTheProgram();
    QApplication::setApplicationVersion(QStringLiteral(VESKAR_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral("veskar"));
    // Closing the last window leaves the program running, with no window.
    QApplication::setQuitOnLastWindowClosed(false);

    // One program per user: a later start hands over its arguments and ends.
    SingleInstance instance;
    switch (instance.start(QApplication::arguments().mid(1))) {
    case SingleInstance::Start::Handed:
        return 0;
    case SingleInstance::Start::Busy: {
        // Another program holds the boards: this one opens nothing.
        QMessageBox box(QMessageBox::Critical, QStringLiteral("Veskar"), SingleInstance::busyMessage());
        box.setInformativeText(SingleInstance::busyAdvice());
        box.exec();
        return 1;
    }
    case SingleInstance::Start::Listening:
    case SingleInstance::Start::Failed:
        break;
    }

    // The settings, read off this thread, before anything that reads them is made.
    StartUpSettings::read();
    DesktopOpener::install();

    AppDelegate::Options options;
    options.model.catalogAlert = catalogAlert;
    options.arguments = QApplication::arguments();
    options.program = QApplication::applicationFilePath();
    // The offload area's catalog opened and its first state read, off this thread too.
    options.model.readAhead = StartUpOffload::read(options.model.catalogPath);
    // And the planning store opened and its files read. Not when the catalog
    // could not be opened: the model's alert ends this start, and a damaged
    // boards file set aside here would be told to nobody.
    if (!options.model.readAhead->openFailure) options.planningStore = StartUpPlanning::open(options.planningFolder);
    AppDelegate delegate(std::move(options));
    QObject::connect(&delegate, &AppDelegate::quitNow, &app, &AppDelegate::endEventLoop, Qt::QueuedConnection);
    QObject::connect(&instance, &SingleInstance::arrived, &delegate, &AppDelegate::secondLaunch);

    // SIGTERM, SIGINT, SIGHUP: no one to ask; copies are stopped and waited
    // for as after the alert, and the boards are written before the end.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, termPipe) == 0) {
        auto* notifier = new QSocketNotifier(termPipe[1], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &delegate, [&delegate] {
            char byte = 0;
            [[maybe_unused]] const ssize_t n = ::read(termPipe[1], &byte, 1);
            delegate.requestQuit(false);
        });
        struct sigaction action {};
        action.sa_handler = onTerm;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &action, nullptr);
        // A start that was told to ignore these (nohup, a shell's background
        // job) goes on ignoring them.
        for (const int sig : {SIGINT, SIGHUP}) {
            struct sigaction before {};
            if (::sigaction(sig, nullptr, &before) == 0 && before.sa_handler != SIG_IGN)
                ::sigaction(sig, &action, nullptr);
        }
    }
    // The desktop's logout: during a copy, or while the boards cannot be
    // written, the logout waits and the user is asked.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &delegate, [&delegate](QSessionManager& manager) {
        if (!delegate.commitData() && manager.allowsInteraction()) manager.cancel();
    });

    delegate.launch();
    // Later starts' arguments are taken from here on; a start that came
    // earlier has been waiting for this.
    instance.serve();
    const int status = app.exec();
    ProgramSettings::flush();
    return status;
}
