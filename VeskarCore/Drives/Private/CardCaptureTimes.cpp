// The capture times and cameras of a card's files, read on worker threads.
#include "VeskarCore/Drives/Private/CardWork.h"

#include "Common/Log.h"
#include "VeskarCore/Drives/DrivesLog.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Media/MediaRules.h"
#include "VeskarCore/Media/Metadata.h"
#include "VeskarCore/Media/SonyMediaPro.h"

#include <QHash>
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace DriveScanning {

namespace {

QString withoutExtension(const QString& path) {
    // The extension comes without its dot, hence the extra 1: "DCIM/A1.ARW" has 11 characters, 11
    // - 3 - 1 leaves 7, "DCIM/A1".
    const QString ext = MediaRules::pathExtension(path);
    return ext.isEmpty() ? path : path.left(path.size() - ext.size() - 1);
}

// The system kinds of the card's Sony roots, from their catalogues.
QHash<QString, QString> sonySystemsOf(const CardWork& work, const QHash<QString, QString>& cardPaths,
                                      const QStringList& paths) {
    QHash<QString, QString> sonySystems;
    for (const QString& root : MediaRules::sonyRoots(paths)) {
        // Looked up in lower case because cardPaths is keyed that way. The value found is the
        // card's own spelling, which a case-sensitive volume needs to open the file.
        const auto xml = cardPaths.constFind((root + QStringLiteral("/MEDIAPRO.XML")).toLower());
        if (xml == cardPaths.constEnd()) continue;
        try {
            const auto index =
                SonyMediaPro::parse(ReadOnlyFile::readSmall(work.mountPoint + QLatin1Char('/') + *xml, kSmallReadLimit));
            if (index.systemKind) sonySystems.insert(root, *index.systemKind);
        } catch (...) {
            // An unreadable catalogue leaves that root without a system kind.
            Log::passedOver(drivesLog(), QStringLiteral("reading the card's catalogue ") + *xml);
        }
    }
    return sonySystems;
}

// Rows to read, grouped: a raw photo and its JPEG or HEIF twin are read once.
struct Group {
    // A copy of the row whose file is read, so workers never touch work.rows.
    FileRecord representative;
    // Paths of all rows that receive the result, the representative's included.
    QStringList members;
};

// The groups to read, by their representative's path; `toRead` counts their rows.
std::vector<Group> groupsToRead(const CardWork& work, int& toRead) {
    std::vector<Group> groups;
    // Holds indexes, not pointers, because `groups` may move its elements as it grows.
    QHash<QString, size_t> photoGroups;  // lower-cased path without extension → group
    static const QStringList preferred{"JPG", "JPEG", "HEIC", "HIF"};
    for (const auto& [path, row] : work.rows) {
        // A row lacking either value is read again, and both values are then replaced.
        if (!row.counts || (row.capture && row.camera)) continue;
        // Counts rows, not groups: a raw photo with its JPEG adds 2 here but makes one read.
        ++toRead;
        if (row.kind == MediaKind::photo) {
            // The folder is part of the key, so equal names in different folders stay apart. Only
            // photos get here; a video sharing a photo's name keeps its own group.
            const QString key = withoutExtension(path).toLower();
            const auto found = photoGroups.constFind(key);
            if (found != photoGroups.constEnd()) {
                Group& g = groups[*found];
                g.members << path;
                // The first preferred type met stays: after A1.ARW, A1.JPG takes over, but a later
                // A1.HIF does not replace the JPG.
                const bool better = preferred.contains(MediaRules::pathExtension(path).toUpper()) &&
                                    !preferred.contains(MediaRules::pathExtension(g.representative.path).toUpper());
                if (better) g.representative = row;
                continue;
            }
            photoGroups.insert(key, groups.size());
        }
        groups.push_back({row, {path}});
    }
    // Sorting moves the groups, so the indexes in photoGroups no longer hold after this;
    // Done::group refers to the sorted order.
    std::sort(groups.begin(), groups.end(),
              [](const Group& a, const Group& b) { return a.representative.path < b.representative.path; });
    return groups;
}

// Own worker threads: each takes the next group in order; results come back
// to the scanning thread and are applied there, one at a time.
class GroupReads {
public:
    GroupReads(CardWork& work, const std::vector<Group>& groups, const QHash<QString, QString>& cardPaths,
               const QHash<QString, QString>& sonySystems, const WorkContext& context)
        : work_(work), groups_(groups), cardPaths_(cardPaths), sonySystems_(sonySystems), context_(context) {}

    // Reads on `workers` threads and applies each result; throws the first
    // read's failure, or WorkContext::Stopped.
    void run(size_t workers, int toRead) {
        {
            // The end of this inner scope joins the threads, so failure_ and stopped_ can be read
            // below without the lock. When both are set, the failure is the one thrown.
            std::vector<std::jthread> threads;
            threads.reserve(workers);
            for (size_t w = 0; w < workers; ++w) threads.emplace_back([this] { readInTurn(); });
            applyAsRead(toRead);
        }  // workers joined
        if (failure_) std::rethrow_exception(failure_);
        if (stopped_) throw WorkContext::Stopped();
    }

private:
    struct Done {
        size_t group;
        Metadata::Result result;
    };

    void readInTurn() {
        WorkContext::Binding binding(context_);
        for (;;) {
            size_t i;
            {
                std::lock_guard lock(mutex_);
                // Checking and claiming happen under one lock, so no group is read twice. Running
                // out of groups is tested before the stop request: a stop that comes once the last
                // group is claimed does not set stopped_.
                if (next_ >= groups_.size() || failure_ || stopped_) return;
                if (context_.stopRequested()) {
                    stopped_ = true;
                    // The scanning thread may be waiting with no further result to come; without
                    // this wake-up it would wait forever.
                    ready_.notify_one();
                    return;
                }
                i = next_++;
            }
            const FileRecord& rep = groups_[i].representative;
            try {
                // Runs without the lock, so that reads overlap; only handing over the result is
                // serialised.
                auto result = Metadata::describe(rep.path, work_.mountPoint,
                                                 Date::fromUnix(static_cast<double>(rep.mtimeNs) / 1e9),
                                                 rep.kind, cardPaths_, sonySystems_);
                std::lock_guard lock(mutex_);
                finished_.push_back({i, std::move(result)});
            } catch (...) {
                std::lock_guard lock(mutex_);
                // Later failures are dropped. The worker then returns at the top of its loop, as
                // the others do after their current read.
                if (!failure_) failure_ = std::current_exception();
            }
            ready_.notify_one();
        }
    }

    void applyAsRead(int toRead) {
        size_t applied = 0;
        int done = 0;
        while (applied < groups_.size()) {
            std::unique_lock lock(mutex_);
            ready_.wait(lock, [&] { return !finished_.empty() || failure_ || stopped_; });
            // A failure abandons results still queued, while a stop first applies those already
            // queued.
            if (failure_ || (stopped_ && finished_.empty())) break;
            const Done d = finished_.front();
            finished_.pop_front();
            // Rows need no lock: this thread alone changes them, and workers use only the groups,
            // the lookup tables and the mount point.
            lock.unlock();
            const Group& g = groups_[d.group];
            for (const QString& path : g.members) {
                FileRecord& row = work_.rows.at(path);
                row.capture = d.result.capture;
                row.camera = d.result.camera;
            }
            ++applied;
            const int size = static_cast<int>(g.members.size());
            done += size;
            context_.setCurrent(g.representative.path);
            context_.advance(size);
            // True when this group reached or passed a multiple of 50. A pair taking done from 49
            // to 51 gives 1 < 2 and reports; the next, to 53, gives 3 and does not.
            if (done % 50 < size) {
                context_.setStatus(QStringLiteral("Reading ") + QString::number(done) + QStringLiteral(" of ") +
                                   QString::number(toRead) + QStringLiteral(" files on the card\u2026"));
            }
        }
    }

    CardWork& work_;
    const std::vector<Group>& groups_;
    const QHash<QString, QString>& cardPaths_;
    const QHash<QString, QString>& sonySystems_;
    const WorkContext& context_;
    // Guards finished_, failure_, next_ and stopped_ while workers run.
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<Done> finished_;
    std::exception_ptr failure_;
    size_t next_ = 0;
    bool stopped_ = false;
};

// Videos without a camera take the one camera of the photos beside them.
void camerasFromPhotos(CardWork& work) {
    QHash<QString, QSet<QString>> cameras;
    for (const auto& [path, row] : work.rows) {
        if (row.counts && row.kind == MediaKind::photo && row.camera && *row.camera != Metadata::unknownCamera) {
            cameras[MediaRules::parentFolder(path)].insert(*row.camera);
        }
    }
    for (auto& [path, row] : work.rows) {
        // A video whose camera is unset also differs from unknownCamera and is skipped; only one
        // marked unknown can be filled in.
        if (!row.counts || row.kind != MediaKind::video || row.camera != Metadata::unknownCamera) continue;
        const auto found = cameras.constFind(MediaRules::parentFolder(path));
        // Photos from two cameras in the folder leave the video unknown, since nothing tells which
        // one took it.
        if (found != cameras.constEnd() && found->size() == 1) row.camera = *found->constBegin();
    }
}

}  // namespace

void readCaptureTimes(CardWork& work, int parallelReads, const WorkContext& context) {
    QHash<QString, QString> cardPaths;
    QStringList paths;
    for (const auto& [path, row] : work.rows) {
        // Paths differing only in letter case share one entry, and the last one inserted stays.
        cardPaths.insert(path.toLower(), path);
        paths << path;
    }
    const QHash<QString, QString> sonySystems = sonySystemsOf(work, cardPaths, paths);

    int toRead = 0;
    const std::vector<Group> groups = groupsToRead(work, toRead);
    if (groups.empty()) return;
    context.setTotal(toRead);
    context.setStatus(QStringLiteral("Reading ") + QString::number(toRead) + QStringLiteral(" file") +
                      (toRead == 1 ? "" : "s") + QStringLiteral(" on the card\u2026"));

    // At least one worker and no more than there are groups: parallelReads 0 gives 1, and 8 with 3
    // groups gives 3. With no worker, applying results would wait forever.
    const size_t workers = std::min<size_t>(std::max(parallelReads, 1), groups.size());
    GroupReads(work, groups, cardPaths, sonySystems, context).run(workers, toRead);
    // Must come after the reads, which supply the photos' cameras it relies on.
    camerasFromPhotos(work);
}

}  // namespace DriveScanning
