#pragma once
#include "WendleCore/Store/Storage.h"

#include <QString>
#include <atomic>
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
// waiting; destroying it stops it and waits only for that.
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

    // A copy counts only when it names a regular file inside the videos
    // folder, both standardised with their links resolved. Reads the disk.
    static bool usableCopy(const QString& copy, const QString& videosFolder);

private:
    void run();
    Ended copyOne(const Wanted& wanted);

    std::shared_ptr<Storage> storage_;
    Landing landing_;
    std::atomic<bool> stop_{false};
    std::mutex lock_;
    std::condition_variable wake_;
    std::deque<Wanted> waiting_;
    std::thread thread_;
};

}  // namespace wendle
