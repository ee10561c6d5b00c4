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

std::optional<DriveScanner::Read> DriveScanner::read(const FileRecord& row, const QString& mountPoint) {
    const QString path = mountPoint + QLatin1Char('/') + row.path;
    const auto before = ReadOnlyFile::info(path);
    if (!before || before->size != row.size || before->mtimeNs != row.mtimeNs ||
        !DriveScanning::sameChangeTime(row.ctimeNs, DriveScanning::changeTime(before->ctimeNs)))
        return std::nullopt;
    QString hash;
    try {
        hash = Fingerprint::ofFile(path, before->size, kFingerprintChunk);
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

std::optional<QString> DriveScanner::fingerprint(const FileRecord& row, const QString& mountPoint) {
    const std::optional<Read> found = read(row, mountPoint);
    if (!found || !store(row, *found)) return std::nullopt;
    return found->hash;
}

bool DriveScanner::fingerprintRemaining(const QString& drive, const QString& mountPoint,
                                        const std::optional<QSet<MediaKind>>& kinds, std::optional<Date> since,
                                        const std::optional<QSet<QString>>& only,
                                        const std::optional<QSet<QString>>& first, int parallel,
                                        const WorkContext& work) {
    const WorkContext::Binding bound(work);
    std::optional<int64_t> sinceNs;
    if (since) {
        const double ns = std::floor(since->unixSeconds() * 1e9);
        constexpr double lo = static_cast<double>(std::numeric_limits<int64_t>::min());
        constexpr double hi = static_cast<double>(std::numeric_limits<int64_t>::max());
        // Dates beyond what 64-bit nanoseconds can hold select everything or nothing.
        sinceNs = ns <= lo ? std::numeric_limits<int64_t>::min()
                  : ns >= hi ? std::numeric_limits<int64_t>::max()
                             : static_cast<int64_t>(ns);
    }

    std::vector<FileRecord> selected;
    for (FileRecord& row : catalog.files(drive)) {
        if (!row.counts) continue;
        if (kinds && !kinds->contains(row.kind)) continue;
        if (sinceNs && row.mtimeNs < *sinceNs) continue;
        if (only && !only->contains(row.path)) continue;
        selected.push_back(std::move(row));
    }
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
    if (since) {
        std::stable_sort(todo.begin(), todo.end(), [](const FileRecord* a, const FileRecord* b) {
            if (a->mtimeNs != b->mtimeNs) return a->mtimeNs > b->mtimeNs;
            return a->path > b->path;
        });
    } else if (only || first) {
        const QSet<QString> firstSet = first.value_or(QSet<QString>{});
        std::stable_sort(todo.begin(), todo.end(), [&](const FileRecord* a, const FileRecord* b) {
            const bool af = firstSet.contains(a->path), bf = firstSet.contains(b->path);
            if (af != bf) return af;
            if (a->size != b->size) return a->size > b->size;
            return a->path < b->path;
        });
    }

    const int selectedCount = static_cast<int>(selected.size());
    std::mutex lock;
    size_t next = 0;
    bool stop = false;
    bool gaveUp = false;
    work.setTotal(selectedCount, progressNow.totalBytes);
    work.advance(fingerprinted, progressNow.doneBytes);

    // Fingerprints read and counted, waiting to be stored together: one
    // transaction per batch instead of one per file. Guarded by `lock`.
    struct Waiting {
        const FileRecord* row;
        Read read;
    };
    std::vector<Waiting> waiting;
    auto waitingSince = std::chrono::steady_clock::now();
    auto storeWaiting = [&] {
        if (waiting.empty()) return;
        std::vector<char> stored(waiting.size(), 0);
        try {
            catalog.transaction([&] {
                for (size_t k = 0; k < waiting.size(); ++k) stored[k] = store(*waiting[k].row, waiting[k].read);
            });
        } catch (...) {
            // The batch was undone: each fingerprint is stored on its own, and
            // one the catalog refuses is passed over.
            for (size_t k = 0; k < waiting.size(); ++k) {
                try {
                    stored[k] = store(*waiting[k].row, waiting[k].read);
                } catch (...) {
                    stored[k] = 0;
                    Log::passedOver(drivesLog(), QStringLiteral("storing the fingerprint of ") + waiting[k].row->path);
                }
            }
        }
        // Each stored fingerprint raised the drive's count as it was stored.
        for (char s : stored) {
            if (!s) --fingerprinted;  // counted when read, but the row had changed
        }
        waiting.clear();
    };

    auto worker = [&] {
        std::unique_lock held(lock);
        for (;;) {
            if (stop || next >= todo.size()) return;
            if (work.stopRequested()) {
                stop = true;
                return;
            }
            const size_t i = next++;
            held.unlock();
            work.setCurrent(todo[i]->path);
            while (work.pauseRequested()) {
                held.lock();
                storeWaiting();
                if (stop || work.stopRequested()) {
                    stop = true;
                    gaveUp = true;
                    return;
                }
                held.unlock();
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            }
            if (i % 20 == 0 && !DriveScanning::isFolder(mountPoint)) {
                held.lock();
                stop = true;  // the drive went away
                return;
            }
            std::optional<Read> found;
            try {
                found = read(*todo[i], mountPoint);
            } catch (...) {
                // A file that cannot be fingerprinted is passed over; the rest goes on.
                Log::passedOver(drivesLog(), QStringLiteral("fingerprinting ") + todo[i]->path);
            }
            held.lock();
            if (found) {
                ++fingerprinted;
                if (waiting.empty()) waitingSince = std::chrono::steady_clock::now();
                waiting.push_back({todo[i], std::move(*found)});
                if (waiting.size() >= kStoreBatch || std::chrono::steady_clock::now() - waitingSince >= kStoreDelay)
                    storeWaiting();
            }
            // The bytes counted are those fingerprinted: a file passed over adds none.
            work.advance(1, found ? todo[i]->size : 0);
            held.unlock();
            held.lock();
        }
    };

    if (parallel < 2) {
        worker();
    } else {
        std::vector<std::jthread> workers;
        workers.reserve(parallel);
        for (int w = 0; w < parallel; ++w) {
            workers.emplace_back([&] {
                WorkContext::Binding binding(work);
                worker();
            });
        }
    }

    storeWaiting();
    catalog.refreshCounts(drive);
    if (gaveUp) return false;
    if (only || kinds) return fingerprinted >= selectedCount;
    const auto row = catalog.drive(drive);
    return row && row->filesHashed >= row->filesTotal;
}
