// Fingerprinting a drive's catalogued files: one at a time, and what a drive
// still lacks on worker threads of its own, stored in batches.
#include "VeskarCore/Drives/DriveScanner.h"

#include "Common/Log.h"
#include "VeskarCore/Drives/DrivesLog.h"
#include "VeskarCore/Drives/Private/FileTimes.h"
#include "VeskarCore/Drives/Private/MountCheck.h"
#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace {

constexpr int64_t kFingerprintChunk = 0x400000; // 4 MiB
// Fingerprints read are stored together, at most this many or this late.
constexpr size_t kStoreBatch = 64;
constexpr auto kStoreDelay = std::chrono::milliseconds(500);

}  // namespace

int DriveScanner::KnowProgress::percent() const {
    return totalBytes == 0 ? 100 : static_cast<int>(doneBytes * 100 / totalBytes);
}

int DriveScanner::readersAtOnce(MediumType medium) { return medium == MediumType::ssd ? 2 : 1; }

std::optional<DriveScanner::Read> DriveScanner::read(const FileRecord& row, const QString& mountPoint,
                                                    const WorkContext* work) {
    const QString path = mountPoint + QLatin1Char('/') + row.path;
    const auto before = ReadOnlyFile::info(path);
    if (!before || before->size != row.size || before->mtimeNs != row.mtimeNs ||
        !DriveScanning::sameChangeTime(row.ctimeNs, DriveScanning::changeTime(before->ctimeNs)))
        return std::nullopt;
    // Born after the row was taken: another file put in its place, whatever its size and times.
    const std::optional<Date> born = DriveScanning::birthDate(before->birthNs);
    if (row.born && born && !DriveScanning::sameInstant(*row.born, *born)) return std::nullopt;
    QString hash;
    try {
        hash = Fingerprint::ofFile(path, before->size, kFingerprintChunk, ReadOnlyFile::Cache::dropBehind, work);
    } catch (const Fingerprint::FingerprintError& e) {
        if (e.kind() == Fingerprint::FingerprintError::Kind::wrongLength) {
            Log::missed(drivesLog(), QStringLiteral("fingerprinting ") + path + QStringLiteral(", which changed"));
            return std::nullopt;
        }
        throw;
    }
    const auto after = ReadOnlyFile::info(path);
    if (!after || !(*after == *before)) return std::nullopt;
    return Read{hash, {row.size, row.mtimeNs, DriveScanning::changeTime(before->ctimeNs)}, Date::now()};
}

bool DriveScanner::store(const FileRecord& row, const Read& read) {
    // A rescan may have replaced the row (a new version at that path) while the
    // file was read: only a row that still describes the bytes read takes them.
    return catalog.setHashIfUnchanged(row.drive, row.path, read.state, read.hash, read.at);
}

std::optional<QString> DriveScanner::fingerprint(const FileRecord& row, const QString& mountPoint,
                                                 const WorkContext* work) {
    const std::optional<Read> found = read(row, mountPoint, work);
    if (!found || !store(row, *found)) return std::nullopt;
    return found->hash;
}

namespace {

// Dates beyond what 64-bit nanoseconds can hold select everything or nothing.
int64_t sinceNanoseconds(const Date& since) {
    const double ns = std::floor(since.unixSeconds() * 1e9);
    constexpr double lo = static_cast<double>(std::numeric_limits<int64_t>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<int64_t>::max());
    return ns <= lo ? std::numeric_limits<int64_t>::min()
           : ns >= hi ? std::numeric_limits<int64_t>::max()
                      : static_cast<int64_t>(ns);
}

// The drive's counted rows that the choices allow.
std::vector<FileRecord> chosenRows(Catalog& catalog, const QString& drive,
                                   const std::optional<QSet<MediaKind>>& kinds, std::optional<int64_t> sinceNs,
                                   const std::optional<QSet<QString>>& only) {
    std::vector<FileRecord> selected;
    for (FileRecord& row : catalog.files(drive)) {
        if (!row.counts) continue;
        if (kinds && !kinds->contains(row.kind)) continue;
        if (sinceNs && row.mtimeNs < *sinceNs) continue;
        if (only && !only->contains(row.path)) continue;
        selected.push_back(std::move(row));
    }
    return selected;
}

// The newest first when chosen by date; else, with a choice of files, those
// asked for first, then the largest.
void putInTurn(std::vector<const FileRecord*>& todo, bool byDate, bool chosen,
               const std::optional<QSet<QString>>& first) {
    if (byDate) {
        std::stable_sort(todo.begin(), todo.end(), [](const FileRecord* a, const FileRecord* b) {
            if (a->mtimeNs != b->mtimeNs) return a->mtimeNs > b->mtimeNs;
            return a->path > b->path;
        });
    } else if (chosen || first) {
        const QSet<QString> firstSet = first.value_or(QSet<QString>{});
        std::stable_sort(todo.begin(), todo.end(), [&](const FileRecord* a, const FileRecord* b) {
            const bool af = firstSet.contains(a->path), bf = firstSet.contains(b->path);
            if (af != bf) return af;
            if (a->size != b->size) return a->size > b->size;
            return a->path < b->path;
        });
    }
}

}  // namespace

// The workers of fingerprintRemaining: each takes the next file in turn; the
// fingerprints read wait to be stored together, one transaction per batch
// instead of one per file. Its state is guarded by `lock_`.
class DriveScanner::Fingerprinting {
public:
    Fingerprinting(DriveScanner& scanner, const QString& drive, const QString& mountPoint,
                   const std::vector<const FileRecord*>& todo, int alreadyFingerprinted, const WorkContext& work)
        : fingerprinted(alreadyFingerprinted), scanner_(scanner), drive_(drive), mountPoint_(mountPoint), todo_(todo),
          work_(work) {}

    // One worker: files in turn until none is left, a stop, the drive gone (or
    // another volume at its mount point), or a pause given up.
    void run();
    // Stores the fingerprints waiting, in one transaction when it can.
    void storeWaiting();

    // The chosen files fingerprinted: those that had one, and those read since.
    int fingerprinted;
    bool gaveUp = false;  // a stop came during a pause

private:
    // Waits while the context asks for a pause, storing what was read; false
    // when a stop came meanwhile.
    bool waitOutPause(std::unique_lock<std::mutex>& held);
    // Keeps a fingerprint read to be stored with others, and counts the file's turn as passed.
    void keep(size_t i, std::optional<Read> found);

    struct Waiting {
        const FileRecord* row;
        Read read;
    };
    DriveScanner& scanner_;
    const QString& drive_;
    const QString& mountPoint_;
    const std::vector<const FileRecord*>& todo_;
    const WorkContext& work_;
    std::mutex lock_;
    size_t next_ = 0;
    bool stop_ = false;
    std::vector<Waiting> waiting_;
    std::chrono::steady_clock::time_point waitingSince_ = std::chrono::steady_clock::now();
};

void DriveScanner::Fingerprinting::storeWaiting() {
    if (waiting_.empty()) return;
    std::vector<char> stored(waiting_.size(), 0);
    try {
        scanner_.catalog.transaction([&] {
            for (size_t k = 0; k < waiting_.size(); ++k) stored[k] = scanner_.store(*waiting_[k].row, waiting_[k].read);
        });
    } catch (...) {
        // The batch was undone: each fingerprint is stored on its own, and
        // one the catalog refuses is passed over.
        for (size_t k = 0; k < waiting_.size(); ++k) {
            try {
                stored[k] = scanner_.store(*waiting_[k].row, waiting_[k].read);
            } catch (...) {
                stored[k] = 0;
                Log::passedOver(drivesLog(), QStringLiteral("storing the fingerprint of ") + waiting_[k].row->path);
            }
        }
    }
    // Each stored fingerprint raised the drive's count as it was stored.
    for (char s : stored) {
        if (!s) --fingerprinted;  // counted when read, but the row had changed
    }
    waiting_.clear();
}

bool DriveScanner::Fingerprinting::waitOutPause(std::unique_lock<std::mutex>& held) {
    while (work_.pauseRequested()) {
        held.lock();
        storeWaiting();
        if (stop_ || work_.stopRequested()) {
            stop_ = true;
            gaveUp = true;
            return false;
        }
        held.unlock();
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
    }
    return true;
}

void DriveScanner::Fingerprinting::keep(size_t i, std::optional<Read> found) {
    if (found) {
        ++fingerprinted;
        if (waiting_.empty()) waitingSince_ = std::chrono::steady_clock::now();
        waiting_.push_back({todo_[i], std::move(*found)});
        if (waiting_.size() >= kStoreBatch || std::chrono::steady_clock::now() - waitingSince_ >= kStoreDelay)
            storeWaiting();
    }
    // The bytes counted are those fingerprinted: a file passed over adds none.
    work_.advance(1, found ? todo_[i]->size : 0);
}

void DriveScanner::Fingerprinting::run() {
    std::unique_lock held(lock_);
    for (;;) {
        if (stop_ || next_ >= todo_.size()) return;
        if (work_.stopRequested()) {
            stop_ = true;
            return;
        }
        const size_t i = next_++;
        held.unlock();
        work_.setCurrent(todo_[i]->path);
        if (!waitOutPause(held)) return;
        // Before the first file and every 20th. Another volume put in the
        // drive's place is never read for it: its files could pass for the
        // rows' (a copy of the same path, size and time, where no change time is kept).
        if (i % 20 == 0 && !holdsDrive(mountPoint_, drive_)) {
            held.lock();
            stop_ = true;  // the drive went away
            return;
        }
        std::optional<Read> found;
        try {
            // With the work's context, a stop ends the read between chunks: a
            // large file does not hold the drive busy until it is read through.
            found = scanner_.read(*todo_[i], mountPoint_, &work_);
        } catch (const WorkContext::Stopped&) {
            // Stopped mid-file: nothing of it is kept, the file's turn is not counted.
            held.lock();
            stop_ = true;
            return;
        } catch (...) {
            // A file that cannot be fingerprinted is passed over; the rest goes on.
            Log::passedOver(drivesLog(), QStringLiteral("fingerprinting ") + todo_[i]->path);
        }
        held.lock();
        keep(i, std::move(found));
        held.unlock();
        held.lock();
    }
}

bool DriveScanner::holdsDrive(const QString& mountPoint, const QString& drive) {
    return DriveScanning::isFolder(mountPoint) && !DriveScanning::anotherVolumeAt(mountPoint, drive);
}

bool DriveScanner::fingerprintRemaining(const QString& drive, const QString& mountPoint,
                                        const std::optional<QSet<MediaKind>>& kinds, std::optional<Date> since,
                                        const std::optional<QSet<QString>>& only,
                                        const std::optional<QSet<QString>>& first, int parallel,
                                        const WorkContext& work) {
    const WorkContext::Binding bound(work);
    std::optional<int64_t> sinceNs;
    if (since) sinceNs = sinceNanoseconds(*since);

    const std::vector<FileRecord> selected = chosenRows(catalog, drive, kinds, sinceNs, only);
    std::vector<const FileRecord*> todo;
    KnowProgress progressNow;
    int fingerprinted = 0;
    for (const FileRecord& row : selected) {
        progressNow.totalBytes += row.size;
        if (row.hash) {
            ++fingerprinted;
            progressNow.doneBytes += row.size;
        } else {
            todo.push_back(&row);
        }
    }
    putInTurn(todo, since.has_value(), only.has_value(), first);

    const int selectedCount = static_cast<int>(selected.size());
    work.setTotal(selectedCount, progressNow.totalBytes);
    work.advance(fingerprinted, progressNow.doneBytes);

    Fingerprinting run(*this, drive, mountPoint, todo, fingerprinted, work);
    if (parallel < 2) {
        run.run();
    } else {
        std::vector<std::jthread> workers;
        workers.reserve(parallel);
        for (int w = 0; w < parallel; ++w) {
            workers.emplace_back([&] {
                WorkContext::Binding binding(work);
                run.run();
            });
        }
    }

    run.storeWaiting();
    catalog.refreshCounts(drive);
    if (run.gaveUp) return false;
    if (only || kinds) return run.fingerprinted >= selectedCount;
    const auto row = catalog.drive(drive);
    return row && row->filesHashed >= row->filesTotal;
}
