#pragma once
#include "WendleCore/Store/Storage.h"

#include <QString>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace wendle {

// Copies the boards' videos into the store's videos folder on one thread of
// its own at the lowest priority for the processor and the disk, one file at a
// time, in the order they were asked for. Everything that reads the disk
// happens there: whether a video's copy is still usable, whether its own file
// is there, whether it already lies in the videos folder. It touches no model
// state: it is given paths and says how each ended. Stopping ends the copy
// under way between two chunks (its part file removed) and every path still
// waiting; destroying it stops it and waits only for that, and not at all for
// a read stuck on a drive that stopped answering: that thread is let go with
// what it shares, says nothing more, and ends when the read does.
class VideoCopier {
public:
    // One source path, and the `copy` of every board video that has it.
    struct Wanted {
        QString path;
        std::vector<std::optional<QString>> copies;
    };
    enum class Outcome {
        copied,     // `copy` holds the new copy's path
        notNeeded,  // every video with the path has a usable copy, or the file lies in the videos folder
        missing,    // no file at the path
        failed,     // `problem` says why (no space, unreadable, stopped)
    };
    struct Ended {
        QString path;
        Outcome outcome = Outcome::notNeeded;
        std::optional<QString> copy;
        Storage::VideoCopyProblem::Kind problem = Storage::VideoCopyProblem::Kind::unreadable;
        QString detail;  // the failure as the store said it, for the log
        // The folders usable copies were named in that are the videos folder
        // by another path (a linked home): their words, as the copies have them.
        std::set<QString> folderNames;
        // The copies of videos with the path that did not count: a copy
        // replaces these, and no copy that counts.
        std::set<QString> unusable;
    };
    // Said on the copier's thread, once for every wanted path.
    using Landing = std::function<void(const Ended&)>;

    VideoCopier(std::shared_ptr<Storage> storage, Landing landing);
    ~VideoCopier();
    VideoCopier(const VideoCopier&) = delete;
    VideoCopier& operator=(const VideoCopier&) = delete;

    // Queued behind what is waiting; ends at once as stopped once stop() was called.
    void add(std::vector<Wanted> wanted);
    void stop();
    // These paths are wanted no more: those waiting end as stopped, and the
    // copy under way, when it is of one of them, ends between two chunks.
    void drop(const std::set<QString>& paths);

    // A copy counts only when it names a regular file inside the videos
    // folder, both standardised with their links resolved. Reads the disk.
    static bool usableCopy(const QString& copy, const QString& videosFolder);

    // How long going waits for the copy under way to end between two chunks.
    static constexpr std::chrono::seconds kLetGoWait{5};

private:
    // What the thread shares with the copier; it outlives a copier that let
    // the thread go.
    struct Shared {
        std::shared_ptr<Storage> storage;
        Landing landing;  // cleared as the copier goes: nothing is said after
        std::atomic<bool> stop{false};
        // Ends the copy under way: set by stop, or by drop for its path.
        std::atomic<bool> cancel{false};
        QString current;  // the path being copied; empty between two
        std::mutex lock;
        std::condition_variable wake;
        std::deque<Wanted> waiting;
        bool finished = false;  // the thread has ended
        std::condition_variable ended;
    };
    static void run(const std::shared_ptr<Shared>& shared);
    static Ended copyOne(Shared& shared, const Wanted& wanted);
    static void land(Shared& shared, const Ended& ended);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace wendle
