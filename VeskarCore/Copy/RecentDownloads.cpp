/*
 * Lists a folder's recent finished downloads, newest first, with their kind, the site they came
 * from and whether to suggest them. Names still being downloaded are gathered first, so that both
 * the partial file and the file it will become are left out.
 */
#include "VeskarCore/Copy/SortDownloads.h"

#include "VeskarCore/Files/ReadOnlyFile.h"

#include <algorithm>

namespace SortDownloads {

namespace {

QStringList namesIn(const QString& folder) {
    try {
        return ReadOnlyFile::list(folder);
    } catch (const ReadOnlyFile::ReadError&) {
        // A folder that isn't there or can't be read has no recent files.
        return {};
    }
}

// The lower-cased last extension, empty when the name has none.
QString extensionOf(const QString& name) {
    const qsizetype dot = name.lastIndexOf(u'.');
    // "Song.MP3" gives "mp3"; a name ending in a dot gives an empty extension, like a name without
    // one.
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

bool isUnfinished(const QString& name) { return unfinished().contains(extensionOf(name)); }

}  // namespace

QSet<QString> inProgress(const QString& folder) {
    QSet<QString> busy;
    for (const QString& name : namesIn(folder)) {
        if (name.startsWith(u'.') || !isUnfinished(name)) continue;
        // Only the last extension is cut: if "part" is an unfinished ending, "song.mp3.part" marks
        // "song.mp3" as busy.
        busy.insert(name.left(name.lastIndexOf(u'.')));
    }
    return busy;
}

std::vector<Download> recent(const QString& folder, int days, bool everything, Date now) {
    // Days are spans of 86400 seconds back from now, not calendar days: 7 days is 604800 seconds.
    // A file exactly at the cutoff is kept.
    const double cutoff = now.unixSeconds() - double(days) * 86400.0;
    const QSet<QString> busy = inProgress(folder);
    std::vector<Download> found;
    for (const QString& name : namesIn(folder)) {
        if (name.startsWith(u'.') || isUnfinished(name) || busy.contains(name)) continue;
        const QString path = folder + u'/' + name;
        const std::optional<ReadOnlyFile::Info> facts = ReadOnlyFile::info(path);
        if (!facts || facts->kind != ReadOnlyFile::Info::Kind::file || facts->size <= 0) continue;
        // Whole seconds and nanoseconds apart, so the edge holds to the nanosecond.
        const int64_t seconds = facts->mtimeNs / 1000000000;
        const int64_t nanos = facts->mtimeNs % 1000000000;
        const double modified = double(seconds) + double(nanos) / 1e9;
        if (modified < cutoff) continue;
        const Kind k = kind(name);
        if (!everything && k == Kind::other) continue;
        const std::optional<QString> from = site(ReadOnlyFile::whereFrom(path));
        // Needs a known site: audio without a recorded origin is listed but not suggested.
        const bool suggested = k == Kind::audio && from && audioSites().contains(*from);
        found.push_back(Download{path, name, facts->size, Date::fromUnix(modified), k, from, suggested});
    }
    // Stable, so files with equal times keep the order in which the folder listed them.
    std::stable_sort(found.begin(), found.end(),
                     [](const Download& a, const Download& b) { return a.modified > b.modified; });
    return found;
}

}  // namespace SortDownloads
