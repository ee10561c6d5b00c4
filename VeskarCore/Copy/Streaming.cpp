#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Copy/VerifiedCopy.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace VerifiedCopy {

namespace {

uint64_t monotonicNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1'000'000'000ULL + static_cast<uint64_t>(ts.tv_nsec);
}

int errorOf(const ReadOnlyFile::ReadError& e) { return e.errorNumber() != 0 ? e.errorNumber() : EIO; }

// Makes what was written so far durable; 0 or the error number.
int makeDurable(int fd) { return ::fsync(fd) == 0 ? 0 : errno; }

using Semaphore = std::counting_semaphore<(1 << 20)>;

// Streams one file: reader threads fill a ring of buffers from the source, the
// calling thread takes them strictly in file order and fingerprints them, and
// one writer thread writes them in the same order.
class CardToDrive {
public:
    struct End {
        int writeError = 0;
        int readError = 0;
        bool grew = false;
    };

    CardToDrive(std::shared_ptr<ReadOnlyFile::Reader> reader, int fd, int64_t size, bool serial,
                std::optional<int64_t> piece, Flush flush, std::function<void(int64_t)> pushed, const Faults& faults)
        : reader_(std::move(reader)), fd_(fd), size_(size), chunk_(serial ? 4194304 : 8388608), count_(serial ? 1 : 12),
          readers_(serial ? 1 : 2), piece_(piece), flush_(flush), pushed_(std::move(pushed)) {
        (void)flush_;
        if (faults.pace) {
            cardPace_ = faults.pace->card;
            drivePace_ = faults.pace->drive;
        }
        chunks_ = size_ == 0 ? 0 : (size_ + chunk_ - 1) / chunk_;
        // A small file needs no more than one buffer per chunk, each no larger than the file.
        if (chunks_ < count_ && count_ > 1) count_ = static_cast<int>(std::max<int64_t>(2, chunks_ + chunks_ % 2));
        const int64_t bufferSize = std::min(chunk_, std::max<int64_t>(size_, 1));
        for (int b = 0; b < count_; ++b) {
            bufs_.push_back(std::make_unique<ReadOnlyFile::AlignedBuffer>(static_cast<size_t>(bufferSize)));
            lens_.push_back(0);
            free_.push_back(std::make_unique<Semaphore>(1));
            filled_.push_back(std::make_unique<Semaphore>(0));
            handed_.push_back(std::make_unique<Semaphore>(0));
        }
        auto log = ReadOnlyFile::readLog();
        for (int r = 0; r < readers_; ++r)
            threads_.emplace_back([this, r, log] {
                ReadOnlyFile::ReadLogBinding binding(log);
                readLoop(r);
            });
        threads_.emplace_back([this] { writeLoop(); });
    }

    ~CardToDrive() {
        if (!finished_) finish();
    }

    // The next filled buffer in file order, or nothing.
    std::optional<std::pair<std::byte*, int64_t>> nextChunk() {
        if (ended_ || cur_ == chunks_ || writeError() != 0) return std::nullopt;
        const int b = static_cast<int>(cur_ % count_);
        filled_[b]->acquire();
        const int64_t len = lens_[b];
        if (len < 0) {
            readError_ = static_cast<int>(-len);
            ended_ = true;
            return std::nullopt;
        }
        if (len < expected(cur_)) ended_ = true;
        if (len == 0) return std::nullopt;
        return std::make_pair(bufs_[b]->data(), len);
    }

    // Gives the chunk just taken to the writer.
    void hand() {
        handed_[cur_ % count_]->release();
        ++cur_;
    }

    End finish() {
        finished_ = true;
        End end;
        const bool allTaken = cur_ == chunks_ && !ended_;
        if (!allTaken) {
            {
                std::lock_guard l(lock_);
                halted_ = true;
            }
            for (int b = 0; b < count_; ++b) {
                free_[b]->release(readers_);
                handed_[b]->release();
            }
        }
        for (auto& t : threads_) t.join();
        threads_.clear();
        end.writeError = writeError();
        end.readError = readError_;
        if (allTaken && readError_ == 0) {
            std::byte one[1];
            try {
                end.grew = reader_->read(one, 1, size_) > 0;
            } catch (const ReadOnlyFile::ReadError& e) {
                end.readError = errorOf(e);
            }
        }
        return end;
    }

private:
    int64_t expected(int64_t k) const { return std::min<int64_t>(chunk_, size_ - k * chunk_); }
    bool halted() {
        std::lock_guard l(lock_);
        return halted_;
    }
    int writeError() {
        std::lock_guard l(lock_);
        return writeError_;
    }

    void readLoop(int r) {
        for (int64_t k = r; k < chunks_; k += readers_) {
            const int b = static_cast<int>(k % count_);
            free_[b]->acquire();
            if (halted()) return;
            const int64_t want = expected(k);
            int64_t got = 0;
            int64_t failure = 0;
            while (got < want) {
                try {
                    auto readSome = [&] { return reader_->read(bufs_[b]->data() + got, want - got, k * chunk_ + got); };
                    const int64_t n = cardPace_ ? cardPace_->pace(want - got, readSome) : readSome();
                    if (n == 0) break;
                    got += n;
                } catch (const ReadOnlyFile::ReadError& e) {
                    failure = errorOf(e);
                    break;
                }
            }
            lens_[b] = failure != 0 ? -failure : got;
            filled_[b]->release();
            if (failure != 0 || got < want) return;
        }
    }

    void writeLoop() {
        int64_t written = 0;
        int64_t nextPiece = piece_.value_or(0);
        for (int64_t k = 0; k < chunks_; ++k) {
            const int b = static_cast<int>(k % count_);
            handed_[b]->acquire();
            if (halted()) return;
            const int64_t len = lens_[b];
            bool whole = false;
            if (writeError() == 0) {
                const int e = drivePace_ ? drivePace_->pace(len, [&] { return writeAll(bufs_[b]->data(), len); })
                                         : writeAll(bufs_[b]->data(), len);
                if (e != 0) {
                    std::lock_guard l(lock_);
                    writeError_ = e;
                } else {
                    // Start writing back at once, so the final sync has little left to do.
                    ::sync_file_range(fd_, written, len, SYNC_FILE_RANGE_WRITE);
                    written += len;
                    whole = true;
                }
            }
            if (piece_ && whole && written >= nextPiece && written < size_) {
                while (nextPiece <= written) nextPiece += *piece_;
                const int e = makeDurable(fd_);
                if (e != 0) {
                    std::lock_guard l(lock_);
                    writeError_ = e;
                } else {
                    // The read-back must find these bytes on the device, not in memory.
                    ::posix_fadvise(fd_, 0, written, POSIX_FADV_DONTNEED);
                    if (pushed_) pushed_(written);
                }
            }
            free_[b]->release();
            if (len < expected(k)) return;
        }
    }

    int writeAll(const std::byte* data, int64_t len) {
        int64_t done = 0;
        while (done < len) {
            const ssize_t n = ::write(fd_, data + done, static_cast<size_t>(len - done));
            if (n < 0) {
                if (errno == EINTR) continue;
                return errno;
            }
            if (n == 0) return EIO;
            done += n;
        }
        return 0;
    }

    std::shared_ptr<ReadOnlyFile::Reader> reader_;
    int fd_;
    int64_t size_;
    int64_t chunk_;
    int count_;
    int64_t chunks_ = 0;
    int readers_;
    std::optional<int64_t> piece_;
    Flush flush_;
    std::function<void(int64_t)> pushed_;
    std::shared_ptr<Device> cardPace_, drivePace_;
    std::vector<std::unique_ptr<ReadOnlyFile::AlignedBuffer>> bufs_;
    std::vector<int64_t> lens_;
    std::vector<std::unique_ptr<Semaphore>> free_, filled_, handed_;
    std::vector<std::jthread> threads_;
    std::mutex lock_;
    bool halted_ = false;
    int writeError_ = 0;
    int readError_ = 0;
    int64_t cur_ = 0;
    bool ended_ = false;
    bool finished_ = false;
};

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

QString changedText(const Plan& plan, const Item& item) {
    if (plan.toBackup) return QStringLiteral("%1 changed on %2 since Veskar last looked.").arg(item.source, plan.card);
    if (plan.fromMac) return QStringLiteral("%1 changed since it was listed.").arg(item.source);
    return QStringLiteral("%1 changed on the card since it was checked.").arg(item.source);
}

}  // namespace

uint64_t Device::begin() {
    const uint64_t now = monotonicNs();
    return now >= freeAt_ + 20'000'000ULL ? now : freeAt_;
}

void Device::end(uint64_t start, int64_t n) {
    const uint64_t target = start + static_cast<uint64_t>(static_cast<double>(n) / bytesPerSecond_ * 1e9);
    uint64_t now = monotonicNs();
    if (now < target) {
        std::this_thread::sleep_for(std::chrono::microseconds((target - now) / 1000));
        now = monotonicNs();
    }
    freeAt_ = std::max(target, now);
}

Written copyOne(const Item& item, const Plan& plan, const Rules& rules, bool corrupt, const Faults& faults, Flush flush,
                int64_t piece, const std::function<bool(int64_t)>& onChunk) {
    using K = CopyError::Kind;
    const QString dir = plan.workingMount + u'/' + item.folder;
    const QString final = dir + u'/' + item.name;
    const QString temp = dir + QStringLiteral("/.") + item.name + QStringLiteral(".veskar-copy");
    const QString source = plan.cardMount + u'/' + item.source;

    if (!rules.destination(plan, item.folder) || item.name.contains(u'/') || item.name.startsWith(u'.') ||
        item.name.isEmpty())
        throw CopyError(K::other, QStringLiteral("refused: %1/%2 isn't inside a project folder").arg(item.folder, item.name));
    if (ReadOnlyFile::info(final))
        throw CopyError(K::nameTaken, QStringLiteral("A file called %1 is already in the folder.").arg(item.name));

    removeTemp(temp);
    const bool companionWasThere = ReadOnlyFile::info(dir + QStringLiteral("/._") + item.name).has_value();

    const auto facts = ReadOnlyFile::info(source);
    if (!facts || facts->size != item.size || facts->mtimeNs != item.mtimeNs) {
        if (sourceGone(plan)) throw CopyError(K::cardGone, QStringLiteral("The card was unplugged."));
        throw CopyError(K::cardChanged, changedText(plan, item));
    }
    if ((plan.toBackup || plan.fromMac) &&
        (facts->kind != ReadOnlyFile::Info::Kind::file || (item.fileID && *item.fileID != facts->fileID)))
        throw CopyError(K::cardChanged, QStringLiteral("%1 isn't the file that was listed").arg(item.source));

    std::shared_ptr<ReadOnlyFile::Reader> reader;
    try {
        reader = std::make_shared<ReadOnlyFile::Reader>(source);
    } catch (const ReadOnlyFile::ReadError& e) {
        throw errorFromCardErrno(errorOf(e), plan);
    }

    const int fd = ::open(encoded(temp).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) throw errorFromErrno(errno, plan);

    std::shared_ptr<ReadBack> check;
    bool fdOpen = true;
    // Every failure from here on: stop the read-back, close, remove the temporary file.
    auto fail = [&](CopyError error) -> CopyError {
        if (check) check->cancel();
        if (fdOpen) ::close(fd);
        fdOpen = false;
        if (!removeTemp(temp) || targetGone(plan)) error.leftover = temp;
        return error;
    };

    struct stat st {};
    const auto mountFacts = ReadOnlyFile::info(plan.workingMount);
    if (::fstat(fd, &st) != 0 || !mountFacts || static_cast<uint64_t>(st.st_dev) != mountFacts->device)
        throw fail(CopyError(K::other, QStringLiteral("%1 isn't on %2 any more").arg(item.folder, plan.working)));

    std::unique_ptr<Fingerprint::Stream> hash;
    try {
        hash = std::make_unique<Fingerprint::Stream>();
    } catch (const std::exception&) {
        throw fail(CopyError(K::other, QStringLiteral("out of memory")));
    }

    const int64_t size = facts->size;
    if (piece < size && !faults.serial) {
        try {
            check = ReadBack::start(temp, faults.pace ? faults.pace->drive : nullptr, plan);
        } catch (const ReadOnlyFile::ReadError& e) {
            throw fail(errorFromErrno(errorOf(e), plan));
        } catch (const std::exception&) {
            throw fail(CopyError(K::other, QStringLiteral("out of memory")));
        }
    }

    auto pushed = [check, extra = faults.pushed](int64_t n) {
        if (check) check->raiseSafe(n);
        if (extra) extra(n);
    };
    int64_t handed = 0;
    bool stopped = false;
    CardToDrive::End end;
    {
        CardToDrive stream(reader, fd, size, faults.serial, check ? std::optional<int64_t>(piece) : std::nullopt, flush,
                           pushed, faults);
        bool first = true;
        while (auto chunk = stream.nextChunk()) {
            auto [data, len] = *chunk;
            hash->update(data, static_cast<size_t>(len));
            if (corrupt && first) data[0] = ~data[0];
            first = false;
            stream.hand();
            handed += len;
            if (!onChunk(handed)) {
                stopped = true;
                break;
            }
        }
        end = stream.finish();
    }

    if (end.readError != 0) {
        if (sourceGone(plan)) throw fail(CopyError(K::cardGone, QStringLiteral("%1 was unplugged.").arg(plan.card)));
        throw fail(CopyError(K::cardUnreadable,
                             QStringLiteral("couldn't be read from %1 (%2).").arg(plan.card, systemText(end.readError))));
    }
    if (end.writeError != 0) throw fail(errorFromErrno(end.writeError, plan));
    if (stopped) throw fail(CopyError(K::stopped, QStringLiteral("You stopped the copy.")));
    const QString cardHash = hash->finish();
    if (handed != size || end.grew || (item.hash && *item.hash != cardHash)) {
        if (sourceGone(plan)) throw fail(CopyError(K::cardGone, QStringLiteral("The card was unplugged.")));
        throw fail(CopyError(K::cardChanged, QStringLiteral("%1 read differently from when it was checked.").arg(item.source)));
    }
    return Written{fd, temp, final, dir, companionWasThere, cardHash, check};
}

}  // namespace VerifiedCopy
