#include "VeskarApp/AppDelegate.h"
#include "Common/ProgramSettings.h"
#include "VeskarModel/Setup/IntroFlow.h"
#include "Platform/PropertyList.h"

#include "VeskarApp/HotKeys.h"
#include "VeskarApp/IdleTime.h"
#include "VeskarApp/PhotoChooser.h"
#include "VeskarApp/ProgramKey.h"
#include "VeskarApp/Wendle/CombinedApp.h"
#include "VeskarApp/Wendle/WendleWhatsNew.h"
#include "VeskarCore/Status/AutoUpdate.h"
#include "VeskarModel/ShellHooks.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"
#include "VeskarUI/Backups/BackupWindow.h"
#include "VeskarUI/ChecksOff/AsleepView.h"
#include "VeskarUI/CardPage/CardView.h"
#include "VeskarUI/DrivePages/DrivePages.h"
#include "VeskarUI/FolderChooser.h"
#include "VeskarUI/Backups/BackUpSheetRow.h"
#include "VeskarUI/Backups/BackupSetupSheetRow.h"
#include "VeskarUI/MenuBar/MenuBarController.h"
#include "VeskarApp/SortPromptNotice.h"
#include "VeskarUI/MenuBar/SystemTrayItem.h"
#include "VeskarUI/MenuBar/TrayArrival.h"
#include "VeskarUI/MenuBar/TrayPopoverController.h"
#include "VeskarUI/Orb/OrbRenderer.h"
#include "VeskarUI/ShootSheets/ShootSheetRows.h"
#include "VeskarUI/Sorting/SortWindow.h"

#include <QApplication>
#include <QIcon>
#include <QMainWindow>
#include <QMessageBox>
#include <QTimer>
#include <memory>
#include <unistd.h>

namespace {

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
    wendle::WendleModel::OpenedStore store = options_.planningStore
                                                 ? std::move(*options_.planningStore)
                                                 : wendle::WendleModel::openStore(options_.planningFolder);
    options_.planningStore.reset();
    wendle_ = std::make_unique<Wendle>(std::move(store), std::move(options_.planning));
    planning().drops().setChoosePhotos([this](const QString& start, const QString& message) {
        return PhotoChooser::choose(window_ && window_->isVisible() ? window_.data() : nullptr, start, message);
    });
    // A quit the shell did not ask for (the session ending the program).
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
            if (!planningEnded_) endPlanning();
        });
    updates_ = options_.updates ? std::move(options_.updates) : std::make_unique<Updates>();
    if (!options_.idle) options_.idle = &IdleTime::ask;
    if (!options_.endNow) options_.endNow = [] { ::_exit(0); };
    QGuiApplication::setWindowIcon(programIcon());
    // Ctrl+Q quits from any window, the main window made or not, as the Quit item does.
    new ProgramKey(quitKey, [this] { requestQuit(true); }, this);
    // Ctrl+Comma opens the planning settings while the planning area is in
    // front of the active main window; everywhere else, the main window made
    // or not (the set-up window of a first start), what the Settings… item opens.
    auto* settings = new ProgramKey(settingsKey, [this] {
        if (wendle_->settingsKeyIsOurs()) wendle_->openSettings();
        else openSettingsFromMenu();
    }, this);
    settings->takeOverShortcutWhen([this] { return wendle_->settingsKeyIsOurs(); });
}

AppDelegate::~AppDelegate() {
    // The program's keys go first: they answer a key pressed in any window by
    // reaching the main window's menu, the model and the planning area, which
    // all go below (as children they would outlive them all).
    qDeleteAll(findChildren<ProgramKey*>(Qt::FindDirectChildrenOnly));
    if (window_) {
        ProgramSettings::setValue(geometryKey(), window_->saveGeometry());
        delete window_;
    }
    // The process may end right after: nothing given to the settings is left unwritten.
    ProgramSettings::flush();
    delete setupWindow_;
    delete notesWindow_;
    delete settingsWindow_;
    delete quitAlert_;
    delete unsavedAlert_;
    delete planningAlert_;
    delete hotKeys_;
    hotKeys_ = nullptr;
    delete trayArrival_;
    trayPopover_.reset();
    menuBar_.reset();
    endModelWork();
    model_.reset();
}

void AppDelegate::launch() {
    launchedAtLogin_ = options_.arguments.contains(QStringLiteral("--login"));
    // Once the launch steps are done, on the next turn of the event loop (so
    // before the release notes): the planning area introduced, once; not in
    // a start that quits again at once, which would mark it introduced unseen.
    QMetaObject::invokeMethod(this, [this] {
        if (!endsAtOnce_) showWendleWhatsNewIfNeeded(*this);
    }, Qt::QueuedConnection);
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
    // Every text that names a key reads the model's holds, told at each change.
    const auto tellHolds = [keys = hotKeys_, model = &m] {
        for (const HotKeys::Key key : {HotKeys::Key::sort, HotKeys::Key::openBoth})
            model->globalKeys().setHold(key, keys->hold(key));
    };
    connect(hotKeys_, &HotKeys::changed, &m, tellHolds);
    hotKeys_->set(!m.asleep());
    tellHolds();  // also where nothing can be grabbed, which `changed` never tells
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
            endsAtOnce_ = true;
            emit quitNow();
            return;
        }
        // A start for one of the two keys' actions (the desktop's shortcut
        // where the program holds no global keys) does that action, as a
        // later start would. At login only the tray item shows; without a
        // tray, the window.
        if (options_.arguments.contains(QStringLiteral("--sort")) ||
            options_.arguments.contains(QStringLiteral("--open-both"))) {
            secondLaunch(options_.arguments);
        } else if (!launchedAtLogin_ || !menuBar_->item()) {
            showMainWindow();
        }
    } else {
        firstIntro_ = true;
        m.introFlow().startIntro(false);
    }
    QTimer::singleShot(options_.notesDelayMs, this, [this] { model_->releaseNotes().checkUpdateNotes(false); });
}

std::unique_ptr<StatusItem> AppDelegate::trayItem() {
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
    return item;
}

void AppDelegate::trayArrived() {
    if (menuBar_->item()) return;
    std::unique_ptr<StatusItem> item = trayItem();
    if (!item) return;
    menuBar_->setItem(std::move(item));
    trayPopover_ = std::make_unique<TrayPopoverController>(*model_, menuBar_->item());
    // From here the toolkit follows the tray itself: a panel restarted gets
    // the item again.
    trayArrival_->deleteLater();
}

void AppDelegate::makeMenuBar() {
    const QPointer<AppDelegate> self(this);
    // The desktop's tray may come later (a panel starting after the program
    // at login): watched for from before the first look, so none is missed.
    if (!options_.statusItem) {
        trayArrival_ = new TrayArrival(options_.bus, this);
        connect(trayArrival_, &TrayArrival::arrived, this, &AppDelegate::trayArrived);
    }
    std::unique_ptr<StatusItem> item = trayItem();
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
    if (menuBar_->item()) {
        trayPopover_ = std::make_unique<TrayPopoverController>(*model_, menuBar_->item());
        delete trayArrival_;
    }
    // A card that needs the user: the popover, never taking the keyboard; without a tray, the window.
    model_->hooks().windows.needsAttention = [self](const QString&) {
        if (!self) return;
        if (self->trayPopover_) {
            self->trayPopover_->show(true);
        } else {
            self->showCardsWindow();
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
        self->showCardsWindow();
    };
    ShellHooks::install(*model_, std::move(powers));
}

void AppDelegate::fillWindowHooks() {
    AppModel::Hooks& hooks = model_->hooks();
    const QPointer<AppDelegate> self(this);
    // The offload model's window is its own area's: a card or a folder sheet
    // it asks for is never left behind the boards.
    hooks.windows.showWindow = [self] { if (self) self->showCardsWindow(); };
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
    // The sort window.
    SortWindow::install(*model_);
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
    d.isQuietMoment = [self](std::function<void(bool)> answer) {
        if (!self) return answer(false);
        self->options_.idle(self, [self, answer = std::move(answer)](double idle) {
            const AutoUpdate::Now now = self->model_->quietUpdates().autoUpdateNow(idle, anyWindowOpen());
            answer(!AutoUpdate::wait(now).has_value());
        });
    };
    d.beforeQuietInstall = [weak] { return weak ? weak->quietUpdates().markQuietRelaunch() : Tasks::done(); };
    d.quietInstallFailed = [weak] {
        if (weak) weak->quietUpdates().unmarkQuietRelaunch();
    };
}

void AppDelegate::startQuietWatch() {
    auto* timer = new QTimer(this);
    quietWatch_ = timer;
    timer->setInterval(options_.quietWatchMs);
    // One question at a time; an answer that comes once the watch has ended is dropped.
    const auto asking = std::make_shared<bool>(false);
    connect(timer, &QTimer::timeout, this, [this, timer, asking] {
        if (*asking) return;
        *asking = true;
        options_.idle(timer, [this, timer, asking](double idle) {
            *asking = false;
            if (!timer->isActive() || !AutoUpdate::someoneIsBack(idle)) return;
            timer->stop();
            timer->deleteLater();
            model_->releaseNotes().checkUpdateNotes(false);
        });
    });
    timer->start();
}

bool AppDelegate::watchingForReturn() const { return quietWatch_ && quietWatch_->isActive(); }

void AppDelegate::secondLaunch(const QStringList& arguments) {
    if (arguments.contains(QStringLiteral("--sort"))) {
        model_->openSort();
    } else if (arguments.contains(QStringLiteral("--open-both"))) {
        model_->sideBySide().openBothShortcut();
    } else if (!arguments.contains(QStringLiteral("--login"))) {
        showMainWindow();
    }
}

// ---- The planning model ----

bool AppDelegate::commitData() {
    // The logout may still be cancelled, so nothing is deleted here; the
    // clean-up runs when the program really ends.
    planning().saveAndWait();
    if (!planning().saveFailure() && !model_->copyRunning()) return true;
    // Boards whose last changes could not be written, or a copy: the user is
    // asked as a quit asks, and the session is held meanwhile.
    requestQuit(true);
    return false;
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
