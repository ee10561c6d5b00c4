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
constexpr int kIoprioClassShift = 13;
constexpr int kCopierNiceness = 19;

// The calling thread runs after everything else, for the processor and the disk.
void lowerCopierThread() {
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
    : storage_(std::move(storage)), landing_(std::move(landing)), thread_([this] { run(); }) {}

VideoCopier::~VideoCopier() {
    stop();
    if (thread_.joinable()) thread_.join();
}

void VideoCopier::add(std::vector<Wanted> wanted) {
    {
        std::lock_guard guard(lock_);
        for (Wanted& w : wanted) waiting_.push_back(std::move(w));
    }
    wake_.notify_one();
}

void VideoCopier::stop() {
    {
        std::lock_guard guard(lock_);
        stop_.store(true);
    }
    wake_.notify_one();
}

bool VideoCopier::usableCopy(const QString& copy, const QString& videosFolder) {
    if (copy.isEmpty()) return false;
    const QString file = copierResolvedPath(copy);
    const QString folder = copierResolvedPath(videosFolder);
    if (file.isEmpty() || folder.isEmpty() || !copierIsRegularFile(file)) return false;
    return QFileInfo(file).absolutePath() == folder;
}

VideoCopier::Ended VideoCopier::copyOne(const Wanted& wanted) {
    Ended ended{wanted.path, Outcome::notNeeded, std::nullopt, Storage::VideoCopyProblem::Kind::unreadable, {}};
    const QString folder = storage_->videosFolder();
    bool allCopied = true;
    for (const std::optional<QString>& copy : wanted.copies) {
        if (!copy || !usableCopy(*copy, folder)) {
            allCopied = false;
            continue;
        }
        const QString namedIn = QFileInfo(QDir::cleanPath(*copy)).absolutePath();
        if (namedIn != QDir::cleanPath(folder)) ended.folderNames.insert(namedIn);
    }
    if (allCopied) return ended;
    const QString source = copierResolvedPath(wanted.path);
    if (source.isEmpty()) {
        ended.outcome = Outcome::missing;
        return ended;
    }
    const QString videos = copierResolvedPath(folder);
    if (!videos.isEmpty() && QFileInfo(source).absolutePath() == videos) return ended;
    try {
        ended.copy = storage_->copyVideo(wanted.path, std::nullopt, &stop_);
        ended.outcome = Outcome::copied;
    } catch (const Storage::VideoCopyProblem& problem) {
        ended.outcome = Outcome::failed;
        ended.problem = problem.kind;
        ended.detail = QString::fromUtf8(problem.what());
    } catch (const std::exception& error) {
        ended.outcome = Outcome::failed;
        ended.detail = QString::fromUtf8(error.what());
    }
    return ended;
}

void VideoCopier::run() {
    lowerCopierThread();
    for (;;) {
        Wanted next;
        {
            std::unique_lock guard(lock_);
            wake_.wait(guard, [this] { return stop_.load() || !waiting_.empty(); });
            if (waiting_.empty()) return;  // stopped, nothing left to say
            next = std::move(waiting_.front());
            waiting_.pop_front();
        }
        if (stop_.load()) {
            landing_(Ended{next.path, Outcome::failed, std::nullopt, Storage::VideoCopyProblem::Kind::stopped,
                           QStringLiteral("the video copy was stopped")});
            continue;
        }
        landing_(copyOne(next));
    }
}

}  // namespace wendle
