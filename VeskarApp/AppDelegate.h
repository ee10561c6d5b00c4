#pragma once
#include "VeskarApp/Updates.h"
#include "VeskarApp/Wendle/Wendle.h"
#include "VeskarModel/AppModel.h"
#include "VeskarUI/MenuBar/StatusItem.h"
#include "WendleModel/WendleModel.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

#include <QMainWindow>
#include <QMessageBox>

class HotKeys;
class MenuBarController;
class TrayArrival;
class TrayPopoverController;
class SortPromptNotice;
class QAction;
class QMenu;
class QTimer;

// The running program around the app model: it makes the model (which opens
// the catalog), runs the launch steps in their order, owns the windows, the
// menus, the two global keys, the clicks on card notifications and quitting.
// Closing the last window does not quit: the program stays with no window.
class AppDelegate : public QObject {
    Q_OBJECT
public:
    // What the program is started with; tests give the rest.
    struct Options {
        AppModel::Setup model;           // catalog path, clock …
        QStringList arguments;           // the process's arguments
        // Asks for the seconds since the last input, answered on the GUI thread
        // while the context lives; none: IdleTime::ask.
        std::function<void(QObject* context, std::function<void(double)> answer)> idle;
        std::unique_ptr<Updates> updates;  // none: the program's own (no updater)
        QDBusConnection bus = QDBusConnection::sessionBus();
        QString program;                 // the program's path, for the autostart entry
        // Ends the process at once, joining nothing (the quit's time limit);
        // none: _exit with status 0.
        std::function<void()> endNow;
        // Called once the quit's time limit passed, just before the wait for
        // the setting writes still queued; none: nothing.
        std::function<void()> endingSettingWrites;
        // The planning store's folder in the user's data folder, and what the
        // planning model is made with.
        QString planningFolder = QString::fromLatin1(wendle::WendleModel::kFolder);
        wendle::WendleModel::Setup planning;
        // That store already opened and read off the GUI thread (StartUpPlanning);
        // none: opened here, on the calling thread.
        std::optional<wendle::WendleModel::OpenedStore> planningStore;
        // The tray item, given its menu's three actions; none: the desktop's
        // system tray where there is one. An answer of none: no tray.
        std::function<std::unique_ptr<StatusItem>(std::function<void()> open, std::function<void()> sort,
                                                  std::function<void()> quit)>
            statusItem;
        // The new-downloads prompt as a notification in place of the nudge;
        // none: where no nudge can be placed (a Wayland platform).
        std::optional<bool> promptAsNotification;
        // Timers, tunable by tests; the program's own values. How often a
        // quiet relaunch looks whether someone is back; the wait before the
        // release notes; how often a quit looks whether the copies stopped, and
        // how long it waits for them before it ends the process; and how long
        // that end then waits for the setting writes still queued.
        int quietWatchMs = 5000;
        int notesDelayMs = 1000;
        int quitPollMs = 200;
        double quitLimitSeconds = 20;
        int settingWritesLimitMs = 2000;
    };

    // The quit alert's texts.
    static inline const QString quitMessage = QStringLiteral("A copy is still running");
    static inline const QString quitInformative = QStringLiteral(
        "If Veskar quits now, the copy stops, and the files it hadn't finished need copying again. "
        "Nothing on the card is changed.");
    static inline const QString keepCopying = QStringLiteral("Keep copying");
    static inline const QString stopAndQuit = QStringLiteral("Stop the copy and quit");

    explicit AppDelegate(Options options, QObject* parent = nullptr);
    ~AppDelegate() override;

    // The launch steps, once the application object runs.
    void launch();

    AppModel& model() { return *model_; }
    // The shell's planning side, made at start-up and kept to the end, and
    // its model; that never ends the program: without any store it runs
    // empty and says so.
    Wendle& wendle() { return *wendle_; }
    wendle::WendleModel& planning() { return wendle_->model(); }
    QMessageBox* planningAlert() const { return planningAlert_; }
    // The desktop's session asks for unsaved work: the boards are written now.
    // True when the session may end the program now; false when a copy runs
    // or the boards' last changes could not be written, and the user is asked
    // as a quit asks (the session should be held).
    bool commitData();
    Updates& updates() { return *updates_; }

    // Windows: made on first use, kept, shown again on the next request.
    void showMainWindow();
    // The main window on the offload area: for a card, a drive or one of their sheets.
    void showCardsWindow();
    void showSetupWindow();
    void showUpdateNotesWindow(const QString& version, const std::vector<UpdateNote>& notes);
    void openSettingsFromMenu();
    // The offload area's settings window, made once and shown again.
    void showSettingsWindow();
    QWidget* settingsWindow() const { return settingsWindow_; }
    QMainWindow* mainWindow() const { return window_; }
    QWidget* setupWindow() const { return setupWindow_; }
    QWidget* notesWindow() const { return notesWindow_; }
    // A window of the program is visible or minimised.
    static bool anyWindowOpen();

    // Another start of the program handed over its arguments.
    void secondLaunch(const QStringList& arguments);

    // The one way to quit (the Quit item, the desktop's logout, SIGTERM).
    // The boards are saved first, whatever follows. With `ask`, when the
    // boards' last changes cannot be saved, the alert that asks whether to
    // keep trying or to quit and lose them comes first. Without a copy the
    // program quits now. With one, `ask`: the alert, which
    // may keep the copy or stop it and quit; without anyone to ask, stop and
    // quit. Stopping waits until no copy runs, at most 20 seconds; past that
    // the process ends without waiting for anything, but for the user's answer
    // when the stop was theirs and the boards' last changes cannot be written.
    void requestQuit(bool ask = true);
    // The Quit item's key, the same in every window of the program.
    static constexpr QKeyCombination quitKey = Qt::CTRL | Qt::Key_Q;
    // The Settings… item's key, also the same in every window of the program.
    static constexpr QKeyCombination settingsKey = Qt::CTRL | Qt::Key_Comma;
    // What the program does on quitNow: its event loop ends without asking
    // the windows first, since a window that closes only by its own answer
    // (a message waiting for its "OK") would keep it running.
    static void endEventLoop() { QCoreApplication::exit(0); }
    QMessageBox* quitAlert() const { return quitAlert_; }
    QMessageBox* unsavedBoardsAlert() const { return unsavedAlert_; }
    bool quitting() const { return stopStarted_.has_value(); }
    // How often a quit has looked whether the copies stopped (tests wait for
    // a look rather than for a time).
    int quitLooks() const { return quitLooks_; }

    // The menu items whose presence follows the model.
    QAction* action(const QString& objectName) const;
    HotKeys* hotKeys() const { return hotKeys_; }
    // The tray item's keeper, made at launch.
    MenuBarController* menuBar() const { return menuBar_.get(); }
    // The tray popover's keeper; none without a tray item.
    TrayPopoverController* trayPopover() const { return trayPopover_.get(); }
    // The quiet relaunch's watch runs (after an update installed quietly).
    bool watchingForReturn() const;

signals:
    // The process is to end (after the copies stopped or when there were none).
    void quitNow();

private:
    void makeMenuBar();
    // The tray item, with its menu and its click; none while the desktop has no tray.
    std::unique_ptr<StatusItem> trayItem();
    // A tray came to the desktop after the launch: the item is made for it.
    void trayArrived();
    void setUpNotifications();
    void fillWindowHooks();
    void buildMenus(QMainWindow* window);
    void refreshMenus();
    void wireUpdates();
    void startQuietWatch();
    // `asked`: the user chose it, and is asked about boards that cannot be
    // written once the copies have stopped; else (SIGTERM) nobody is.
    void stopCopiesAndQuit(bool asked);
    // True when the boards are saved or the user chose to lose what is not;
    // else asks, and the answer quits again or keeps trying.
    bool boardsMayGo();
    void quitTick();
    // The end of a quit whose copies did not stop within the limit: the
    // boards written, the settings waited for a moment, the process ended.
    void endPastLimit();
    // On the way out: the model's work off the GUI thread (backups, checks,
    // reads, fingerprinting) stops, waited for what the copies' wait left of
    // the quit's time limit; any still running then ends the process as
    // endPastLimit does.
    void endModelWork();
    void tellPlanningProblem();
    // Saves the boards and deletes the media no board uses, at once: every
    // quit calls it before anything else can end the process.
    void endPlanning();
    // The setting that keeps the main window's size and place between runs.
    static QString geometryKey();

    Options options_;
    std::unique_ptr<AppModel> model_;
    std::unique_ptr<Wendle> wendle_;
    QPointer<QMessageBox> planningAlert_;
    bool planningEnded_ = false;
    std::unique_ptr<Updates> updates_;
    QPointer<QMainWindow> window_;
    QPointer<QWidget> setupWindow_;
    QPointer<QWidget> notesWindow_;
    QPointer<QWidget> settingsWindow_;
    HotKeys* hotKeys_ = nullptr;
    std::unique_ptr<MenuBarController> menuBar_;
    std::unique_ptr<TrayPopoverController> trayPopover_;
    QPointer<TrayArrival> trayArrival_;  // watching for a tray while there is none
    SortPromptNotice* sortNotice_ = nullptr;  // the prompt as a notification, where it is one
    bool launchedAtLogin_ = false;
    bool endsAtOnce_ = false;  // a start at login with the checks off: it quits again at once
    bool firstIntro_ = false;  // the intro of a first start shows: its end opens the main window
    QPointer<QMessageBox> quitAlert_;
    QPointer<QMessageBox> unsavedAlert_;
    bool loseUnsavedBoards_ = false;
    bool askedPastLimit_ = false;  // the unsaved boards' alert shows after the copies' time limit
    std::optional<Date> stopStarted_;
    bool stopAsked_ = false;  // the stop under way is the user's answer, not SIGTERM's
    QElapsedTimer stopping_;  // the same wait on the monotonic clock, which no clock change moves
    double copiesWaited_ = 0;  // seconds the quit under way waited for its copies to stop
    QTimer* quitPoll_ = nullptr;
    int quitLooks_ = 0;
    QPointer<QTimer> quietWatch_;
    QMenu* appMenu_ = nullptr;
};
