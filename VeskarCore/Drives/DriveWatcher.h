#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <string>

// Tells its owner that something changed somewhere under one folder (usually a
// drive's mount point), so that the owner can look again. It does not say what
// changed: `onChange` takes no arguments and is called once per batch of
// changes, on the watcher's own thread, never two calls at once.
//
// On Linux it is an inotify watch on every folder of the tree (links are not
// followed). Changes are gathered for `latency` seconds from the first one and
// delivered as one batch; with `immediate`, the first change after a quiet
// period (no delivery in the last `latency` seconds) is delivered at once.
// Queue overflow and the volume being unmounted are delivered like any batch.
// The folder is watched by its path: when it is removed or moved away, the
// path is looked at every second, and a folder made there again is watched
// (telling a batch: what it holds was never seen).
// When the system's limit on watches is reached, the watcher says so in the
// log, keeps watching only the top folder and its immediate sub-folders, and
// looks through the whole tree for changes every `Tuning::rescanSeconds`.
class DriveWatcher {
public:
    // Knobs that tests turn; the defaults are what the application uses.
    struct Tuning {
        // Watches this watcher may hold before falling back; negative: only the
        // system's own limit.
        int watchLimit = -1;
        // Interval of the full look through the tree after the fallback.
        double rescanSeconds = 60.0;
        // Only the folder itself: changes inside its sub-folders wake nothing.
        bool oneFolder = false;
        // Told each folder (its path from the top, "" for the top) as a walk
        // of the tree on the watcher's thread reaches it: tests hold a walk there.
        std::function<void(const std::string& folder)> folderWalked;
    };

    // Starts watching, or gives nothing when the folder cannot be watched.
    static std::unique_ptr<DriveWatcher> start(const QString& mountPoint, double latency, bool immediate,
                                               std::function<void()> onChange);
    static std::unique_ptr<DriveWatcher> start(const QString& mountPoint, double latency, bool immediate,
                                               std::function<void()> onChange, const Tuning& tuning);

    DriveWatcher(const DriveWatcher&) = delete;
    DriveWatcher& operator=(const DriveWatcher&) = delete;
    // Stops the watcher as stop() does.
    ~DriveWatcher();

    // Stops watching. Called from any other thread it waits for a delivery in
    // progress to end: once it returns, `onChange` is never called again.
    // Called from inside `onChange`, no later call follows. A second call does
    // nothing.
    void stop();

    // Calls `then` on the watcher's thread once it has read every change made
    // before this call and delivered the batch they make, so a test can show
    // that nothing more arrives. Never called after stop().
    void afterSettling(std::function<void()> then);

    bool isRunning() const;
    // True once the watch limit forced the fallback to top levels and rescans.
    bool isRescanning() const;

    struct State;

private:
    explicit DriveWatcher(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};
