#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Copy/Private/ReadAhead.h"
#include "VeskarCore/Copy/Private/Seam.h"
#include "VeskarCore/Copy/Private/Steps.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <condition_variable>
#include <deque>
#include <system_error>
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
int makeDurable(int item, int fd) { return Seam::fsync(item, fd) == 0 ? 0 : errno; }

using Semaphore = std::counting_semaphore<(1 << 20)>;

constexpr int64_t directBlock = 4096;

// Turns direct I/O on or off for the descriptor; false when the volume refuses.
bool setDirect(int fd, bool on) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0) return false;
    return ::fcntl(fd, F_SETFL, on ? flags | O_DIRECT : flags & ~O_DIRECT) == 0;
}

// Streams one file: reader threads fill a ring of buffers from the source, the
// calling thread takes them strictly in file order and fingerprints them, and
// one writer thread writes them in the same order. A small file's writer may
// outlive its reading (finishReading, then written()).
class CardToDrive : public Writing {
public:
    struct End {
        int writeError = 0;
        int readError = 0;
        bool grew = false;
    };

    CardToDrive(int item, std::shared_ptr<ReadOnlyFile::Reader> reader, int fd, int64_t size, bool serial,
                std::optional<int64_t> piece, Flush flush, std::function<void(int64_t)> pushed, const Tuning& tuning)
        : item_(item), reader_(std::move(reader)), fd_(fd), size_(size), chunk_(serial ? 4194304 : 8388608),
          count_(serial ? 1 : 12), readers_(serial ? 1 : 2), piece_(piece), flush_(flush), pushed_(std::move(pushed)) {
        (void)flush_;
        if (tuning.pace) {
            cardPace_ = tuning.pace->card;
            drivePace_ = tuning.pace->drive;
        }
        chunks_ = size_ == 0 ? 0 : (size_ + chunk_ - 1) / chunk_;
        // A small file needs no more than one buffer per chunk, each no larger than the file.
        if (chunks_ < count_ && count_ > 1) count_ = static_cast<int>(std::max<int64_t>(2, chunks_ + chunks_ % 2));
        // And no more readers than chunks: a file of one chunk is read by one thread.
        readers_ = static_cast<int>(std::max<int64_t>(1, std::min<int64_t>(readers_, chunks_)));
        const int64_t bufferSize = std::min(chunk_, std::max<int64_t>(size_, 1));
        Seam::buffer(Seam::Call::copyBuffer, item_);
        for (int b = 0; b < count_; ++b) {
            bufs_.push_back(std::make_unique<ReadOnlyFile::AlignedBuffer>(static_cast<size_t>(bufferSize)));
            lens_.push_back(0);
            free_.push_back(std::make_unique<Semaphore>(1));
            filled_.push_back(std::make_unique<Semaphore>(0));
            handed_.push_back(std::make_unique<Semaphore>(0));
        }
        // A large file is written past memory, as the drive's limit is measured:
        // writing back through memory is much slower on some drives, and a
        // direct write leaves nothing in memory for the read-back to avoid.
        if (!serial && size_ >= tuning.directFrom) direct_ = setDirect(fd_, true);
        auto log = ReadOnlyFile::readLog();
        try {
            for (int r = 0; r < readers_; ++r) {
                Seam::thread(item_);
                threads_.emplace_back([this, r, log] {
                    ReadOnlyFile::ReadLogBinding binding(log);
                    readLoop(r);
                });
            }
            Seam::thread(item_);
            writer_ = std::jthread([this] { writeLoop(); });
            if (piece_) {
                Seam::thread(item_);
                syncer_ = std::jthread([this] { syncLoop(); });
            }
        } catch (...) {
            // A thread the system would not start: the ones started wait no longer, and leave.
            halt();
            for (auto& t : threads_) t.join();
            if (writer_.joinable()) writer_.join();
            throw;
        }
    }

    ~CardToDrive() override {
        if (!finished_) finishReading();
        written();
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
        End end = finishReading();
        end.writeError = written();
        return end;
    }

    // Every chunk taken, or the copy given up: the readers are done, the
    // writer may still be writing. Everything but the writing's outcome.
    End finishReading() {
        finished_ = true;
        End end;
        const bool allTaken = cur_ == chunks_ && !ended_;
        if (!allTaken) halt();
        for (auto& t : threads_) t.join();
        threads_.clear();
        end.readError = readError_;
        if (allTaken && readError_ == 0) {
            std::byte one[1];
            try {
                end.grew = reader_->read(one, 1, size_) > 0;
            } catch (const ReadOnlyFile::ReadError& e) {
                end.readError = errorOf(e);
            }
        }
        reader_.reset();
        return end;
    }

    int written() override {
        std::lock_guard l(joinLock_);
        if (writer_.joinable()) writer_.join();
        if (syncer_.joinable()) {
            {
                std::lock_guard w(lock_);
                writerDone_ = true;
            }
            syncCond_.notify_all();
            syncer_.join();
        }
        bufs_.clear();
        return writeError();
    }

private:
    // Wakes every thread and has it leave.
    void halt() {
        {
            std::lock_guard l(lock_);
            halted_ = true;
        }
        syncCond_.notify_all();
        for (int b = 0; b < count_; ++b) {
            free_[b]->release(readers_);
            handed_[b]->release();
        }
    }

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
                if (const int e = Seam::failure(Seam::Call::readSource, item_)) {
                    failure = e;
                    break;
                }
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
                    if (!direct_) ::sync_file_range(fd_, written, len, SYNC_FILE_RANGE_WRITE);
                    written += len;
                    whole = true;
                }
            }
            if (piece_ && whole && written >= nextPiece && written < size_) {
                while (nextPiece <= written) nextPiece += *piece_;
                // Made durable by the syncer, while the writing goes on.
                {
                    std::lock_guard l(lock_);
                    pieces_.push_back(written);
                }
                syncCond_.notify_all();
            }
            free_[b]->release();
            if (len < expected(k)) return;
        }
    }

    // Makes the pieces the writer hands over durable, each sync covering every
    // piece written before it began, then lets the read-back have them. A
    // failed sync stops the writer. At the end of the file it syncs what is
    // still waiting; a halted copy leaves at once.
    void syncLoop() {
        for (;;) {
            int64_t upTo = 0;
            {
                std::unique_lock l(lock_);
                syncCond_.wait(l, [&] { return halted_ || writeError_ != 0 || !pieces_.empty() || writerDone_; });
                if (halted_ || writeError_ != 0 || pieces_.empty()) return;
                upTo = pieces_.back();
            }
            if (const int e = makeDurable(item_, fd_)) {
                std::lock_guard l(lock_);
                writeError_ = e;
                return;
            }
            // The read-back must find these bytes on the device, not in memory.
            ::posix_fadvise(fd_, 0, upTo, POSIX_FADV_DONTNEED);
            std::vector<int64_t> durable;
            {
                std::lock_guard l(lock_);
                while (!pieces_.empty() && pieces_.front() <= upTo) {
                    durable.push_back(pieces_.front());
                    pieces_.pop_front();
                }
            }
            for (const int64_t n : durable)
                if (pushed_) pushed_(n);
        }
    }

    int writeAll(const std::byte* data, int64_t len) {
        // The file's last, short chunk goes through memory: a direct write takes whole blocks.
        if (direct_ && len % directBlock != 0) direct_ = !setDirect(fd_, false);
        int64_t done = 0;
        while (done < len) {
            const ssize_t n = Seam::write(item_, fd_, data + done, static_cast<size_t>(len - done));
            if (n < 0) {
                if (errno == EINTR) continue;
                // The volume refused a direct write: the rest goes through memory.
                if (errno == EINVAL && direct_ && setDirect(fd_, false)) {
                    direct_ = false;
                    continue;
                }
                return errno;
            }
            if (n == 0) return EIO;
            done += n;
        }
        return 0;
    }

    int item_;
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
    std::vector<std::jthread> threads_;  // the readers
    std::jthread writer_, syncer_;
    std::mutex joinLock_;
    std::mutex lock_;
    std::condition_variable syncCond_;
    std::deque<int64_t> pieces_;  // written, waiting to be made durable
    bool writerDone_ = false;
    bool halted_ = false;
    int writeError_ = 0;
    int readError_ = 0;
    int64_t cur_ = 0;
    bool ended_ = false;
    bool finished_ = false;
    bool direct_ = false;  // the writer's descriptor bypasses memory (writer thread only, once started)
};


QString changedText(const Plan& plan, const Item& item) {
    if (plan.from<BackupSource>())
        return QStringLiteral("%1 changed on %2 since Veskar last looked.").arg(item.source, plan.sourceName());
    if (plan.from<FolderSource>()) return QStringLiteral("%1 changed since it was listed.").arg(item.source);
    return QStringLiteral("%1 changed on the card since it was checked.").arg(item.source);
}

}  // namespace

QString changedWhileCopiedText(const Plan& plan, const Item& item) {
    if (plan.from<BackupSource>())
        return QStringLiteral("%1 changed on %2 while it was being backed up.").arg(item.source, plan.sourceName());
    return QStringLiteral("%1 changed while it was being copied.").arg(item.source);
}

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

namespace {

// The source's facts as lstat gives them, or the error number.
struct SourceFacts {
    int error = 0;
    bool regular = false;
    int64_t size = 0;
    int64_t mtimeNs = 0;
    uint64_t fileID = 0;
    int64_t ctimeNs = 0;  // 0: none told
};

// A card's file is looked at below the card's top, its folders never reached
// through a link or on another volume: a folder swapped for one since the card
// was checked holds no file of the card.
SourceFacts lookAt(const Item& item, const Plan& plan) {
    struct stat st {};
    if (plan.from<CardSource>()) {
        const qsizetype slash = item.source.lastIndexOf(u'/');
        const SafeFiles::Opened folder =
            ReadOnlyFile::folderBeneath(plan.sourceMount(), slash < 0 ? QString() : item.source.left(slash));
        if (folder.error != 0) return {folder.error == ELOOP || folder.error == EXDEV ? ENOENT : folder.error};
        const QByteArray name = QFile::encodeName(item.source.mid(slash + 1));
        if (::fstatat(folder.fd.get(), name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) return {errno};
    } else if (::lstat(QFile::encodeName(plan.sourceMount() + u'/' + item.source).constData(), &st) != 0) {
        return {errno};
    }
    return {0, S_ISREG(st.st_mode), static_cast<int64_t>(st.st_size),
            ReadOnlyFile::nanosSince1970(st.st_mtim.tv_sec, st.st_mtim.tv_nsec), static_cast<uint64_t>(st.st_ino),
            ReadOnlyFile::nanosSince1970(st.st_ctim.tv_sec, st.st_ctim.tv_nsec)};
}

// The file read is still as it was found before its first byte was read: a
// write meanwhile (its size kept, its fingerprint unknown beforehand) moves its
// modification time, and what was read may be part old and part new. Asked of
// the descriptor read, so that a file replaced under its name since, or a
// source unplugged once the file was read whole, does not count as a change.
bool unchangedWhileRead(const struct stat& now, const SourceFacts& before) {
    const int64_t mtimeNs = ReadOnlyFile::nanosSince1970(now.st_mtim.tv_sec, now.st_mtim.tv_nsec);
    return static_cast<int64_t>(now.st_size) == before.size && mtimeNs == before.mtimeNs &&
           static_cast<uint64_t>(now.st_ino) == before.fileID;
}

}  // namespace

void prefetch(const Item& item, const Plan& plan) {
    if (item.size <= 0 || item.size > prefetchLimit) return;
    const QByteArray source = QFile::encodeName(plan.sourceMount() + u'/' + item.source);
    // Only a regular file of the planned size is opened; what is read is checked when it is copied.
    struct stat st {};
    if (::lstat(source.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != item.size) return;
    const int fd = ::open(source.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == item.size)
        ::posix_fadvise(fd, 0, item.size, POSIX_FADV_WILLNEED);
    ::close(fd);
}

namespace {

// The destination is inside a project folder and its name is free.
void refuseDestination(const Item& item, const Plan& plan, const Rules& rules, const QString& final) {
    using K = CopyError::Kind;
    if (!rules.destination(plan, item.folder) || item.name.contains(u'/') || item.name.startsWith(u'.') ||
        item.name.isEmpty())
        throw CopyError(K::destinationRefused,
                        QStringLiteral("refused: %1/%2 isn't inside a project folder").arg(item.folder, item.name), std::nullopt,
                        {.path = item.destination(), .drive = plan.target.name});
    if (ReadOnlyFile::info(final))
        throw CopyError(K::nameTaken, nameTakenText(item.name), std::nullopt,
                        {.path = item.destination(), .drive = plan.target.name});
}

// The source found now, which must be the file planned.
SourceFacts sourceAsPlanned(const Item& item, const Plan& plan, const QString& source) {
    using K = CopyError::Kind;
    // A source that cannot even be looked at is a read error (the card is
    // going, or unreadable), never a change: only a file seen to differ loses
    // its catalogued fingerprint.
    const SourceFacts facts = lookAt(item, plan);
    if (facts.error != 0 && facts.error != ENOENT && facts.error != ENOTDIR) throw errorFromCardErrno(facts.error, plan);
    if (facts.error != 0 || facts.size != item.size || facts.mtimeNs != item.mtimeNs) {
        if (sourceGone(plan))
            throw CopyError(K::cardGone, cardUnpluggedText(), std::nullopt, {.drive = plan.sourceName()});
        throw CopyError(K::cardChanged, changedText(plan, item), std::nullopt, {.path = source, .drive = plan.sourceName()});
    }
    if (!plan.from<CardSource>() && (!facts.regular || (item.fileID && *item.fileID != facts.fileID)))
        throw CopyError(K::cardChanged, QStringLiteral("%1 isn't the file that was listed").arg(item.source), std::nullopt,
                        {.path = source, .drive = plan.sourceName()});
    return facts;
}

// What streaming a file ended with: how many bytes were handed on, and
// whether `onChunk` stopped it.
struct Streamed {
    CardToDrive::End end;
    int64_t handed = 0;
    bool stopped = false;
};

// Streams the file to the temporary file, fingerprinting what is read.
Streamed streamToDrive(Written& w, std::shared_ptr<ReadOnlyFile::Reader> reader, Fingerprint::Stream& hash,
                       int64_t size, int64_t piece, const Tuning& tuning, Flush flush,
                       const std::function<bool(int64_t)>& onChunk) {
    const int index = w.index;
    const int fd = w.file->writer();
    auto pushed = [check = w.check, index, fd](int64_t n) {
        Seam::Step step{.point = Seam::Point::durable, .item = index, .fd = fd, .offset = n};
        Seam::at(step);
        if (check) check->raiseSafe(n);
    };
    Streamed s;
    {
        auto stream = std::make_shared<CardToDrive>(index, std::move(reader), fd, size, tuning.serial,
                                                    w.check ? std::optional<int64_t>(piece) : std::nullopt, flush, pushed,
                                                    tuning);
        while (auto chunk = stream->nextChunk()) {
            auto [data, len] = *chunk;
            hash.update(data, static_cast<size_t>(len));
            Seam::Step step{.point = Seam::Point::chunk, .item = index, .offset = s.handed, .data = data, .length = len};
            Seam::at(step);
            stream->hand();
            s.handed += len;
            if (!onChunk(s.handed)) {
                s.stopped = true;
                break;
            }
        }
        // A small file's last bytes are written while the next file is read
        // from the card; its proof waits for them, and so does every discard.
        if (!s.stopped && s.handed == size && !w.check && !tuning.serial && size <= writeBehindLimit) {
            s.end = stream->finishReading();
            w.writing = std::move(stream);
        } else {
            s.end = stream->finish();
        }
    }
    return s;
}

}  // namespace

Written copyOne(int index, const Item& item, const Plan& plan, const Rules& rules, const Tuning& tuning, Flush flush,
                int64_t piece, const std::function<bool(int64_t)>& onChunk, const ReadAlready& ahead) {
    using K = CopyError::Kind;
    const QString dir = plan.target.mount + u'/' + item.folder;
    const QString final = dir + u'/' + item.name;
    const QString source = plan.sourceMount() + u'/' + item.source;

    refuseDestination(item, plan, rules, final);
    const bool companionWasThere = ReadOnlyFile::info(dir + QStringLiteral("/._") + item.name).has_value();

    const SourceFacts facts = sourceAsPlanned(item, plan, source);

    // What was read ahead is used when it is the file found now, read whole
    // (or stopped by an error, which is the card's answer either way).
    if (ahead.file && ahead.writer && piece >= facts.size && !tuning.serial &&
        (ahead.file->error != 0 || (ahead.file->opened && ahead.file->size == facts.size &&
                                    ahead.file->mtimeNs == facts.mtimeNs && ahead.file->fileID == facts.fileID)))
        return copyReadAhead(index, item, plan, ahead, companionWasThere, onChunk);

    std::shared_ptr<ReadOnlyFile::Reader> reader;
    try {
        reader = plan.from<CardSource>() ? std::make_shared<ReadOnlyFile::Reader>(plan.sourceMount(), item.source)
                                         : std::make_shared<ReadOnlyFile::Reader>(source);
    } catch (const ReadOnlyFile::ReadError& e) {
        throw errorFromCardErrno(errorOf(e), plan);
    }

    // State 1 begins: the temporary file exists, and every failure from here on
    // stops the read-back and removes it (or names it as a leftover).
    Written w{index, TempFile::create(index, item, dir, plan), companionWasThere, {}, nullptr};
    auto fail = [&](CopyError error) -> CopyError {
        if (auto left = discard(w)) error.leftover = left;
        return error;
    };

    std::unique_ptr<Fingerprint::Stream> hash;
    try {
        hash = std::make_unique<Fingerprint::Stream>();
    } catch (const std::exception&) {
        throw fail(CopyError(K::noMemory, QStringLiteral("out of memory")));
    }

    const int64_t size = facts.size;
    if (piece < size && !tuning.serial) {
        try {
            w.check = ReadBack::start(index, item, *w.file, tuning.pace ? tuning.pace->drive : nullptr, plan);
        } catch (const ReadBackError& e) {
            throw fail(readBackFailure(e, item, plan));
        } catch (const std::system_error& e) {
            // Its thread would not start: said in the system's words, not taken for want of memory.
            throw fail(CopyError(K::other, QString::fromLocal8Bit(e.what())));
        } catch (const std::exception&) {
            throw fail(CopyError(K::noMemory, QStringLiteral("out of memory")));
        }
    }

    const std::shared_ptr<ReadOnlyFile::Reader> read = reader;
    Streamed streamed;
    try {
        streamed = streamToDrive(w, std::move(reader), *hash, size, piece, tuning, flush, onChunk);
    } catch (const std::bad_alloc&) {
        // No memory for the copy's buffers: this file is not copied, the run ends.
        throw fail(CopyError(K::noMemory, QStringLiteral("out of memory")));
    } catch (const CopyError& e) {
        throw fail(e);
    } catch (const std::exception& e) {
        // Any other failure is this file's, in the system's words; its hidden copy goes all the same.
        throw fail(CopyError(K::other, QString::fromLocal8Bit(e.what())));
    }
    const auto& [end, handed, stopped] = streamed;

    if (end.readError != 0) throw fail(errorFromCardErrno(end.readError, plan));
    if (end.writeError != 0) throw fail(errorFromErrno(end.writeError, plan));
    if (stopped) throw fail(CopyError(K::stopped, youStoppedText()));
    w.cardHash = hash->finish();
    if (handed != size || end.grew || (item.hash && *item.hash != w.cardHash)) {
        if (sourceGone(plan))
            throw fail(CopyError(K::cardGone, cardUnpluggedText(), std::nullopt, {.drive = plan.sourceName()}));
        throw fail(CopyError(K::cardChanged, QStringLiteral("%1 read differently from when it was checked.").arg(item.source),
                             std::nullopt, {.path = source, .drive = plan.sourceName()}));
    }
    // A descriptor that can no longer be asked (a card whose FUSE daemon died
    // once the file was read whole) is a failed read, judged by the card's rules.
    struct stat now {};
    if (Seam::fstat(Seam::Call::lookSource, index, read->fd(), &now) != 0) throw fail(errorFromCardErrno(errno, plan));
    if (!unchangedWhileRead(now, facts))
        throw fail(CopyError(K::cardChanged, changedWhileCopiedText(plan, item), std::nullopt,
                             {.path = source, .drive = plan.sourceName()}));
    if (facts.ctimeNs != 0) w.sourceCtimeNs = facts.ctimeNs;
    return w;
}

}  // namespace VerifiedCopy
