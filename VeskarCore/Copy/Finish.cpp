#include "VeskarCore/Files/Fingerprint.h"
#include "Common/SafeFiles.h"
#include "VeskarCore/Copy/Private/Log.h"
#include "VeskarCore/Copy/Private/Seam.h"
#include "VeskarCore/Copy/Private/Steps.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QFile>
#include <atomic>
#include <semaphore>
#include <thread>
#include <vector>
#include <cerrno>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

namespace VerifiedCopy {

namespace {

constexpr int64_t readBackChunk = 8388608;
constexpr int64_t tailChunk = 4194304;

}  // namespace

std::unique_ptr<ReadBack> ReadBack::start(int item, const Item& planned, const TempFile& file, std::shared_ptr<Device> device,
                                          const Plan& plan) {
    std::unique_ptr<ReadBack> r(new ReadBack);
    r->reader_ = std::make_unique<DeviceReader>(item, file);
    r->index_ = item;
    r->item_ = planned;
    r->stream_ = std::make_unique<Fingerprint::Stream>();
    r->device_ = std::move(device);
    r->plan_ = plan;
    auto log = ReadOnlyFile::readLog();
    ReadBack* self = r.get();
    Seam::thread(item);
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

namespace {

CopyError outOfMemory() { return CopyError(CopyError::Kind::noMemory, QStringLiteral("out of memory")); }

}  // namespace

void ReadBack::run() {
    std::optional<Outcome> outcome;
    try {
        readAll(outcome);
    } catch (const std::bad_alloc&) {
        // Its memory was not to be had: the copy is not proven, and this thread ends as any other failure.
        outcome = outOfMemory();
    }
    reader_.reset();
    std::lock_guard l(lock_);
    result_ = std::move(outcome);
    done_ = true;
    cond_.notify_all();
}

void ReadBack::readAll(std::optional<Outcome>& outcome) {
    Seam::buffer(Seam::Call::readBackBuffer, index_);
    ReadOnlyFile::AlignedBuffer buffer(static_cast<size_t>(readBackChunk));
    int64_t read = 0;
    while (!outcome) {
        int64_t want = 0;
        bool wholeBefore = false;
        {
            std::unique_lock l(lock_);
            cond_.wait(l, [&] { return cancelled_ || whole_ || read < safe_; });
            if (cancelled_) {
                outcome = CopyError(CopyError::Kind::stopped, youStoppedText());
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
}

namespace {

// The whole of one chunk, or up to the end of the file.
int64_t readChunk(DeviceReader& reader, const std::shared_ptr<Device>& device, std::byte* data, int64_t offset,
                  int64_t chunk = tailChunk) {
    int64_t got = 0;
    while (got < chunk) {
        auto once = [&] { return reader.readAt(data + got, chunk - got, offset + got); };
        const int64_t n = device ? device->pace(chunk - got, once) : once();
        if (n == 0) break;
        got += n;
    }
    return got;
}

// A small file gets a buffer of its own size and one byte more, so a short
// read shows its end; many of these run at once while a card of small files is
// finished, and a whole chunk each would pile up.
void fingerprintSmall(int item, DeviceReader& reader, const std::shared_ptr<Device>& device, int64_t size,
                      Fingerprint::Stream& stream) {
    const int64_t chunk = std::min<int64_t>(
        tailChunk, (size + 1 + ReadOnlyFile::AlignedBuffer::alignment - 1) / ReadOnlyFile::AlignedBuffer::alignment * ReadOnlyFile::AlignedBuffer::alignment);
    Seam::buffer(Seam::Call::readBackBuffer, item);
    ReadOnlyFile::AlignedBuffer buffer(static_cast<size_t>(chunk));
    for (int64_t offset = 0;; offset += chunk) {
        const int64_t n = readChunk(reader, device, buffer.data(), offset, chunk);
        stream.update(buffer.data(), static_cast<size_t>(n));
        if (n < chunk) return;
    }
}

// A larger file is read with several reads in flight: each reader thread
// takes every `readers`-th chunk into its own slots of a ring, and this
// thread fingerprints the chunks in file order. Throws the first read's failure.
void fingerprintInRing(int item, DeviceReader& reader, const std::shared_ptr<Device>& device, Fingerprint::Stream& stream) {
    constexpr int readers = 2;
    constexpr int ringSize = 2 * readers;
    struct Slot {
        ReadOnlyFile::AlignedBuffer buffer{static_cast<size_t>(tailChunk)};
        int64_t length = 0;
        std::optional<ReadBackError> error;
        std::counting_semaphore<ringSize> free{1};
        std::counting_semaphore<ringSize> filled{0};
    };
    std::vector<std::unique_ptr<Slot>> ring;
    Seam::buffer(Seam::Call::readBackBuffer, item);
    for (int k = 0; k < ringSize; ++k) ring.push_back(std::make_unique<Slot>());
    std::atomic<bool> halted{false};
    auto readLoop = [&](int r) {
        for (int64_t k = r;; k += readers) {
            Slot& slot = *ring[k % ringSize];
            slot.free.acquire();
            if (halted) return;
            try {
                slot.length = readChunk(reader, device, slot.buffer.data(), k * tailChunk);
            } catch (const ReadBackError& e) {
                slot.error = e;
            }
            const bool last = slot.error || slot.length < tailChunk;
            slot.filled.release();
            if (last) return;
        }
    };
    std::optional<ReadBackError> failure;
    {
        std::vector<std::jthread> threads;
        auto log = ReadOnlyFile::readLog();
        // Wakes the readers and has them leave.
        auto halt = [&] {
            halted = true;
            for (auto& slot : ring) slot->free.release(readers);
        };
        try {
            for (int r = 0; r < readers; ++r) {
                Seam::thread(item);
                threads.emplace_back([&readLoop, r, log] {
                    ReadOnlyFile::ReadLogBinding binding(log);
                    readLoop(r);
                });
            }
        } catch (...) {
            // A reader the system would not start: the one started waits for it no longer.
            halt();
            for (auto& t : threads) t.join();
            throw;
        }
        for (int64_t k = 0;; ++k) {
            Slot& slot = *ring[k % ringSize];
            slot.filled.acquire();
            if (slot.error) {
                failure = slot.error;
                break;
            }
            stream.update(slot.buffer.data(), static_cast<size_t>(slot.length));
            if (slot.length < tailChunk) break;
            slot.free.release();
        }
        halt();
    }
    if (failure) throw *failure;
}

}  // namespace

ReadBackResult readBackFingerprint(int item, const TempFile& file, int64_t size, const std::shared_ptr<Device>& device) {
    DeviceReader reader(item, file);
    Fingerprint::Stream stream;
    if (size < 2 * tailChunk) fingerprintSmall(item, reader, device, size, stream);
    else fingerprintInRing(item, reader, device, stream);
    return {stream.finish(), reader.how(), reader.detail()};
}

CopyError readBackFailure(const ReadBackError& error, const Item& item, const Plan& plan) {
    if (!error.replaced) return errorFromErrno(error.errorNumber, plan);
    return CopyError(CopyError::Kind::nameBusy,
                     nameBusyText(item.name),
                     std::nullopt, {.path = item.destination(), .drive = plan.target.name});
}

std::optional<QString> discard(Written& w) {
    if (w.writing) w.writing->written();
    if (w.check) w.check->cancel();
    return w.file->discard();
}

int syncFolder(int fd, const QString& path, int item) {
    if (Seam::fsyncFolder(item, fd) == 0) return 0;
    const int e = errno;
    if (SafeFiles::cannotDoIt(e)) {
        qCInfo(lcCopy) << "the folder" << path << "can't be synced on its drive:" << systemText(e);
        return 0;
    }
    qCWarning(lcCopy) << "syncing the folder" << path << "failed:" << systemText(e);
    return e;
}

int syncFolder(const QString& path, int item) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return errno;
    const int e = syncFolder(fd, path, item);
    ::close(fd);
    return e;
}

void setTime(Written& w, const Item& item) {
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
    if (Seam::futimens(w.index, w.file->writer(), times) != 0)
        qCWarning(lcCopy) << "setting the modification time of the copy of" << item.name << "failed:" << systemText(errno);
}

bool syncVolume(int fd) {
    struct statfs fs {};
    if (::fstatfs(fd, &fs) != 0) return false;
    switch (static_cast<unsigned long>(fs.f_type)) {
    case EXT4_SUPER_MAGIC:  // also ext2 and ext3, which share the number and the same sync
    case XFS_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
        break;
    default:
        return false;  // e.g. FUSE, whose volume sync may not reach the device
    }
    if (Seam::syncfs(fd) == 0) return true;
    qCInfo(lcCopy) << "syncing the target volume failed:" << systemText(errno) << "; each file is synced on its own";
    return false;
}

Proven proveOne(Written& w, const Item& item, const Plan& plan, const Tuning& tuning, bool volumeSynced,
                const std::function<void()>& durable) {
    // Every failure before the file is named: stop the read-back, remove the
    // temporary file, or name it as a leftover when it cannot be proven gone.
    auto fail = [&](CopyError error) -> CopyError {
        if (auto left = discard(w)) error.leftover = left;
        return error;
    };
    const int fd = w.file->writer();
    if (w.writing)
        if (const int e = w.writing->written()) throw fail(errorFromErrno(e, plan));

    // State 2: durable. A file the volume's sync covered still answers for a
    // failure of its own sync that a test puts in.
    const int synced = volumeSynced ? Seam::failure(Seam::Call::sync, w.index) : (Seam::fsync(w.index, fd) == 0 ? 0 : errno);
    if (synced != 0) throw fail(errorFromErrno(synced, plan));

    struct stat st {};
    Proven proven;
    proven.mtimeNs = item.mtimeNs;
    if (::fstat(fd, &st) == 0)
        proven.mtimeNs = ReadOnlyFile::nanosSince1970(st.st_mtim.tv_sec, st.st_mtim.tv_nsec);
    else
        qCWarning(lcCopy) << "reading back the modification time of the copy of" << item.name
                          << "failed:" << systemText(errno);
    {
        Seam::Step step{.point = Seam::Point::durable, .item = w.index, .fd = fd, .offset = item.size};
        Seam::at(step);
    }
    if (const int e = w.file->closeWriter()) throw fail(errorFromErrno(e, plan));
    if (durable) durable();

    // State 3: read back from the device and compared.
    if (w.check) {
        ReadBack::Outcome r = w.check->complete();
        if (auto* e = std::get_if<CopyError>(&r)) throw fail(*e);
        proven.onTarget = std::get<ReadBackResult>(r);
    } else {
        try {
            proven.onTarget = readBackFingerprint(w.index, *w.file, item.size, tuning.pace ? tuning.pace->drive : nullptr);
        } catch (const ReadBackError& e) {
            throw fail(readBackFailure(e, item, plan));
        } catch (const std::bad_alloc&) {
            throw fail(outOfMemory());
        } catch (const Fingerprint::FingerprintError&) {
            throw fail(outOfMemory());
        }
    }
    if (proven.onTarget.hash != w.cardHash)
        throw fail(CopyError(CopyError::Kind::mismatch,
                             QStringLiteral("The copy of %1 didn't match %2, so Veskar removed it.").arg(item.name, sourceWord(plan)),
                             std::nullopt, {.path = item.destination(), .drive = plan.target.name}));
    return proven;
}

Finished nameOne(Written& w, const Item& item, const Plan& plan, const Proven& proven, bool syncDir, bool lookUpTarget) {
    auto fail = [&](CopyError error) -> CopyError {
        if (auto left = discard(w)) error.leftover = left;
        return error;
    };
    {
        Seam::Step verified{.point = Seam::Point::verified, .item = w.index};
        Seam::at(verified);
    }

    // State 4: named, on the drive the plan names (a drive no longer mounted
    // where the plan says counts as unplugged, even if its files can still be reached).
    if (!w.file->stillMountedAt(plan.target.mount) || (lookUpTarget && targetGone(plan)))
        throw fail(errorFromErrno(ENODEV, plan));
    std::optional<QString> leftover;
    try {
        leftover = w.file->name(item, plan);
    } catch (const CopyError& e) {
        throw fail(e);
    }
    if (!w.companionWasThere) w.file->removeCompanion(item.name);
    // Taken as the name leaves it: any later change to the file (its bytes
    // written over, its times put back) moves it on.
    Finished done{w.cardHash, proven.mtimeNs, leftover, proven.onTarget.way, proven.onTarget.detail,
                  w.file->changeTime(), w.sourceCtimeNs};
    // The names given in the folder reach the medium only with its sync: a
    // failed one leaves every file named there unproven.
    if (syncDir)
        if (const int e = w.file->syncFolder()) {
            done.folderUnsynced = errorFromErrno(e, plan);
            done.folderUnsynced->details.path = plan.target.mount + u'/' + item.folder;
        }
    return done;
}

}  // namespace VerifiedCopy
