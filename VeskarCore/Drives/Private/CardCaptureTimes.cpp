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
    const QString ext = MediaRules::pathExtension(path);
    return ext.isEmpty() ? path : path.left(path.size() - ext.size() - 1);
}

}  // namespace

void readCaptureTimes(CardWork& work, int parallelReads, const WorkContext& context) {
    QHash<QString, QString> cardPaths;
    QStringList paths;
    for (const auto& [path, row] : work.rows) {
        cardPaths.insert(path.toLower(), path);
        paths << path;
    }
    QHash<QString, QString> sonySystems;
    for (const QString& root : MediaRules::sonyRoots(paths)) {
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

    // Rows to read, grouped: a raw photo and its JPEG or HEIF twin are read once.
    struct Group {
        FileRecord representative;
        QStringList members;
    };
    std::vector<Group> groups;
    QHash<QString, size_t> photoGroups;  // lower-cased path without extension → group
    int toRead = 0;
    static const QStringList preferred{"JPG", "JPEG", "HEIC", "HIF"};
    for (const auto& [path, row] : work.rows) {
        if (!row.counts || (row.capture && row.camera)) continue;
        ++toRead;
        if (row.kind == MediaKind::photo) {
            const QString key = withoutExtension(path).toLower();
            const auto found = photoGroups.constFind(key);
            if (found != photoGroups.constEnd()) {
                Group& g = groups[*found];
                g.members << path;
                const bool better = preferred.contains(MediaRules::pathExtension(path).toUpper()) &&
                                    !preferred.contains(MediaRules::pathExtension(g.representative.path).toUpper());
                if (better) g.representative = row;
                continue;
            }
            photoGroups.insert(key, groups.size());
        }
        groups.push_back({row, {path}});
    }
    if (groups.empty()) return;
    context.setTotal(toRead);
    std::sort(groups.begin(), groups.end(),
              [](const Group& a, const Group& b) { return a.representative.path < b.representative.path; });
    context.setStatus(QStringLiteral("Reading ") + QString::number(toRead) + QStringLiteral(" file") +
                      (toRead == 1 ? "" : "s") + QStringLiteral(" on the card\u2026"));

    // Own worker threads: each takes the next group in order; results come back
    // to this thread and are applied here, one at a time.
    struct Done {
        size_t group;
        Metadata::Result result;
    };
    std::mutex mutex;
    std::condition_variable ready;
    std::deque<Done> finished;
    std::exception_ptr failure;
    size_t next = 0;
    const size_t workers = std::min<size_t>(std::max(parallelReads, 1), groups.size());
    bool stopped = false;
    {
        std::vector<std::jthread> threads;
        threads.reserve(workers);
        for (size_t w = 0; w < workers; ++w) {
            threads.emplace_back([&] {
                WorkContext::Binding binding(context);
                for (;;) {
                    size_t i;
                    {
                        std::lock_guard lock(mutex);
                        if (next >= groups.size() || failure || stopped) return;
                        if (context.stopRequested()) {
                            stopped = true;
                            ready.notify_one();
                            return;
                        }
                        i = next++;
                    }
                    const FileRecord& rep = groups[i].representative;
                    try {
                        auto result = Metadata::describe(rep.path, work.mountPoint,
                                                         Date::fromUnix(static_cast<double>(rep.mtimeNs) / 1e9),
                                                         rep.kind, cardPaths, sonySystems);
                        std::lock_guard lock(mutex);
                        finished.push_back({i, std::move(result)});
                    } catch (...) {
                        std::lock_guard lock(mutex);
                        if (!failure) failure = std::current_exception();
                    }
                    ready.notify_one();
                }
            });
        }
        size_t applied = 0;
        int done = 0;
        while (applied < groups.size()) {
            std::unique_lock lock(mutex);
            ready.wait(lock, [&] { return !finished.empty() || failure || stopped; });
            if (failure || (stopped && finished.empty())) break;
            const Done d = finished.front();
            finished.pop_front();
            lock.unlock();
            const Group& g = groups[d.group];
            for (const QString& path : g.members) {
                FileRecord& row = work.rows.at(path);
                row.capture = d.result.capture;
                row.camera = d.result.camera;
            }
            ++applied;
            const int size = static_cast<int>(g.members.size());
            done += size;
            context.setCurrent(g.representative.path);
            context.advance(size);
            if (done % 50 < size) {
                context.setStatus(QStringLiteral("Reading ") + QString::number(done) + QStringLiteral(" of ") +
                                  QString::number(toRead) + QStringLiteral(" files on the card\u2026"));
            }
        }
    }  // workers joined
    if (failure) std::rethrow_exception(failure);
    if (stopped) throw WorkContext::Stopped();

    // Videos without a camera take the one camera of the photos beside them.
    QHash<QString, QSet<QString>> cameras;
    for (const auto& [path, row] : work.rows) {
        if (row.counts && row.kind == MediaKind::photo && row.camera && *row.camera != Metadata::unknownCamera) {
            cameras[MediaRules::parentFolder(path)].insert(*row.camera);
        }
    }
    for (auto& [path, row] : work.rows) {
        if (!row.counts || row.kind != MediaKind::video || row.camera != Metadata::unknownCamera) continue;
        const auto found = cameras.constFind(MediaRules::parentFolder(path));
        if (found != cameras.constEnd() && found->size() == 1) row.camera = *found->constBegin();
    }
}

}  // namespace DriveScanning
