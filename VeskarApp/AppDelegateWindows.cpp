// The program's windows: made on first use, kept, shown again.
#include "VeskarApp/AppDelegate.h"
#include "Common/ProgramSettings.h"

#include "VeskarApp/Wendle/TwoAreas.h"
#include "VeskarUI/Centring.h"
#include "VeskarUI/Settings/SettingsView.h"
#include "VeskarUI/Setup/SetupWindowView.h"
#include "VeskarUI/UpdateNotes/UpdateNotesView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMainWindow>
#include <QMenu>
#include <QVBoxLayout>

namespace {

// Part of the stored key "veskar main window/geometry": changing it leaves an already saved window
// position unread.
const QString geometryGroup = QStringLiteral("veskar main window");
// The system-tray popover's window does not count as an open window.
const QString trayPopoverName = QStringLiteral("trayPopover");

// Calls `closed` each time its window closes, whoever closed it.
class CloseWatch : public QObject {
public:
    // The watch is the window's child and is deleted with it, so a callback may hold the bare
    // window pointer. Anything else a callback uses can go sooner and needs its own guard, as the
    // set-up window's does for the model.
    CloseWatch(QWidget* window, std::function<void()> closed) : QObject(window), closed_(std::move(closed)) {
        window->installEventFilter(this);
    }

protected:
    // The filter runs before the window handles the close, so the callback still sees the window
    // as it was on screen. Returning false lets the close go on.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close && event->isAccepted()) closed_();
        return false;
    }

private:
    std::function<void()> closed_;
};

}  // namespace

// The close watch, the restore in showMainWindow and endPastLimit share this key; they must agree,
// or a saved position is not found again.
QString AppDelegate::geometryKey() { return geometryGroup + QStringLiteral("/geometry"); }

// The first call builds the window; later ones only bring it back, with its content and menus as
// they were left.
void AppDelegate::showMainWindow() {
    if (!window_) {
        auto* window = new QMainWindow;
        window->setObjectName(QStringLiteral("mainWindow"));
        window->setWindowTitle(QStringLiteral("Veskar"));
        // Closing the last window does not end the program: quitting goes through requestQuit,
        // which asks about unsaved boards and running copies.
        window->setAttribute(Qt::WA_QuitOnClose, false);
        // The shell's own minimum first; the area's, which the content applies, over it.
        window->setMinimumSize(900, 540);
        window->resize(1100, 680);
        const QPointer<AppDelegate> self(this);
        window->setCentralWidget(wendle_->mainContent(*window, *model_, [self] {
            if (self) self->openSettingsFromMenu();
        }));
        // Only after setCentralWidget: buildMenus looks for TwoAreas in the central widget and
        // adds the planning menus only if it finds it.
        buildMenus(window);
        // Restored after the resize above, so 1100 by 680 holds only while nothing has been saved.
        const QByteArray saved = ProgramSettings::value(geometryKey()).toByteArray();
        if (!saved.isEmpty()) window->restoreGeometry(saved);
        new CloseWatch(window, [window] {
            ProgramSettings::setValue(geometryKey(), window->saveGeometry());
        });
        window_ = window;
    }
    KeepCentred::opening(window_);
    window_->show();
    // Back from the taskbar as it went there: a maximised or full-screen window stays so.
    if (window_->isMinimized())
        window_->setWindowState((window_->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    window_->raise();
    window_->activateWindow();
}

// The area is switched before the window shows, so the window does not come up on the planning
// area first.
void AppDelegate::showCardsWindow() {
    if (wendle_->area() != Wendle::Area::veskar) wendle_->setArea(Wendle::Area::veskar);
    showMainWindow();
}

void AppDelegate::showSetupWindow() {
    if (!setupWindow_) {
        // The set-up window; the intro and the folder set-up put their views in it.
        auto* window = new QWidget;
        window->setObjectName(QStringLiteral("setupWindow"));
        window->setWindowTitle(QStringLiteral("Set up Veskar"));
        window->setAttribute(Qt::WA_QuitOnClose, false);
        window->resize(584, 680);
        // Its content follows the model; the window takes the content's fixed size.
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        // The layout keeps the window at its content's size hint, so it grows and shrinks with the
        // content and the user cannot resize it.
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addWidget(new SetupWindowView(*model_, window));
        const QPointer<AppModel> weak(model_.get());
        new CloseWatch(window, [weak] { if (weak) weak->setupWindowClosed(); });
        setupWindow_ = window;
    }
    KeepCentred::opening(setupWindow_);
    setupWindow_->show();
    if (setupWindow_->isMinimized()) setupWindow_->showNormal();
    setupWindow_->raise();
    setupWindow_->activateWindow();
}

// Built anew on each call, unlike the other windows, because the view takes its version and notes
// when it is made.
void AppDelegate::showUpdateNotesWindow(const QString& version, const std::vector<UpdateNote>& notes) {
    if (notesWindow_) {
        notesWindow_->close();
        // Deleted from the event loop, since this call may come from one of the old window's own
        // handlers.
        notesWindow_->deleteLater();
    }
    auto* window = new QWidget;
    window->setObjectName(QStringLiteral("notesWindow"));
    window->setWindowTitle(QStringLiteral("What's new in Veskar"));
    window->setAttribute(Qt::WA_QuitOnClose, false);
    auto* layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new UpdateNotesView(version, notes, [window] { window->close(); }, window));
    window->setFixedSize(UpdateNotesView::fullSize.width(), UpdateNotesView::heightFor(notes));
    notesWindow_ = window;
    KeepCentred::opening(window);
    window->show();
    window->raise();
    window->activateWindow();
}

void AppDelegate::showSettingsWindow() {
    if (!settingsWindow_) {
        auto* window = new QWidget;
        window->setObjectName(QStringLiteral("settingsWindow"));
        window->setWindowTitle(QStringLiteral("Settings"));
        window->setAttribute(Qt::WA_QuitOnClose, false);
        auto* layout = new QVBoxLayout(window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        SettingsView::Options options;
        layout->addWidget(new SettingsView(*model_, SettingsPage::main(), std::move(options), window));
        settingsWindow_ = window;
    }
    KeepCentred::opening(settingsWindow_);
    settingsWindow_->show();
    if (settingsWindow_->isMinimized()) settingsWindow_->showNormal();
    settingsWindow_->raise();
    settingsWindow_->activateWindow();
}

// Triggers the menu's own item, so both ways in run the same handler. The item is found by its
// key: if none has settingsKey, nothing opens. Before the menus exist, the window is shown
// directly.
void AppDelegate::openSettingsFromMenu() {
    if (!appMenu_) {
        showSettingsWindow();
        return;
    }
    for (QAction* item : appMenu_->actions()) {
        if (item->shortcut() == QKeySequence(settingsKey)) {
            item->trigger();
            return;
        }
    }
}

// Looks at every top-level widget, not just the windows made here, so an open question such as the
// quit alert counts too.
bool AppDelegate::anyWindowOpen() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == trayPopoverName) continue;
        // A window closed while minimised keeps its minimised state: closed, it is not open.
        if (w->isWindow() && (w->isVisible() || (w->isMinimized() && !w->isHidden()))) return true;
    }
    return false;
}
