#pragma once
#include "VeskarCore/Browse/OpenBoth.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarCore/Status/ReleaseNotes.h"

#include <QList>
#include <QThreadPool>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>
#include <vector>

// A side-by-side arrangement as the program sets it up on the model's thread.
struct WindowArrangement {
    // Why the windows cannot be arranged: nothing opened, and the model opens
    // the plan the plain way and tells the user this sentence.
    std::optional<QString> refused;
    // Opens the windows through the file manager and places them; run off the
    // model's thread, in order with the file manager's other requests (it
    // waits on the file manager and for its windows). It stops waiting once its
    // context is asked to stop. Nothing when they were placed, else the
    // sentence for the user (windows unplaced, or a folder that did not open:
    // none is opened again). Absent, with nothing refused: nothing to open.
    std::function<std::optional<QString>(const WorkContext&)> place;
};

// The powers the running program lends the app model (AppModel::Hooks),
// grouped by what they reach on the desktop: notifications, the program's
// windows, the file manager, web browser and Bin, open at login and updates,
// and the folder picker. A fresh record holds the defaults, which let the
// model run without a program around it: the file manager, web pages and the
// Bin go straight to the desktop; everything else does nothing, answers no or
// is absent. Callbacks that may be absent are empty std::functions; callers
// test them. Read, written and called on the model's thread, except
// `desktop.bin` and the completions of the two notification questions, which
// any thread may call, and what an arrangement hands back to run off it.
struct ModelHooks {
    // The desktop's notification service.
    struct Notifications {
        std::function<void(const QString& title, const QString& body, const QString& card)> notify =
            [](const QString&, const QString&, const QString&) {};
        std::function<void(const QString& card)> withdraw = [](const QString&) {};
        std::function<void(std::function<void(bool granted)>)> requestNotifications =
            [](const std::function<void(bool)>& done) { done(false); };
        std::function<void(std::function<void(std::optional<bool> allowed)>)> notificationsAllowed =
            [](const std::function<void(std::optional<bool>)>& done) { done(std::nullopt); };
    };

    // The program's own windows, its tray item and the screens they go on.
    struct Windows {
        std::function<void()> showWindow = [] {};
        std::function<void()> showSettings = [] {};
        std::function<void()> showSetup = [] {};
        std::function<void()> closeSetup = [] {};
        std::function<void()> showSort = [] {};
        std::function<void()> closeSort = [] {};
        std::function<void()> showSortPrompt = [] {};
        std::function<void(bool openedSort)> hideSortPrompt = [](bool) {};
        std::function<void()> showBackupProgress = [] {};
        std::function<void()> closeBackupProgress = [] {};
        // The tray item asks for the user's eye (for a card, or a key of the intro).
        std::function<void(const QString& card)> needsAttention = [](const QString&) {};
        std::function<void(bool checksOff)> asleepChanged = [](bool) {};
        std::function<void(const OpenBoth::Plan&)> sideBySide;  // absent: the model places the windows
        // Puts the two windows of a side-by-side opening on the halves of a screen
        // (a screen's name; empty: the screen of the app's window). Called on the
        // model's thread, it reads there only what needs it (the screen's
        // geometry) and says why the windows cannot be arranged, or hands back
        // the opening and placing, which the model runs off its thread. Absent:
        // the model opens the plan plainly and says nothing.
        std::function<WindowArrangement(const std::optional<OpenBoth::Window>& left,
                                        const std::optional<QUrl>& right, const QString& screen)>
            arrangeWindows;
        // The name of the computer's built-in display when one is connected, else empty.
        std::function<QString()> builtInScreen = [] { return QString(); };
    };

    // The desktop's file manager, web browser and Bin.
    struct Desktop {
        std::function<void(const QList<QUrl>&)> selectInFileManager = &showItems;
        std::function<void(const QUrl&)> openInFileManager = &showFolder;
        std::function<void(const QUrl&)> openWebPage = &openIfWebPage;
        // Nothing when the file went to the Bin, else why not. Tidy::realBin as it
        // is when the record is made.
        std::function<std::optional<QString>(const QUrl&)> bin;

        Desktop();
    };

    // Open at login, the program's version, its release notes and its updater.
    struct LoginAndUpdates {
        std::function<bool()> openAtLogin = [] { return false; };
        std::function<void(bool)> setOpenAtLogin = [](bool) {};
        QString appVersion = QStringLiteral("?");
        std::function<void(const QString& version, const std::vector<UpdateNote>& notes)> showUpdateNotes =
            [](const QString&, const std::vector<UpdateNote>&) {};
        std::function<void()> checkForUpdates;  // absent unless an updater exists
        std::function<bool()> autoUpdates;      // absent unless an updater exists
        std::function<void(bool)> setAutoUpdates = [](bool) {};
    };

    // The desktop's folder picker.
    struct FolderPicking {
        // Asks the user for one folder (folders only, no new folders), starting in
        // `start`, with the confirm button's text and a message; none when the user
        // cancels. Without a program around the model it answers none.
        std::function<std::optional<QString>(const QString& start, const QString& button, const QString& message)>
            chooseFolder = [](const QString&, const QString&, const QString&) { return std::optional<QString>(); };
    };

    Notifications notifications;
    Windows windows;
    Desktop desktop;
    LoginAndUpdates loginAndUpdates;
    FolderPicking folderPicking;

    // A plain folder opens as a file-manager window of its own; anything else is
    // revealed, selected in a window of its folder. Both return at once: the
    // look at the disk and the file manager's call happen on a thread of their
    // own, in the order asked. What neither the file manager nor the desktop's
    // opener took is told to the listener below.
    static void showFolder(const QUrl& location);
    // The file manager with all the items selected.
    static void showItems(const QList<QUrl>& items);
    // Told, on the file manager's thread, the name of each folder that did not
    // open. One listener per process (the model's), set by its owner; an empty
    // function takes it away again, only when `owner` set it. The listener is
    // never called once that has returned.
    static void setNotOpenedListener(const void* owner, std::function<void(const QString& folder)> listener);
    // An https address with a host goes to the desktop's opener; anything else is ignored.
    static void openIfWebPage(const QUrl& url);
    // Runs `call` on the file manager's own thread, after every request made
    // before it (the windows shown above among them); returns at once.
    static void askFileManager(std::function<void()> call);
    // The file manager's own thread, for work that lands (a Flow's steps).
    static QThreadPool& fileManagerQueue();
};
