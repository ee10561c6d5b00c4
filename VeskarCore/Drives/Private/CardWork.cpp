/*
 * Gives the files of a camera card their verdict in memory: which rows count, and why the others
 * do not. Both functions change the caller's rows and marks through the references in CardWork and
 * save nothing themselves. markUnreadable puts each path the walk skipped into marks, with a row
 * that counts; judge then classifies all rows and reads marks to keep those entries from being
 * judged by a size nobody read. So marks must be filled before judge runs.
 */
#include "VeskarCore/Drives/Private/CardWork.h"

#include "Common/Log.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Drives/DrivesLog.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Media/MediaRules.h"
#include "VeskarCore/Media/Metadata.h"
#include "VeskarCore/Media/ReadOnlyFileMedia.h"

namespace DriveScanning {

namespace {
// The name is tested first, so a path that is in both sets is explained by its name.
QString unreadableReason(const QString& path, const CardWork& work) {
    if (work.namesNotText.contains(path)) return MediaRules::nameNotTextReason;
    return work.unreadableFolders.contains(path) ? MediaRules::unreadableFolderReason : MediaRules::unreadableReason;
}
}  // namespace

void markUnreadable(const QStringList& skipped, const QString& uuid, CardWork& work) {
    for (const QString& path : skipped) {
        work.marks.insert(path);
        const auto it = work.rows.find(path);
        // A row already held as unreadable stays as it is; rebuilding it would move its capture
        // time to now at each scan.
        if (it != work.rows.end() && MediaRules::isUnreadable(it->second.reason)) continue;
        // What the catalog knew of an entry it cannot read now says nothing of
        // what is there: a file shot again at the same path keeps no fingerprint
        // of the one copied before, so the card cannot read as copied. The rows
        // under a folder that could not be listed stay as they were.
        FileRecord row;
        row.drive = uuid;
        row.path = path;
        row.kind = MediaRules::kind(path);
        row.counts = true;
        row.reason = unreadableReason(path, work);
        row.capture = Date::now();
        row.camera = Metadata::unknownCamera;
        work.rows[path] = row;
    }
}

void judge(CardWork& work, Catalog& catalog, const WorkContext& context) {
    // A stretch of its own, which counts nothing.
    context.setTotal(0);
    context.setStatus(QStringLiteral("Sorting originals from proxies and sidecars\u2026"));
    QStringList paths;
    for (const auto& [path, row] : work.rows) paths << path;
    const QString& mp = work.mountPoint;
    const auto decisions = MediaRules::classifyCard(
        paths, catalog.ignoreRules(),
        [&](const QString& path) -> std::optional<QByteArray> {
            // A failed read is logged and handed to the rules as no content, so one bad sidecar
            // does not end the scan.
            try {
                return ReadOnlyFile::readSmall(mp + QLatin1Char('/') + path, kSmallReadLimit);
            } catch (...) {
                Log::missed(drivesLog(), QStringLiteral("reading ") + path + QStringLiteral(" on the card"));
                return std::nullopt;
            }
        },
        [&](const QString& path) -> std::optional<MediaRules::VideoFacts> {
            const auto facts = ReadOnlyFile::videoInfo(mp + QLatin1Char('/') + path);
            if (!facts) return std::nullopt;
            return MediaRules::VideoFacts{int64_t(facts->width) * int64_t(facts->height), facts->duration};
        },
        [&](const QString& path) -> std::optional<int> {
            const auto facts = ReadOnlyFile::imageInfo(mp + QLatin1Char('/') + path);
            if (!facts) return std::nullopt;
            return facts->width;
        },
        work.unreadableFolders);
    for (auto it = decisions.constBegin(); it != decisions.constEnd(); ++it) {
        const auto row = work.rows.find(it.key());
        if (row == work.rows.end()) continue;
        row->second.counts = it.value().counts;
        row->second.reason = it.value().reason;
    }
    // Marked rows are left out because markUnreadable sets no size on the rows it makes. Zero is
    // tested before the small limit, so an empty file of unknown kind is called empty, not small.
    for (auto& [path, row] : work.rows) {
        if (!row.counts || work.marks.contains(path)) continue;
        if (row.size == 0) {
            row.counts = false;
            row.reason = MediaRules::emptyReason;
        } else if (row.kind == MediaKind::other && row.size < MediaRules::smallUnknown) {
            row.counts = false;
            row.reason = MediaRules::smallUnknownReason;
        }
    }
    // The decisions copied above also replaced the reasons of marked rows, so the unreadable
    // reason is put back, unless the rules found that the entry does not count. at() relies on
    // each mark having a row and throws if one has none.
    for (const QString& path : work.marks) {
        const auto decision = decisions.constFind(path);
        if (decision != decisions.constEnd() && !decision->counts) continue;
        FileRecord& row = work.rows.at(path);
        row.counts = true;
        row.reason = unreadableReason(path, work);
    }
}

}  // namespace DriveScanning
