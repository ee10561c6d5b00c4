#include "VeskarApp/AppDelegate.h"
#include "VeskarModel/Setup/IntroFlow.h"
#include "Platform/PropertyList.h"

#include "VeskarApp/HotKeys.h"
#include "VeskarApp/IdleTime.h"
#include "VeskarApp/PhotoChooser.h"
#include "VeskarApp/Wendle/CombinedApp.h"
#include "VeskarApp/Wendle/WendleWhatsNew.h"
#include "VeskarApp/SettingsKey.h"
#include "VeskarCore/Status/AutoUpdate.h"
#include "VeskarModel/ChecksOff.h"
#include "VeskarModel/ShellHooks.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"
#include "VeskarUI/Backups/BackupWindow.h"
#include "VeskarUI/Centring.h"
#include "VeskarUI/ChecksOff/AsleepView.h"
#include "VeskarUI/CardPage/CardView.h"
#include "VeskarUI/DrivePages/DrivePages.h"
#include "VeskarUI/FolderChooser.h"
#include "VeskarApp/Wendle/TwoAreas.h"
#include "WendleModel/WendleWords.h"
#include "WendleUI/HomeView/HomeWords.h"
#include "WendleUI/RootView/WendleMenus.h"
#include "VeskarUI/Backups/BackUpSheetRow.h"
#include "VeskarUI/Backups/BackupSetupSheetRow.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "VeskarUI/MenuBar/MenuBarController.h"
#include "VeskarApp/SortPromptNotice.h"
#include "VeskarUI/MenuBar/SystemTrayItem.h"
#include "VeskarUI/MenuBar/TrayPopoverController.h"
#include "VeskarUI/Orb/OrbRenderer.h"
#include "VeskarUI/Settings/SettingsView.h"
#include "VeskarUI/Setup/SetupWindowView.h"
#include "VeskarUI/ShootSheets/ShootSheetRows.h"
#include "VeskarUI/Sorting/SortWindow.h"
#include "VeskarUI/UpdateNotes/UpdateNotesView.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QVBoxLayout>
#include <unistd.h>

namespace {

const QString geometryGroup = QStringLiteral("veskar main window");
// The system-tray popover's window does not count as an open window.
const QString trayPopoverName = QStringLiteral("trayPopover");

// Calls `closed` each time its window closes, whoever closed it.
class CloseWatch : public QObject {
public:
    CloseWatch(QWidget* window, std::function<void()> closed) : QObject(window), closed_(std::move(closed)) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Close && event->isAccepted()) closed_();
        return false;
    }

private:
    std::function<void()> closed_;
};

QIcon programIcon() {
    return QIcon::fromTheme(QStringLiteral("veskar"), QIcon(QStringLiteral(":/icons/veskar.svg")));
}

}  // namespace

AppDelegate::AppDelegate(Options options, QObject* parent) : QObject(parent), options_(std::move(options)) {
    // The planning area comes with this program: what the offload area does
    // differently for it is settled before the model or any view exists.
    configureCombinedApp(options_.model, *this);
    // The model opens the catalog at its place (or shows the alert and ends
    // the process); the shell does nothing for that case.
    model_ = std::make_unique<AppModel>(std::move(options_.model));
    wendle_ = std::make_unique<Wendle>(options_.planningFolder, std::move(options_.planning));
    planning().drops().setChoosePhotos([this](const QString& start, const QString& message) {
        return PhotoChooser::choose(window_ && window_->isVisible() ? window_.data() : nullptr, start, message);
    });
    // A quit the shell did not ask for (the session ending the program).
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
            if (!planningEnded_) endPlanning();
        });
    updates_ = options_.updates ? std::move(options_.updates) : std::make_unique<Updates>();
    if (!options_.idle) options_.idle = &IdleTime::seconds;
    if (!options_.endNow) options_.endNow = [] { ::_exit(0); };
    QGuiApplication::setWindowIcon(programIcon());
}

AppDelegate::~AppDelegate() {
    if (window_) {
        QSettings().setValue(geometryGroup + QStringLiteral("/geometry"), window_->saveGeometry());
        delete window_;
    }
    delete setupWindow_;
    delete notesWindow_;
    delete settingsWindow_;
    delete quitAlert_;
    delete unsavedAlert_;
    delete planningAlert_;
    delete hotKeys_;
    hotKeys_ = nullptr;
    trayPopover_.reset();
    menuBar_.reset();
    model_.reset();
}

void AppDelegate::launch() {
    launchedAtLogin_ = options_.arguments.contains(QStringLiteral("--login"));
    // Once the launch steps are done, on the next turn of the event loop (so
    // before the release notes): the planning area introduced, once.
    QMetaObject::invokeMethod(this, [this] { showWendleWhatsNewIfNeeded(*this); }, Qt::QueuedConnection);
    AppModel& m = *model_;
    AppModel::Hooks& hooks = m.hooks();

    OrbRenderer::warmUp({52, 54});
    makeMenuBar();
    setUpNotifications();
    fillWindowHooks();
    tellPlanningProblem();
#ifdef VESKAR_TESTS_BUILT
    // Test switch: a copy that ignores stop, for the quit's time limit in the
    // real program. Only builds with tests honour it.
    if (Platform::PropertyList::boolean(QStringLiteral("VeskarTestMode")).value_or(false) &&
        Platform::PropertyList::boolean(QStringLiteral("VeskarTestCopyNeverStops")).value_or(false))
        m.openCard(QStringLiteral("TEST-COPY")).copyThatNeverStops();
#endif

    // The two global keys, grabbed while checks are on.
    QPointer<AppModel> weak(&m);
    hotKeys_ = new HotKeys([weak] { if (weak) weak->openSort(); },
                           [weak] { if (weak) weak->sideBySide().openBothShortcut(); });
    hotKeys_->set(!m.asleep());
    hooks.windows.asleepChanged = [self = QPointer<AppDelegate>(this)](bool asleep) {
        if (!self) return;
        if (self->hotKeys_) self->hotKeys_->set(!asleep);
        self->menuBar_->refresh();
        self->refreshMenus();
    };

    wireUpdates();
    const bool quiet = m.quietUpdates().takeQuietRelaunch();
    hooks.loginAndUpdates.appVersion = Updates::bundleShortVersion();
    hooks.loginAndUpdates.showUpdateNotes = [self = QPointer<AppDelegate>(this)](const QString& version,
                                                                   const std::vector<UpdateNote>& notes) {
        if (self) self->showUpdateNotesWindow(version, notes);
    };
    if (m.introDone()) m.downloadsWatch().start();
    hooks.windows.closeSetup = [self = QPointer<AppDelegate>(this)] {
        if (!self) return;
        if (self->setupWindow_ && self->setupWindow_->isVisible()) self->setupWindow_->close();
        // The first start's intro ends in the main window, not in a tray item the user may not see.
        if (self->firstIntro_ && !self->model_->introFlow().intro()) {
            self->firstIntro_ = false;
            self->showMainWindow();
        }
    };
    m.openAtLogin().applyOpenAtLoginOnce(QStringLiteral("veskar"));

    if (quiet) {
        // Relaunched by a quiet update: no window; the release notes once the
        // user is back at the computer.
        startQuietWatch();
        return;
    }
    if (m.introDone()) {
        if (launchedAtLogin_ && m.asleep()) {
            emit quitNow();
            return;
        }
        // At login only the tray item shows; without a tray, the window.
        if (!launchedAtLogin_ || !menuBar_->item()) showMainWindow();
    } else {
        firstIntro_ = true;
        m.introFlow().startIntro(false);
    }
    QTimer::singleShot(options_.notesDelayMs, this, [this] { model_->releaseNotes().checkUpdateNotes(false); });
}

void AppDelegate::makeMenuBar() {
    const QPointer<AppDelegate> self(this);
    auto open = [self] { if (self) self->showMainWindow(); };
    auto sort = [self] { if (self) self->model_->openSort(); };
    auto quit = [self] { if (self) self->requestQuit(true); };
    auto status = [self] { if (self && self->trayPopover_) self->trayPopover_->show(false); };
    std::unique_ptr<StatusItem> item;
    if (options_.statusItem) {
        item = options_.statusItem(open, sort, quit);
    } else if (SystemTrayItem::trayAvailable()) {
        item = std::make_unique<SystemTrayItem>(SystemTrayItem::Menu{open, sort, quit, status});
    }
    // A click on the item opens or closes the popover.
    if (item) item->activated = [self] { if (self && self->trayPopover_) self->trayPopover_->toggle(); };
    // The new-downloads nudge reads the model's pending prompt and answers it
    // through these.
    NudgePrompt prompt;
    prompt.title = [self] {
        const std::optional<SortPromptText> text = self ? self->model_->downloadsWatch().promptText() : std::nullopt;
        return text ? text->title : QString();
    };
    prompt.count = [self] {
        if (!self || !self->model_->downloadsWatch().prompt()) return 0;
        return static_cast<int>(self->model_->downloadsWatch().prompt()->size());
    };
    prompt.open = [self] { if (self) self->model_->downloadsWatch().yes(); };
    prompt.hover = [self](bool on) { if (self) self->model_->downloadsWatch().hover(on); };
    menuBar_ = std::make_unique<MenuBarController>(*model_, std::move(item), std::move(prompt));
    if (options_.promptAsNotification.value_or(QGuiApplication::platformName().startsWith(QStringLiteral("wayland"))))
        sortNotice_ = new SortPromptNotice(*model_, options_.bus, this);
    if (menuBar_->item()) trayPopover_ = std::make_unique<TrayPopoverController>(*model_, menuBar_->item());
    // A card that needs the user: the popover, never taking the keyboard; without a tray, the window.
    model_->hooks().windows.needsAttention = [self](const QString&) {
        if (!self) return;
        if (self->trayPopover_) {
            self->trayPopover_->show(true);
        } else {
            self->showMainWindow();
        }
    };
}

void AppDelegate::setUpNotifications() {
    ShellHooks::Powers powers;
    powers.program = options_.program;
    powers.beep = [] { QApplication::beep(); };
    powers.bus = options_.bus;
    powers.clicked = [self = QPointer<AppDelegate>(this)](const QString& card) {
        if (!self) return;
        self->model_->setSelection(card);
        self->showMainWindow();
    };
    ShellHooks::install(*model_, std::move(powers));
}

void AppDelegate::fillWindowHooks() {
    AppModel::Hooks& hooks = model_->hooks();
    const QPointer<AppDelegate> self(this);
    hooks.windows.showWindow = [self] { if (self) self->showMainWindow(); };
    hooks.windows.showSetup = [self] { if (self) self->showSetupWindow(); };
    hooks.windows.showSettings = [self] { if (self) self->showSettingsWindow(); };
    hooks.windows.showSortPrompt = [self] {
        if (!self) return;
        if (self->sortNotice_) self->sortNotice_->show(); else self->menuBar_->showDownloadPrompt();
    };
    hooks.windows.hideSortPrompt = [self](bool opened) {
        if (!self) return;
        if (self->sortNotice_) self->sortNotice_->hide(); else self->menuBar_->hideDownloadPrompt(opened);
    };

    // Hooks the views answer: the folder question.
    hooks.folderPicking.chooseFolder = [self](const QString& start, const QString& button, const QString& message) {
        QWidget* parent = self && self->window_ && self->window_->isVisible() ? self->window_.data() : nullptr;
        return FolderChooser::choose(parent, start, button, message);
    };
    // The drive pages, and the side-by-side windows they and the model open.
    DrivePages::install(*model_);
    // The checks-off notice in place of a drive page.
    AsleepView::install();
    CardPage::install(*model_);
    ShootSheets::install();
    BackUpSheetRow::install();
    BackupSetupSheetRow::install();
    // The backup progress window the runner shows and closes.
    BackupWindow::install(*model_);
    // The sort window; its title shows Ctrl+Alt+B while the program holds that key.
    SortDownloadsView::Options sortOptions;
    sortOptions.shortcutHeld = [self] { return self && self->hotKeys_ && self->hotKeys_->on(); };
    SortWindow::install(*model_, sortOptions);
}

void AppDelegate::wireUpdates() {
    UpdaterDelegate& d = updates_->delegate;
    const QPointer<AppModel> weak(model_.get());
    const QPointer<AppDelegate> self(this);
    AppModel::Hooks& hooks = model_->hooks();
    if (Updater* updater = updates_->controller.get()) {
        hooks.loginAndUpdates.checkForUpdates = [self, updater] { if (self) updater->checkNow(); };
        hooks.loginAndUpdates.autoUpdates = [self, updater] { return self && updater->automatic(); };
        hooks.loginAndUpdates.setAutoUpdates = [self, updater](bool on) { if (self) updater->setAutomatic(on); };
    }
    d.isCopying = [weak] { return weak && weak->copyRunning(); };
    d.isQuietMoment = [self] {
        if (!self) return false;
        const AutoUpdate::Now now = self->model_->quietUpdates().autoUpdateNow(self->options_.idle(), anyWindowOpen());
        return !AutoUpdate::wait(now).has_value();
    };
    d.beforeQuietInstall = [weak] { if (weak) weak->quietUpdates().markQuietRelaunch(); };
}

void AppDelegate::startQuietWatch() {
    auto* timer = new QTimer(this);
    quietWatch_ = timer;
    timer->setInterval(options_.quietWatchMs);
    connect(timer, &QTimer::timeout, this, [this, timer] {
        if (!AutoUpdate::someoneIsBack(options_.idle())) return;
        timer->stop();
        timer->deleteLater();
        model_->releaseNotes().checkUpdateNotes(false);
    });
    timer->start();
}

bool AppDelegate::watchingForReturn() const { return quietWatch_ && quietWatch_->isActive(); }

// ---- Windows ----

void AppDelegate::showMainWindow() {
    if (!window_) {
        auto* window = new QMainWindow;
        window->setObjectName(QStringLiteral("mainWindow"));
        window->setWindowTitle(QStringLiteral("Veskar"));
        window->setAttribute(Qt::WA_QuitOnClose, false);
        // The shell's own minimum first; the area's, which the content applies, over it.
        window->setMinimumSize(900, 540);
        window->resize(1100, 680);
        const QPointer<AppDelegate> self(this);
        window->setCentralWidget(wendle_->mainContent(*window, *model_, [self] {
            if (self) self->openSettingsFromMenu();
        }));
        buildMenus(window);
        const QByteArray saved = QSettings().value(geometryGroup + QStringLiteral("/geometry")).toByteArray();
        if (!saved.isEmpty()) window->restoreGeometry(saved);
        new CloseWatch(window, [window] {
            QSettings().setValue(geometryGroup + QStringLiteral("/geometry"), window->saveGeometry());
        });
        window_ = window;
    }
    KeepCentred::opening(window_);
    window_->show();
    if (window_->isMinimized()) window_->showNormal();
    window_->raise();
    window_->activateWindow();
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
        layout->setSizeConstraint(QLayout::SetFixedSize);
        layout->addWidget(new SetupWindowView(*model_, window));
        const QPointer<AppModel> weak(model_.get());
        new CloseWatch(window, [weak] { if (weak) weak->setupWindowClosed(); });
        setupWindow_ = window;
    }
    KeepCentred::opening(setupWindow_);
    setupWindow_->show();
    setupWindow_->raise();
    setupWindow_->activateWindow();
}

void AppDelegate::showUpdateNotesWindow(const QString& version, const std::vector<UpdateNote>& notes) {
    if (notesWindow_) {
        notesWindow_->close();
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
        options.shortcutsHeld = [self = QPointer<AppDelegate>(this)] {
            return self && self->hotKeys_ && self->hotKeys_->on();
        };
        layout->addWidget(new SettingsView(*model_, SettingsPage::main(), std::move(options), window));
        settingsWindow_ = window;
    }
    KeepCentred::opening(settingsWindow_);
    settingsWindow_->show();
    if (settingsWindow_->isMinimized()) settingsWindow_->showNormal();
    settingsWindow_->raise();
    settingsWindow_->activateWindow();
}

void AppDelegate::openSettingsFromMenu() {
    if (!appMenu_) {
        showSettingsWindow();
        return;
    }
    for (QAction* item : appMenu_->actions()) {
        if (item->shortcut() == QKeySequence(Qt::CTRL | Qt::Key_Comma)) {
            item->trigger();
            return;
        }
    }
}

bool AppDelegate::anyWindowOpen() {
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == trayPopoverName) continue;
        if (w->isWindow() && (w->isVisible() || w->isMinimized())) return true;
    }
    return false;
}

// ---- Menus ----

void AppDelegate::buildMenus(QMainWindow* window) {
    QMenuBar* bar = window->menuBar();
    appMenu_ = bar->addMenu(QStringLiteral("Veskar"));
    QAction* check = appMenu_->addAction(QStringLiteral("Check for Updates…"));
    check->setObjectName(QStringLiteral("checkForUpdates"));
    Updater* updater = updates_->controller.get();
    check->setEnabled(updater != nullptr);
    // Without an updater the item could never be used: it is not shown.
    check->setVisible(updater != nullptr);
    if (updater) connect(check, &QAction::triggered, this, [updater] { updater->checkNow(); });
    appMenu_->addSeparator();
    QAction* settings = appMenu_->addAction(QStringLiteral("Settings…"));
    settings->setObjectName(QStringLiteral("settings"));
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
    // The one Settings… for every window of the program: the planning area's
    // settings while that area is in front of the active main window, else
    // the offload area's.
    settings->setShortcutContext(Qt::ApplicationShortcut);
    connect(settings, &QAction::triggered, this, [this] {
        if (wendle_->settingsKeyIsOurs()) wendle_->openSettings();
        else showSettingsWindow();
    });
    new SettingsKey(*settings, settings);
    QAction* backups = appMenu_->addAction(QStringLiteral("Set up backup drives…"));
    backups->setObjectName(QStringLiteral("setUpBackups"));
    connect(backups, &QAction::triggered, this, [this] {
        showMainWindow();
        model_->backupSetupOffer().setShown(true);
    });
    appMenu_->addSeparator();
    QAction* quit = appMenu_->addAction(QStringLiteral("Quit"));
    quit->setObjectName(QStringLiteral("quit"));
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(quit, &QAction::triggered, this, [this] { requestQuit(true); });

    QMenu* windows = bar->addMenu(QStringLiteral("Window"));
    // Never empty, in either area: the backup items below come and go.
    QAction* minimise = windows->addAction(QStringLiteral("Minimise"));
    minimise->setObjectName(QStringLiteral("minimise"));
    minimise->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(minimise, &QAction::triggered, this, [this] {
        if (window_) window_->showMinimized();
    });
    windows->addSeparator()->setObjectName(QStringLiteral("minimiseDivider"));
    QAction* progress = windows->addAction(QStringLiteral("Backup Progress"));
    progress->setObjectName(QStringLiteral("backupProgress"));
    connect(progress, &QAction::triggered, this, [this] { model_->backupRunner().showWindow(); });
    QAction* divider = windows->addSeparator();
    divider->setObjectName(QStringLiteral("backupProgressDivider"));

    QMenu* help = bar->addMenu(QStringLiteral("Help"));
    QAction* support = help->addAction(QStringLiteral("Contact support…"));
    support->setObjectName(QStringLiteral("contactSupport"));
    connect(support, &QAction::triggered, this, [this] {
        model_->settingsHelp().setAsked(true);
        showSettingsWindow();
    });

    // The planning area's menus, in the bar while that area is in front of the active main window.
    if (auto* areas = qobject_cast<TwoAreas*>(window->centralWidget())) {
        auto* planning = new wendle::WendleMenus(*areas->planning(), *bar, areas);
        const auto follow = [planning, w = wendle_.get()] {
            planning->setActive(w->area() == Wendle::Area::wendle && w->windowInFront());
        };
        connect(wendle_.get(), &Wendle::areaChanged, planning, follow);
        connect(wendle_.get(), &Wendle::windowInFrontChanged, planning, follow);
        follow();
    }

    connect(model_.get(), &AppModel::modelChanged, this, &AppDelegate::refreshMenus);
    refreshMenus();
}

void AppDelegate::refreshMenus() {
    if (!window_ && !appMenu_) return;
    const bool backups = model_->driveList().hasBackupDrives() && !model_->asleep();
    for (const char* name : {"setUpBackups", "backupProgress", "backupProgressDivider", "minimiseDivider"})
        if (QAction* a = action(QString::fromLatin1(name))) a->setVisible(backups);
}

QAction* AppDelegate::action(const QString& objectName) const {
    if (!appMenu_) return nullptr;
    QWidget* bar = appMenu_->parentWidget();
    return bar ? bar->findChild<QAction*>(objectName) : nullptr;
}

// ---- Quitting ----

void AppDelegate::secondLaunch(const QStringList& arguments) {
    if (arguments.contains(QStringLiteral("--sort"))) {
        model_->openSort();
    } else if (arguments.contains(QStringLiteral("--open-both"))) {
        model_->sideBySide().openBothShortcut();
    } else if (!arguments.contains(QStringLiteral("--login"))) {
        showMainWindow();
    }
}

bool AppDelegate::boardsMayGo() {
    if (loseUnsavedBoards_) return true;
    planning().saveAndWait();
    const std::optional<QString> failure = planning().saveFailure();
    if (!failure) return true;
    if (unsavedAlert_) {
        unsavedAlert_->raise();
        unsavedAlert_->activateWindow();
        return false;
    }
    QWidget* parent = window_ && window_->isVisible() ? window_.data() : nullptr;
    auto* box = new QMessageBox(QMessageBox::Warning, wendle::HomeWords::alertTitle(),
                                wendle::WendleWords::couldNotSave(*failure), QMessageBox::NoButton, parent);
    box->setObjectName(QStringLiteral("unsavedBoardsAlert"));
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(wendle::WendleWords::unsavedWhenQuitting());
    QPushButton* keep = box->addButton(wendle::WendleWords::keepTrying(), QMessageBox::RejectRole);
    QPushButton* lose = box->addButton(wendle::WendleWords::quitAndLoseChanges(), QMessageBox::DestructiveRole);
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::buttonClicked, this, [this, lose](QAbstractButton* chosen) {
        if (chosen != lose) {
            planning().saveNow();  // and the next change tries again
            return;
        }
        loseUnsavedBoards_ = true;
        QTimer::singleShot(0, this, [this] { requestQuit(true); });
    });
    unsavedAlert_ = box;
    box->open();
    box->raise();
    box->activateWindow();
    return false;
}

void AppDelegate::requestQuit(bool ask) {
    if (stopStarted_) return;  // already stopping
    if (ask && !boardsMayGo()) return;
    if (unsavedAlert_) unsavedAlert_->close();  // a quit that asks no one answers it
    if (!model_->copyRunning()) {
        endPlanning();
        emit quitNow();
        return;
    }
    if (!ask) {
        stopCopiesAndQuit();
        return;
    }
    if (quitAlert_) {
        quitAlert_->raise();
        quitAlert_->activateWindow();
        return;
    }
    QWidget* parent = window_ && window_->isVisible() ? window_.data() : nullptr;
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Veskar"), quitMessage, QMessageBox::NoButton,
                                parent);
    box->setObjectName(QStringLiteral("quitAlert"));
    box->setInformativeText(quitInformative);
    QPushButton* keep = box->addButton(keepCopying, QMessageBox::RejectRole);
    QPushButton* stop = box->addButton(stopAndQuit, QMessageBox::DestructiveRole);
    box->setDefaultButton(keep);
    box->setEscapeButton(keep);
    box->setAttribute(Qt::WA_DeleteOnClose);
    connect(box, &QMessageBox::buttonClicked, this, [this, stop](QAbstractButton* chosen) {
        if (chosen == stop) stopCopiesAndQuit();
    });
    quitAlert_ = box;
    // Not exec(): the copies' progress and stop handling go on while it shows.
    box->open();
    box->raise();
    box->activateWindow();
}

void AppDelegate::stopCopiesAndQuit() {
    endPlanning();
    if (quitAlert_) quitAlert_->close();  // SIGTERM while the question is open answers it
    model_->stopAllCopies();
    stopStarted_ = model_->now();
    quitPoll_ = new QTimer(this);
    quitPoll_->setInterval(options_.quitPollMs);
    connect(quitPoll_, &QTimer::timeout, this, &AppDelegate::quitTick);
    quitPoll_->start();
}

void AppDelegate::quitTick() {
    ++quitLooks_;
    if (!model_->copyRunning()) {
        quitPoll_->stop();
        endPlanning();  // boards changed while the copies stopped
        emit quitNow();
        return;
    }
    if (model_->now().unixSeconds() - stopStarted_->unixSeconds() > options_.quitLimitSeconds) {
        quitPoll_->stop();
        // A copy that does not stop: the process ends now. Threads joined on
        // the way out would keep it alive, so nothing is joined; a cut catalog
        // transaction is rolled back from its journal at the next start.
        endPlanning();
        if (window_) QSettings().setValue(geometryGroup + QStringLiteral("/geometry"), window_->saveGeometry());
        QSettings().sync();
        options_.endNow();
    }
}

// ---- The planning model ----

void AppDelegate::endPlanning() {
    planningEnded_ = true;
    planning().appWillTerminate();
}

void AppDelegate::commitData() {
    // The logout may still be cancelled, so nothing is deleted here; the
    // clean-up runs when the program really ends.
    planning().saveAndWait();
}

// Without any folder for its boards the planning area stays empty; the
// program goes on (a card copy may be running) and says why once.
void AppDelegate::tellPlanningProblem() {
    if (planning().storage() || !planning().problem()) return;
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Veskar"), *planning().problem());
    box->setObjectName(QStringLiteral("planningAlert"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    planningAlert_ = box;
    box->open();
}
