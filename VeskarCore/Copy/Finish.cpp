#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Copy/VerifiedCopy.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VerifiedCopy {

namespace {

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

int errorOf(const std::exception& e) {
    if (auto r = dynamic_cast<const ReadOnlyFile::ReadError*>(&e); r && r->errorNumber() != 0) return r->errorNumber();
    return EIO;
}

constexpr int64_t readBackChunk = 8388608;
constexpr int64_t tailChunk = 4194304;

// True when the file system cannot rename without replacing, or has no hard links.
bool cannotDoIt(int e) { return e == EINVAL || e == ENOTSUP || e == EOPNOTSUPP || e == ENOSYS; }
bool noHardLinks(int e) { return cannotDoIt(e) || e == EPERM || e == EMLINK || e == EXDEV; }

CopyError appeared(const Item& item) {
    return CopyError(CopyError::Kind::nameTaken, QStringLiteral("A file called %1 appeared in the folder.").arg(item.name));
}

struct Renamed {
    std::optional<QString> leftover;
};

// Gives the temporary file its name without ever replacing a file: an
// exclusive rename; where the file system has none, a hard link and the
// removal of the temporary name; where it has no hard links either, a plain
// rename after seeing the name free twice.
Renamed exclusiveRename(const QString& temp, const QString& final, const Item& item, const Plan& plan) {
    const QByteArray from = encoded(temp), to = encoded(final);
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) return {};
    int e = errno;
    if (e == EEXIST) throw appeared(item);
    if (!cannotDoIt(e)) throw errorFromErrno(e, plan);

    if (::link(from.constData(), to.constData()) == 0) {
        if (::unlink(from.constData()) != 0) return {temp};
        return {};
    }
    e = errno;
    if (e == EEXIST) throw appeared(item);
    if (!noHardLinks(e)) throw errorFromErrno(e, plan);

    if (ReadOnlyFile::info(final)) throw appeared(item);
    if (ReadOnlyFile::info(final)) throw appeared(item);
    if (::rename(from.constData(), to.constData()) != 0) {
        e = errno;
        if (e == EEXIST) throw appeared(item);
        throw errorFromErrno(e, plan);
    }
    return {};
}

}  // namespace

std::unique_ptr<ReadBack> ReadBack::start(const QString& path, std::shared_ptr<Device> device, const Plan& plan) {
    std::unique_ptr<ReadBack> r(new ReadBack);
    r->reader_ = std::make_unique<ReadOnlyFile::Reader>(path, ReadOnlyFile::Cache::fromDevice);
    r->stream_ = std::make_unique<Fingerprint::Stream>();
    r->device_ = std::move(device);
    r->plan_ = plan;
    auto log = ReadOnlyFile::readLog();
    ReadBack* self = r.get();
    r->thread_ = std::jthread([self, log] {
        ReadOnlyFile::ReadLogBinding binding(log);
        self->run();
    });
    return r;
}

ReadBack::~ReadBack() {
    if (thread_.joinable()) {
        cancel();
        thread_.join();
    }
}

void ReadBack::raiseSafe(int64_t n) {
    {
        std::lock_guard l(lock_);
        safe_ = std::max(safe_, n);
    }
    cond_.notify_all();
}

void ReadBack::cancel() {
    std::unique_lock l(lock_);
    cancelled_ = true;
    cond_.notify_all();
    cond_.wait(l, [this] { return done_; });
}

ReadBack::Outcome ReadBack::complete() {
    std::unique_lock l(lock_);
    whole_ = true;
    cond_.notify_all();
    cond_.wait(l, [this] { return done_; });
    return *result_;
}

void ReadBack::run() {
    ReadOnlyFile::AlignedBuffer buffer(static_cast<size_t>(readBackChunk));
    int64_t read = 0;
    std::optional<Outcome> outcome;
    while (!outcome) {
        int64_t want = 0;
        bool wholeBefore = false;
        {
            std::unique_lock l(lock_);
            cond_.wait(l, [&] { return cancelled_ || whole_ || read < safe_; });
            if (cancelled_) {
                outcome = CopyError(CopyError::Kind::stopped, QStringLiteral("You stopped the copy."));
                break;
            }
            wholeBefore = whole_;
            want = wholeBefore ? readBackChunk : std::min(readBackChunk, safe_ - read);
        }
        try {
            auto once = [&] { return reader_->read(buffer.data(), want); };
            const int64_t n = device_ ? device_->pace(want, once) : once();
            if (n == 0) {
                outcome = wholeBefore ? stream_->finish() : QString();
                break;
            }
            stream_->update(buffer.data(), static_cast<size_t>(n));
            read += n;
        } catch (const std::exception& e) {
            outcome = errorFromErrno(errorOf(e), plan_);
        }
    }
    reader_.reset();
    std::lock_guard l(lock_);
    result_ = std::move(outcome);
    done_ = true;
    cond_.notify_all();
}

QString readBackFingerprint(const QString& path, const std::shared_ptr<Device>& device) {
    if (!device) return Fingerprint::ofFile(path, std::nullopt, tailChunk, ReadOnlyFile::Cache::fromDevice);
    ReadOnlyFile::Reader reader(path, ReadOnlyFile::Cache::fromDevice);
    ReadOnlyFile::AlignedBuffer buffer(static_cast<size_t>(tailChunk));
    Fingerprint::Stream stream;
    while (true) {
        const int64_t n = device->pace(tailChunk, [&] { return reader.read(buffer.data(), tailChunk); });
        if (n == 0) return stream.finish();
        stream.update(buffer.data(), static_cast<size_t>(n));
    }
}

bool removeTemp(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    if (!(name.startsWith(u'.') && name.endsWith(QStringLiteral(".veskar-copy")) &&
          name.size() > 1 + QStringLiteral(".veskar-copy").size()))
        return false;
    const auto facts = ReadOnlyFile::info(path);
    if (facts && facts->kind == ReadOnlyFile::Info::Kind::file) {
        if (::unlink(encoded(path).constData()) != 0) return false;
        removeCompanion(path);
    }
    return true;
}

void removeCompanion(const QString& path) {
    const QFileInfo fi(path);
    const QString companion = fi.path() + QStringLiteral("/._") + fi.fileName();
    const auto facts = ReadOnlyFile::info(companion);
    if (facts && facts->kind == ReadOnlyFile::Info::Kind::file && facts->size <= 1048576)
        ::unlink(encoded(companion).constData());
}

void syncFolder(const QString& path) {
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

Finished finishOne(Written w, const Item& item, const Plan& plan, const Faults& faults, Flush flush, bool syncDir) {
    (void)flush;  // on Linux fsync reaches the medium in both modes
    bool fdOpen = true;
    auto fail = [&](CopyError error) -> CopyError {
        if (w.check) w.check->cancel();
        if (fdOpen) ::close(w.fd);
        fdOpen = false;
        if (!removeTemp(w.temp) || targetGone(plan)) error.leftover = w.temp;
        return error;
    };

    if (::fsync(w.fd) != 0) throw fail(errorFromErrno(errno, plan));

    // Both times given: some file systems ignore a new modification time when
    // the access time is left alone. What the file really keeps is read back.
    timespec times[2];
    clock_gettime(CLOCK_REALTIME, &times[0]);
    times[1].tv_sec = static_cast<time_t>(item.mtimeNs / 1'000'000'000);
    times[1].tv_nsec = static_cast<long>(item.mtimeNs % 1'000'000'000);
    if (times[1].tv_nsec < 0) {
        times[1].tv_nsec += 1'000'000'000;
        times[1].tv_sec -= 1;
    }
    ::futimens(w.fd, times);
    struct stat st {};
    int64_t keptNs = item.mtimeNs;
    if (::fstat(w.fd, &st) == 0)
        keptNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + static_cast<int64_t>(st.st_mtim.tv_nsec);

    fdOpen = false;
    if (::close(w.fd) != 0) throw fail(errorFromErrno(errno, plan));

    QString onTarget;
    if (w.check) {
        ReadBack::Outcome r = w.check->complete();
        if (auto* e = std::get_if<CopyError>(&r)) throw fail(*e);
        onTarget = std::get<QString>(r);
    } else {
        try {
            onTarget = readBackFingerprint(w.temp, faults.pace ? faults.pace->drive : nullptr);
        } catch (const std::exception& e) {
            throw fail(errorFromErrno(errorOf(e), plan));
        }
    }
    if (onTarget != w.cardHash)
        throw fail(CopyError(CopyError::Kind::mismatch,
                             QStringLiteral("The copy of %1 didn't match %2, so Veskar removed it.").arg(item.name, sourceWord(plan))));

    Renamed renamed;
    try {
        renamed = exclusiveRename(w.temp, w.final, item, plan);
    } catch (const CopyError& e) {
        throw fail(e);
    }
    if (!w.companionWasThere) removeCompanion(w.final);
    if (syncDir) syncFolder(w.dir);
    return Finished{w.cardHash, keptNs, renamed.leftover};
}

}  // namespace VerifiedCopy
