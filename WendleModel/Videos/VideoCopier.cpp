/*
 * Works through a queue of video paths on one low-priority thread, checking the copies that exist
 * and asking the store for a new one where a video lacks it. add() fills the queue, run() takes
 * one path at a time through copyOne(), and land() hands the result to the callback. Queue,
 * current path and flags lie in a Shared block that the copier and the thread own together, so the
 * thread can outlive the copier. One mutex guards the queue, the current path and the callback.
 */
#include "WendleModel/Videos/VideoCopier.h"

#include "WendleModel/WendleLog.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace wendle {

namespace {

// The idle class of the kernel's disk scheduler (linux/ioprio.h): the thread's
// reads and writes wait for every other's.
constexpr int kIoprioWhoThread = 1;  // IOPRIO_WHO_PROCESS: with a thread id, that thread alone
constexpr int kIoprioClassIdle = 3;
// The class goes in the bits above the shift: 3 << 13 is 24576, with priority level 0 below it.
constexpr int kIoprioClassShift = 13;
constexpr int kCopierNiceness = 19;

// The calling thread runs after everything else, for the processor and the disk.
void lowerCopierThread() {
    // Linux keeps niceness per thread, so the thread id lowers this thread alone. A refusal is
    // only logged, and copying goes on at the old priority.
    const auto self = static_cast<id_t>(::syscall(SYS_gettid));
    if (::setpriority(PRIO_PROCESS, self, kCopierNiceness) != 0)
        qCInfo(lcModel).noquote() << "Video copies: the copy thread keeps its priority -" << std::strerror(errno);
    if (::syscall(SYS_ioprio_set, kIoprioWhoThread, static_cast<int>(self), kIoprioClassIdle << kIoprioClassShift) != 0)
        qCInfo(lcModel).noquote() << "Video copies: the copy thread keeps its disk priority -" << std::strerror(errno);
}

// The path standardised with its links resolved; empty when nothing is there.
QString copierResolvedPath(const QString& path) { return QFileInfo(path).canonicalFilePath(); }

bool copierIsRegularFile(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

VideoCopier::VideoCopier(std::shared_ptr<Storage> storage, Landing landing)
    : shared_(std::make_shared<Shared>()) {
    shared_->storage = std::move(storage);
    shared_->landing = std::move(landing);
    // Started once Shared is filled. The lambda holds its own reference to Shared and not the
    // copier, which may go first.
    thread_ = std::thread([shared = shared_] { run(shared); });
}

VideoCopier::~VideoCopier() {
    // Before the lock is taken, since stop() takes the same one.
    stop();
    std::unique_lock guard(shared_->lock);
    shared_->landing = nullptr;
    if (!thread_.joinable()) return;
    // The wait gives the lock up, which the thread needs to set finished.
    if (shared_->ended.wait_for(guard, kLetGoWait, [this] { return shared_->finished; })) {
        guard.unlock();
        thread_.join();
    } else {
        qCWarning(lcModel) << "Video copies: the copy under way is stuck in a read; it is left to end by itself";
        thread_.detach();
    }
}

void VideoCopier::add(std::vector<Wanted> wanted) {
    {
        std::lock_guard guard(shared_->lock);
        for (Wanted& w : wanted) shared_->waiting.push_back(std::move(w));
    }
    shared_->wake.notify_one();
}

void VideoCopier::stop() {
    {
        // Set under the lock, so the thread cannot check its wait condition, miss the flag and
        // then sleep through the notification.
        std::lock_guard guard(shared_->lock);
        shared_->stop.store(true);
        shared_->cancel.store(true);
    }
    shared_->wake.notify_one();
}

void VideoCopier::drop(const std::set<QString>& paths) {
    std::vector<QString> dropped;
    {
        std::lock_guard guard(shared_->lock);
        std::erase_if(shared_->waiting, [&](const Wanted& w) {
            if (!paths.count(w.path)) return false;
            dropped.push_back(w.path);
            return true;
        });
        // run() sets the current path and resets the cancel flag in one locked step, so this
        // cannot end the copy of a later path.
        if (!shared_->current.isEmpty() && paths.count(shared_->current)) shared_->cancel.store(true);
    }
    // Landed after the lock is released, because land() takes it again; the callback runs here on
    // the thread that called drop().
    for (const QString& path : dropped)
        land(*shared_, Ended{path, Outcome::failed, std::nullopt, Storage::VideoCopyProblem::Kind::stopped,
                             QStringLiteral("no board has the video any more")});
}

bool VideoCopier::usableCopy(const QString& copy, const QString& videosFolder) {
    if (copy.isEmpty()) return false;
    const QString file = copierResolvedPath(copy);
    const QString folder = copierResolvedPath(videosFolder);
    if (file.isEmpty() || folder.isEmpty() || !copierIsRegularFile(file)) return false;
    // Only files directly in the folder count. If /h links to /v and the folder is /v, then
    // /h/a.mp4 counts, but /v/sub/a.mp4 does not.
    return QFileInfo(file).absolutePath() == folder;
}

VideoCopier::Ended VideoCopier::copyOne(Shared& shared, const Wanted& wanted) {
    // The starting outcome is the answer for both early returns that find nothing to copy.
    Ended ended{wanted.path, Outcome::notNeeded, std::nullopt, Storage::VideoCopyProblem::Kind::unreadable, {}};
    const QString folder = shared.storage->videosFolder();
    bool allCopied = true;
    for (const std::optional<QString>& copy : wanted.copies) {
        // A video without a copy calls for one but adds nothing to the unusable names.
        if (!copy || !usableCopy(*copy, folder)) {
            allCopied = false;
            if (copy) ended.unusable.insert(*copy);
            continue;
        }
        // cleanPath works on the text and follows no links, so a folder reached by another path
        // keeps its own wording here.
        const QString namedIn = QFileInfo(QDir::cleanPath(*copy)).absolutePath();
        if (namedIn != QDir::cleanPath(folder)) ended.folderNames.insert(namedIn);
    }
    if (allCopied) return ended;
    const QString source = copierResolvedPath(wanted.path);
    // Looked at only after the copies: a source that is gone does not matter while every video has
    // a usable copy.
    if (source.isEmpty()) {
        ended.outcome = Outcome::missing;
        return ended;
    }
    const QString videos = copierResolvedPath(folder);
    // An empty path means the videos folder is not there, so the source cannot lie in it and the
    // copy is tried.
    if (!videos.isEmpty() && QFileInfo(source).absolutePath() == videos) return ended;
    try {
        ended.copy = shared.storage->copyVideo(wanted.path, std::nullopt, &shared.cancel);
        ended.outcome = Outcome::copied;
    } catch (const Storage::VideoCopyProblem& problem) {
        ended.outcome = Outcome::failed;
        ended.problem = problem.kind;
        ended.detail = QString::fromUtf8(problem.what());
    } catch (const std::exception& error) {
        // Other errors carry no kind, so the problem stays at unreadable as set at the start.
        ended.outcome = Outcome::failed;
        ended.detail = QString::fromUtf8(error.what());
    }
    return ended;
}

// Said under the lock, so that a copier going meanwhile is never called back.
void VideoCopier::land(Shared& shared, const Ended& ended) {
    // The callback runs with the lock held, so it must not call add(), stop() or drop() directly:
    // each would wait for this same lock.
    std::lock_guard guard(shared.lock);
    if (shared.landing) shared.landing(ended);
}

void VideoCopier::run(const std::shared_ptr<Shared>& shared) {
    lowerCopierThread();
    for (;;) {
        Wanted next;
        {
            std::unique_lock guard(shared->lock);
            shared->wake.wait(guard, [&] { return shared->stop.load() || !shared->waiting.empty(); });
            // Checked on the queue and not on stop, so paths still waiting at a stop are taken out
            // one by one and landed as stopped first.
            if (shared->waiting.empty()) {  // stopped, nothing left to say
                shared->finished = true;
                shared->ended.notify_all();
                return;
            }
            next = std::move(shared->waiting.front());
            shared->waiting.pop_front();
            shared->current = next.path;
            // Clears a cancel meant for the previous path, yet keeps one that came with stop().
            shared->cancel.store(shared->stop.load());
        }
        const Ended ended = shared->stop.load()
                                ? Ended{next.path, Outcome::failed, std::nullopt, Storage::VideoCopyProblem::Kind::stopped,
                                        QStringLiteral("the video copy was stopped")}
                                : copyOne(*shared, next);
        {
            // Cleared before landing, so a drop() from here on no longer cancels for a path whose
            // copy has ended.
            std::lock_guard guard(shared->lock);
            shared->current.clear();
        }
        land(*shared, ended);
    }
}

}  // namespace wendle
