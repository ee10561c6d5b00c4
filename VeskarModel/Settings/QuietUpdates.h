#pragma once
#include "VeskarCore/Status/AutoUpdate.h"

#include <QObject>
#include <functional>

class LoginAndUpdatesHost;

// The quiet updates: the moment as the quiet-update policy sees it, the
// updater's automatic-updates switch, and the mark of a quiet relaunch. The
// mark is written and taken at once on the GUI thread: it must be on disk
// before the installer stops the program, and the start-up waits for it
// before it shows any window. The model owns one (quietUpdates()); it reaches
// the rest only through LoginAndUpdatesHost, and says with `changed` when the
// switch was set.
class QuietUpdates final : public QObject {
    Q_OBJECT

public:
    explicit QuietUpdates(LoginAndUpdatesHost& host, QObject* parent = nullptr);

    // Whether the planning area has work under way (start-up's otherWorkRunning; none: never).
    void setOtherWork(std::function<bool()> running) { otherWork_ = std::move(running); }
    // The moment as the policy sees it; the program gives the idle seconds and whether a window is open.
    AutoUpdate::Now autoUpdateNow(double idle, bool windowOpen);
    // The updater's switch; off when there is no updater.
    bool autoUpdatesOn() const;
    void setAutoUpdatesOn(bool on);
    void markQuietRelaunch();
    bool takeQuietRelaunch();

signals:
    // The switch was set: it lives with the updater, and views redraw from it.
    void changed();

private:
    LoginAndUpdatesHost& host_;
    std::function<bool()> otherWork_;
};
