#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Status/AutoUpdate.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class LoginAndUpdatesHost;
class SettingWrites;

// The quiet updates: the moment as the quiet-update policy sees it, the
// updater's automatic-updates switch, and the mark of a quiet relaunch. The
// mark is written on the queue of setting writes, off the GUI thread; the
// install waits for the write's task, so the mark is on disk before the
// installer stops the program. An install that failed takes the mark away
// again, so the next start is not taken for the relaunch after an update. The
// start-up read hands over the mark as stored; the program takes it at once,
// before it shows any window, and its removal is queued with the writes. The model owns one
// (quietUpdates()); it reaches the rest only through LoginAndUpdatesHost, and
// says with `changed` when the switch was set.
class QuietUpdates final : public QObject {
    Q_OBJECT

public:
    QuietUpdates(LoginAndUpdatesHost& host, SettingWrites& writes, QObject* parent = nullptr);

    // Whether the planning area has work under way (start-up's otherWorkRunning; none: never).
    void setOtherWork(std::function<bool()> running) { otherWork_ = std::move(running); }
    // The moment as the policy sees it; the program gives the idle seconds and whether a window is open.
    AutoUpdate::Now autoUpdateNow(double idle, bool windowOpen);
    // The updater's switch; off when there is no updater.
    bool autoUpdatesOn() const;
    void setAutoUpdatesOn(bool on);
    // Each ends once its write ran (idle() waits for it too).
    Tasks::Task markQuietRelaunch();
    Tasks::Task unmarkQuietRelaunch();
    // The mark as the start-up read found it.
    void restoreMark(std::optional<QString> mark) { mark_ = std::move(mark); }
    // Whether this start is the relaunch after a quiet install (by the model's
    // clock); true once at most. Reads nothing: the mark's removal is queued.
    bool takeQuietRelaunch();

signals:
    // The switch was set: it lives with the updater, and views redraw from it.
    void changed();

private:
    LoginAndUpdatesHost& host_;
    SettingWrites& writes_;
    std::function<bool()> otherWork_;
    std::optional<QString> mark_;
};
