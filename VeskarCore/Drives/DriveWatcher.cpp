#include "VeskarCore/Drives/DriveWatcher.h"

#include "VeskarCore/Drives/DrivesLog.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QFile>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <xxhash.h>

namespace {

using Clock = std::chrono::steady_clock;

// How often the folder's path is looked at while nothing is there to watch.
constexpr double kLookForTopSeconds = 1.0;

constexpr uint32_t kFolderEvents = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO |
                                   IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_DONT_FOLLOW | IN_ONLYDIR |
                                   IN_EXCL_UNLINK;

std::string joined(const std::string& parent, const std::string& name) {
    return parent.empty() ? name : parent + "/" + name;
}

// The names of a folder's entries that are folders themselves (links are not
// followed); nothing when it cannot be listed.
std::vector<std::string> subfolders(const std::string& full) {
    std::vector<std::string> out;
    DIR* dir = ::opendir(full.c_str());
    if (!dir) return out;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        bool folder = e->d_type == DT_DIR;
        if (e->d_type == DT_UNKNOWN) {
            struct stat st {};
            folder = ::lstat((full + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
        }
        if (folder) out.push_back(name);
    }
    ::closedir(dir);
    return out;
}

}  // namespace

struct DriveWatcher::State {
    std::string root;
    QString rootPath;  // the same, as the owner named it
    std::chrono::duration<double> latency{0};
    bool immediate = false;
    Tuning tuning;
    std::function<void()> onChange;

    int inotifyFd = -1;
    int wakeFd = -1;
    std::unordered_map<int, std::string> watches;  // watch descriptor → folder path below root
    bool limitReached = false;
    uint64_t signature = 0;
    Clock::time_point nextRescan{};
    // The folder watched was removed or moved away: its path is looked at
    // until a folder is there again, and that one is watched.
    bool topLost = false;
    Clock::time_point nextLookForTop{};
    // Once the top went and a folder at the path is watched again, that may be
    // a bare mount point that a drive is mounted over later, which tells no
    // event: the path is looked at every second and a different folder there
    // is taken up as one made again.
    bool topRefound = false;
    dev_t topDevice = 0;
    ino_t topInode = 0;

    std::mutex settlingMutex;
    std::vector<std::function<void()>> settling;  // afterSettling's callers, waiting

    std::atomic<bool> stopping{false};
    std::atomic<bool> rescanning{false};
    std::mutex joinMutex;
    std::thread thread;
    std::atomic<std::thread::id> threadId{};

    ~State() {
        if (inotifyFd >= 0) ::close(inotifyFd);
        if (wakeFd >= 0) ::close(wakeFd);
    }

    std::string full(const std::string& rel) const { return rel.empty() ? root : root + "/" + rel; }

    // A walk through the tree holds its folders open one after another, so it
    // counts as a read of the volume: an eject's let-go waits for it, and none
    // starts, or goes on, once the volume is being let go. Nothing then.
    std::optional<ReadOnlyFile::Claim> walking() const {
        try {
            return std::optional<ReadOnlyFile::Claim>(std::in_place, rootPath);
        } catch (const ReadOnlyFile::ReadError&) {
            return std::nullopt;
        }
    }

    void walked(const std::string& rel) const {
        if (tuning.folderWalked && threadId.load() == std::this_thread::get_id()) tuning.folderWalked(rel);
    }

    // Adds one watch; false when the limit is reached (the caller falls back).
    bool watch(const std::string& rel, bool& ok) {
        ok = false;
        if (tuning.watchLimit >= 0 && static_cast<int>(watches.size()) >= tuning.watchLimit) return false;
        const int wd = ::inotify_add_watch(inotifyFd, full(rel).c_str(), kFolderEvents);
        if (wd < 0) return errno != ENOSPC;  // unreadable or vanished folders are passed over
        watches[wd] = rel;  // a folder watched already keeps its descriptor under its new path
        ok = true;
        return true;
    }

    // Watches a folder and every folder below it; false when the limit is
    // reached. A volume being let go is walked no further, nor one whose
    // watcher is stopping: its owner waits for this thread.
    bool watchTree(const std::string& rel) {
        const std::optional<ReadOnlyFile::Claim> walk = walking();
        std::vector<std::string> pending{rel};
        while (walk && !walk->leaving() && !stopping && !pending.empty()) {
            const std::string folder = std::move(pending.back());
            pending.pop_back();
            walked(folder);
            bool ok = false;
            if (!watch(folder, ok)) return false;
            if (!ok) continue;
            for (const std::string& name : subfolders(full(folder))) pending.push_back(joined(folder, name));
        }
        return true;
    }

    // One look through the whole tree: a fingerprint of every entry's path,
    // type, size and times. Used only after the fallback. Nothing while the
    // volume is being let go, or once the watcher is stopping.
    std::optional<uint64_t> treeSignature() const {
        const std::optional<ReadOnlyFile::Claim> walk = walking();
        if (!walk) return std::nullopt;
        XXH3_state_t* st = XXH3_createState();
        if (!st) return 0;
        XXH3_64bits_reset(st);
        std::vector<std::string> pending{std::string()};
        while (!pending.empty()) {
            if (walk->leaving() || stopping) {
                XXH3_freeState(st);
                return std::nullopt;
            }
            const std::string folder = std::move(pending.back());
            pending.pop_back();
            walked(folder);
            DIR* dir = ::opendir(full(folder).c_str());
            if (!dir) continue;
            while (dirent* e = ::readdir(dir)) {
                const std::string name = e->d_name;
                if (name == "." || name == "..") continue;
                const std::string rel = joined(folder, name);
                struct stat s {};
                if (::lstat(full(rel).c_str(), &s) != 0) continue;
                const int64_t facts[] = {int64_t(s.st_mode),       int64_t(s.st_size),       int64_t(s.st_mtim.tv_sec),
                                         int64_t(s.st_mtim.tv_nsec), int64_t(s.st_ctim.tv_sec), int64_t(s.st_ctim.tv_nsec)};
                XXH3_64bits_update(st, rel.data(), rel.size() + 1);
                XXH3_64bits_update(st, facts, sizeof facts);
                if (S_ISDIR(s.st_mode)) pending.push_back(rel);
            }
            ::closedir(dir);
        }
        const uint64_t h = XXH3_64bits_digest(st);
        XXH3_freeState(st);
        return h;
    }

    void fallBack() {
        if (limitReached) return;
        limitReached = true;
        rescanning = true;
        qCWarning(drivesLog).noquote() << "Drive watcher for" << QFile::decodeName(root.c_str())
                             << ": the limit on folder watches is reached; watching only the top levels and looking"
                             << "through the whole folder every" << tuning.rescanSeconds << "seconds";
        for (const auto& [wd, rel] : watches) ::inotify_rm_watch(inotifyFd, wd);
        watches.clear();
        watchTopLevels();
        signature = treeSignature().value_or(signature);
        nextRescan = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                        std::chrono::duration<double>(tuning.rescanSeconds));
    }

    // The top folder and its immediate sub-folders, as far as the limit allows.
    void watchTopLevels() {
        bool ok = false;
        const std::optional<ReadOnlyFile::Claim> walk = walking();
        if (watch(std::string(), ok) && ok && walk) {
            for (const std::string& name : subfolders(root)) {
                if (!watch(name, ok)) break;
            }
        }
    }

    // Watches the top folder and, unless only it is asked for, every folder
    // below it; false when the top folder itself cannot be watched.
    bool watchFromTop() {
        if (limitReached) {
            watchTopLevels();
            return !watches.empty();
        }
        bool ok = false;
        if (!watch(std::string(), ok)) {
            fallBack();
            return !watches.empty();
        }
        if (!ok) return false;
        if (tuning.oneFolder) return true;
        for (const std::string& name : subfolders(root)) {
            if (!watchTree(name)) {
                fallBack();
                break;
            }
        }
        return true;
    }

    bool isTop(int wd) const {
        const auto it = watches.find(wd);
        return it != watches.end() && it->second.empty();
    }

    // The top folder went (removed, moved away, unmounted): the watches left
    // follow folders no longer at the path, and go.
    void lostTop() {
        for (const auto& [wd, rel] : watches) ::inotify_rm_watch(inotifyFd, wd);
        watches.clear();
        topLost = true;
        nextLookForTop = Clock::now();
    }

    // When the path is next looked at.
    static Clock::time_point nextLook() {
        return Clock::now() +
               std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kLookForTopSeconds));
    }

    // A folder at the path again is watched, and counts as a change: what it
    // holds was never seen. Not while the volume is being let go.
    bool lookForTop() {
        const std::optional<ReadOnlyFile::Claim> walk = walking();
        struct stat before {};
        const bool known = ::lstat(root.c_str(), &before) == 0;
        if (walk && !walk->leaving() && watchFromTop()) {
            topLost = false;
            topRefound = known;
            topDevice = before.st_dev;
            topInode = before.st_ino;
            nextLookForTop = nextLook();
            return true;
        }
        nextLookForTop = nextLook();
        return false;
    }

    // The folder watched again is no longer the one at the path: it is let go
    // and the one there now is looked for at once.
    bool topReplaced() {
        nextLookForTop = nextLook();
        struct stat now {};
        if (::lstat(root.c_str(), &now) == 0 && now.st_dev == topDevice && now.st_ino == topInode) return false;
        lostTop();
        return true;
    }

    void folderAppeared(const std::string& rel) {
        if (tuning.oneFolder) return;
        if (limitReached) {
            // Only the top levels are watched; deeper folders wait for the rescan.
            bool ok = false;
            if (rel.find('/') == std::string::npos) watch(rel, ok);  // at the limit the rescan covers it
            return;
        }
        if (!watchTree(rel)) fallBack();
    }

    // Reads every queued event; true when any of them is a change.
    bool drain() {
        alignas(inotify_event) char buffer[64 * 1024];
        bool changed = false;
        for (;;) {
            const ssize_t n = ::read(inotifyFd, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* ev = reinterpret_cast<const inotify_event*>(buffer + at);
                at += static_cast<ssize_t>(sizeof(inotify_event) + ev->len);
                if (ev->mask & IN_Q_OVERFLOW) {
                    // Events were lost, new folders among them perhaps: watch the tree again.
                    changed = true;
                    if (!limitReached && !tuning.oneFolder && !watchTree(std::string())) fallBack();
                    continue;
                }
                if (ev->mask & IN_IGNORED) {
                    const bool top = isTop(ev->wd);
                    watches.erase(ev->wd);
                    if (top) lostTop();
                    continue;
                }
                changed = true;
                if ((ev->mask & IN_MOVE_SELF) && isTop(ev->wd)) {
                    lostTop();
                    continue;
                }
                if ((ev->mask & IN_ISDIR) && (ev->mask & (IN_CREATE | IN_MOVED_TO)) && ev->len > 0) {
                    const auto parent = watches.find(ev->wd);
                    if (parent != watches.end()) folderAppeared(joined(parent->second, ev->name));
                }
            }
        }
        return changed;
    }

    // Holding no batch: the callers of afterSettling hear it once no change
    // is left unread either.
    void tellSettled() {
        std::vector<std::function<void()>> waiting;
        {
            std::lock_guard lock(settlingMutex);
            if (settling.empty()) return;
            pollfd unread{inotifyFd, POLLIN, 0};
            if (::poll(&unread, 1, 0) != 0) return;  // the next turn reads them first
            waiting.swap(settling);
        }
        for (const auto& then : waiting) then();
    }

    void deliver() {
        if (stopping) return;
        try {
            onChange();
        } catch (const std::exception& e) {
            qCWarning(drivesLog) << "Drive watcher: the change callback failed:" << e.what();
        } catch (...) {
            qCWarning(drivesLog) << "Drive watcher: the change callback failed";
        }
    }

    static void run(std::shared_ptr<State> self) {
        State& s = *self;
        s.threadId = std::this_thread::get_id();
        const auto latency = std::chrono::duration_cast<Clock::duration>(s.latency);
        std::optional<Clock::time_point> deadline;
        std::optional<Clock::time_point> lastDelivery;

        while (!s.stopping) {
            std::optional<Clock::time_point> wake = deadline;
            if (s.limitReached && (!wake || s.nextRescan < *wake)) wake = s.nextRescan;
            if ((s.topLost || s.topRefound) && (!wake || s.nextLookForTop < *wake)) wake = s.nextLookForTop;
            timespec timeout{};
            timespec* timeoutPtr = nullptr;
            if (wake) {
                const auto left = std::max(Clock::duration::zero(), *wake - Clock::now());
                const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(left).count();
                timeout.tv_sec = static_cast<time_t>(ns / 1'000'000'000);
                timeout.tv_nsec = static_cast<long>(ns % 1'000'000'000);
                timeoutPtr = &timeout;
            }
            pollfd fds[2] = {{s.inotifyFd, POLLIN, 0}, {s.wakeFd, POLLIN, 0}};
            const int ready = ::ppoll(fds, 2, timeoutPtr, nullptr);
            if (s.stopping) break;
            if (ready < 0 && errno != EINTR) {
                qCWarning(drivesLog) << "Drive watcher: waiting for changes failed:" << std::strerror(errno);
                break;
            }

            const bool woken = ready > 0 && (fds[1].revents & POLLIN);
            if (woken) {
                uint64_t count = 0;  // afterSettling's wake-up
                [[maybe_unused]] const ssize_t n = ::read(s.wakeFd, &count, sizeof count);
            }
            bool changed = ready > 0 && (fds[0].revents & POLLIN) && s.drain();
            auto now = Clock::now();
            // Looked for at once when a caller waits for the watcher to settle.
            if (!s.topLost && s.topRefound && (woken || now >= s.nextLookForTop) && s.topReplaced()) changed = true;
            if (s.topLost && (woken || now >= s.nextLookForTop)) changed = s.lookForTop() || changed;
            if (s.limitReached && now >= s.nextRescan) {
                const uint64_t signature = s.treeSignature().value_or(s.signature);
                changed = changed || signature != s.signature;
                s.signature = signature;
                now = Clock::now();
                s.nextRescan = now + std::chrono::duration_cast<Clock::duration>(
                                         std::chrono::duration<double>(s.tuning.rescanSeconds));
            }
            if (changed && !deadline) {
                if (!s.immediate) {
                    deadline = now + latency;
                } else if (!lastDelivery || now - *lastDelivery >= latency) {
                    deadline = now;  // the first change after a quiet period goes out at once
                } else {
                    deadline = *lastDelivery + latency;
                }
            }
            if (deadline && now >= *deadline) {
                deadline.reset();
                lastDelivery = now;
                s.deliver();
            }
            if (!deadline && !s.stopping) s.tellSettled();
        }
    }
};

std::unique_ptr<DriveWatcher> DriveWatcher::start(const QString& mountPoint, double latency, bool immediate,
                                                  std::function<void()> onChange) {
    return start(mountPoint, latency, immediate, std::move(onChange), Tuning{});
}

std::unique_ptr<DriveWatcher> DriveWatcher::start(const QString& mountPoint, double latency, bool immediate,
                                                  std::function<void()> onChange, const Tuning& tuning) {
    auto state = std::make_shared<State>();
    state->rootPath = mountPoint;
    while (state->rootPath.size() > 1 && state->rootPath.endsWith(u'/')) state->rootPath.chop(1);
    state->root = QFile::encodeName(state->rootPath).toStdString();
    state->latency = std::chrono::duration<double>(std::max(0.0, latency));
    state->immediate = immediate;
    state->tuning = tuning;
    state->onChange = std::move(onChange);

    state->inotifyFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    state->wakeFd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (state->inotifyFd < 0 || state->wakeFd < 0) return nullptr;

    // A volume being let go is not watched, nor one that begins leaving while
    // its folders are walked.
    const std::optional<ReadOnlyFile::Claim> walk = state->walking();
    if (!walk) return nullptr;
    // The top folder must be watchable; everything below is watched as far as it can be.
    if (!state->watchFromTop() || walk->leaving()) return nullptr;

    try {
        state->thread = std::thread(&State::run, state);
    } catch (const std::system_error& e) {
        qCWarning(drivesLog) << "Drive watcher: no thread to watch with:" << e.what();
        return nullptr;
    }
    return std::unique_ptr<DriveWatcher>(new DriveWatcher(std::move(state)));
}

DriveWatcher::DriveWatcher(std::shared_ptr<State> state) : state_(std::move(state)) {}

DriveWatcher::~DriveWatcher() {
    stop();
    std::lock_guard lock(state_->joinMutex);
    // Destroyed from inside its own callback: the thread ends on its own after
    // the callback returns and keeps the shared state alive until then.
    if (state_->thread.joinable()) state_->thread.detach();
}

void DriveWatcher::stop() {
    State& s = *state_;
    if (!s.stopping.exchange(true)) {
        const uint64_t one = 1;
        [[maybe_unused]] const ssize_t n = ::write(s.wakeFd, &one, sizeof one);
    }
    if (std::this_thread::get_id() == s.threadId.load()) return;  // inside onChange: no later call follows
    std::lock_guard lock(s.joinMutex);
    if (s.thread.joinable()) s.thread.join();
}

void DriveWatcher::afterSettling(std::function<void()> then) {
    State& s = *state_;
    {
        std::lock_guard lock(s.settlingMutex);
        s.settling.push_back(std::move(then));
    }
    const uint64_t one = 1;
    [[maybe_unused]] const ssize_t n = ::write(s.wakeFd, &one, sizeof one);
}

bool DriveWatcher::isRunning() const { return !state_->stopping; }

bool DriveWatcher::isRescanning() const { return state_->rescanning; }
