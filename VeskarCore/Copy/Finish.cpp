#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Copy/Private/Log.h"
#include "VeskarCore/Copy/Private/Seam.h"
#include "VeskarCore/Copy/Private/Steps.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace VerifiedCopy {

namespace {

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }


constexpr int64_t readBackChunk = 8388608;
constexpr int64_t tailChunk = 4194304;

}  // namespace

std::unique_ptr<ReadBack> ReadBack::start(int item, const Item& planned, const TempFile& file, std::shared_ptr<Device> device,
                                          const Plan& plan) {
    std::unique_ptr<ReadBack> r(new ReadBack);
    r->reader_ = std::make_unique<DeviceReader>(item, file);
    r->item_ = planned;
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
                // An early end of the file can never match a fingerprint.
                outcome = ReadBackResult{wholeBefore ? stream_->finish() : QString(), reader_->how(), reader_->detail()};
                break;
            }
            stream_->update(buffer.data(), static_cast<size_t>(n));
            read += n;
        } catch (const ReadBackError& e) {
            outcome = readBackFailure(e, item_, plan_);
        }
    }
    reader_.reset();
    std::lock_guard l(lock_);
    result_ = std::move(outcome);
    done_ = true;
    cond_.notify_all();
}

ReadBackResult readBackFingerprint(int item, const TempFile& file, const std::shared_ptr<Device>& device) {
    DeviceReader reader(item, file);
    ReadOnlyFile::AlignedBuffer buffer(static_cast<size_t>(tailChunk));
    Fingerprint::Stream stream;
    while (true) {
        auto once = [&] { return reader.read(buffer.data(), tailChunk); };
        const int64_t n = device ? device->pace(tailChunk, once) : once();
        if (n == 0) return {stream.finish(), reader.how(), reader.detail()};
        stream.update(buffer.data(), static_cast<size_t>(n));
    }
}

CopyError readBackFailure(const ReadBackError& error, const Item& item, const Plan& plan) {
    if (!error.replaced) return errorFromErrno(error.errorNumber, plan);
    return CopyError(CopyError::Kind::nameBusy,
                     QStringLiteral("Another copy is putting a file called %1 into that folder right now.").arg(item.name),
                     std::nullopt, {.path = item.destination(), .drive = plan.target.name});
}

std::optional<QString> discard(Written& w) {
    if (w.check) w.check->cancel();
    return w.file->discard();
}

void syncFolder(const QString& path) {
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

Finished finishOne(Written w, const Item& item, const Plan& plan, const Tuning& tuning, Flush flush, bool syncDir) {
    (void)flush;  // on Linux fsync reaches the medium in both modes
    // Every failure before the file is named: stop the read-back, remove the
    // temporary file, or name it as a leftover when it cannot be proven gone.
    auto fail = [&](CopyError error) -> CopyError {
        if (auto left = discard(w)) error.leftover = left;
        return error;
    };
    const int fd = w.file->writer();

    // State 2: durable.
    if (Seam::fsync(w.index, fd) != 0) throw fail(errorFromErrno(errno, plan));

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
    if (Seam::futimens(w.index, fd, times) != 0)
        qCWarning(lcCopy) << "setting the modification time of the copy of" << item.name << "failed:" << systemText(errno);
    struct stat st {};
    int64_t keptNs = item.mtimeNs;
    if (::fstat(fd, &st) == 0)
        keptNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + static_cast<int64_t>(st.st_mtim.tv_nsec);
    else
        qCWarning(lcCopy) << "reading back the modification time of the copy of" << item.name
                          << "failed:" << systemText(errno);
    {
        Seam::Step durable{.point = Seam::Point::durable, .item = w.index, .fd = fd, .offset = item.size};
        Seam::at(durable);
    }
    if (const int e = w.file->closeWriter()) throw fail(errorFromErrno(e, plan));

    // State 3: read back from the device and compared.
    ReadBackResult onTarget;
    if (w.check) {
        ReadBack::Outcome r = w.check->complete();
        if (auto* e = std::get_if<CopyError>(&r)) throw fail(*e);
        onTarget = std::get<ReadBackResult>(r);
    } else {
        try {
            onTarget = readBackFingerprint(w.index, *w.file, tuning.pace ? tuning.pace->drive : nullptr);
        } catch (const ReadBackError& e) {
            throw fail(readBackFailure(e, item, plan));
        }
    }
    if (onTarget.hash != w.cardHash)
        throw fail(CopyError(CopyError::Kind::mismatch,
                             QStringLiteral("The copy of %1 didn't match %2, so Veskar removed it.").arg(item.name, sourceWord(plan)),
                             std::nullopt, {.path = item.destination(), .drive = plan.target.name}));
    {
        Seam::Step verified{.point = Seam::Point::verified, .item = w.index};
        Seam::at(verified);
    }

    // State 4: named, on the drive the plan names (a drive no longer mounted
    // where the plan says counts as unplugged, even if its files can still be reached).
    if (targetGone(plan)) throw fail(errorFromErrno(ENODEV, plan));
    std::optional<QString> leftover;
    try {
        leftover = w.file->name(item, plan);
    } catch (const CopyError& e) {
        throw fail(e);
    }
    if (!w.companionWasThere) w.file->removeCompanion(item.name);
    if (syncDir) w.file->syncFolder();
    return Finished{w.cardHash, keptNs, leftover, onTarget.way, onTarget.detail};
}

}  // namespace VerifiedCopy
