/*
 * Takes a finished run's report, checks its files against the disk once more, and turns it into
 * catalogue rows, stored fingerprints and the lines shown to the user. The checks compare size and
 * times with what the run noted and read no content. Catalogue failures are logged and passed
 * over, since the copies themselves are already made. failChangedSince rewrites outcomes in place,
 * so it has to run before the recording and the summary for them to reflect it.
 */
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Copy/Private/Log.h"
#include "VeskarCore/Copy/Private/Steps.h"
#include "Common/ByteCount.h"
#include "VeskarCore/Copy/CopyVolumes.h"
#include "VeskarCore/Copy/VerifiedCopy.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Media/MediaRules.h"

#include <QSet>
#include <algorithm>

namespace VerifiedCopy {

namespace {

QString relativePath(const Item& item) { return item.folder + u'/' + item.name; }

// The modification time the copy keeps on the target.
int64_t keptTime(const Outcome& o) { return o.writtenMtimeNs.value_or(o.item.mtimeNs); }

// The change time of what was written, as the file system reports it after
// the copy was finished (0: none reported).
std::optional<int64_t> changeTime(const ReadOnlyFile::Info& facts) {
    // Zero becomes an absent value here, so the catalogue isn't given 0 as if it were a real time.
    if (facts.ctimeNs == 0) return std::nullopt;
    return facts.ctimeNs;
}

// The copy on the target is still as it was once named: the size and time it
// was given, and no change since (where its file system tells change times).
std::optional<ReadOnlyFile::Info> unchangedCopy(const Outcome& o, const QString& workingMount) {
    auto facts = ReadOnlyFile::info(workingMount + u'/' + relativePath(o.item));
    if (!facts || facts->kind != ReadOnlyFile::Info::Kind::file || facts->size != o.item.size ||
        facts->mtimeNs != keptTime(o))
        return std::nullopt;
    // Change times are compared only when both the run and this look have one; otherwise size and
    // modification time decide.
    if (o.writtenCtimeNs && facts->ctimeNs != 0 && facts->ctimeNs != *o.writtenCtimeNs) return std::nullopt;
    return facts;
}

// The source was read, and is there, but no longer as it was looked at before
// its read: its size, time or change time moved (its bytes written over).
bool changedSinceRead(const Outcome& o, const Plan& plan) {
    const auto facts = ReadOnlyFile::info(plan.sourceMount() + u'/' + o.item.source);
    // A source that can't be looked at, such as a card already unplugged, doesn't count as
    // changed, so a finished copy isn't failed for it.
    if (!facts) return false;
    return facts->kind != ReadOnlyFile::Info::Kind::file || facts->size != o.item.size ||
           facts->mtimeNs != o.item.mtimeNs ||
           (o.sourceCtimeNs && facts->ctimeNs != 0 && facts->ctimeNs != *o.sourceCtimeNs);
}

// Runs the work in one transaction; when that fails, rolls back and does it
// once more without one, so that as much as possible is recorded.
template <class Work>
void withFallback(Catalog& catalog, Work work) {
    // The work can run twice, so it must start afresh each time and bear repeating after part of
    // it was done. A failure of the second run is logged too and ends here.
    try {
        catalog.transaction([&] { work(); });
    } catch (const std::exception& e) {
        passedOver("recording the copies in one transaction", QString(), e);
        try {
            work();
        } catch (const std::exception& e) {
            passedOver("recording the copies without a transaction", QString(), e);
        }
    }
}

// Takes the folder set by value on purpose: a second run after a rollback starts from the
// catalogue's folders again. With a shared set, the folders added by the first run would look
// known and replaceFolders would be skipped.
void fileStep(const Report& report, const QString& workingUUID, const QString& workingMount, Catalog& catalog,
              QSet<QString> folders) {
    const qsizetype known = folders.size();
    for (const Outcome& o : report.copied()) {
        // Without a hash there is no verified fingerprint to record, so the file gets no row here.
        if (!o.item.hash) continue;
        const auto facts = unchangedCopy(o, workingMount);
        if (!facts) continue;
        FileRecord r;
        r.drive = workingUUID;
        r.path = relativePath(o.item);
        r.size = o.item.size;
        r.mtimeNs = keptTime(o);
        r.kind = MediaRules::kind(r.path);
        // The XML file that goes with another item is recorded but not counted, and carries the
        // reason for it.
        r.counts = !o.item.xmlFor.has_value();
        if (o.item.xmlFor) r.reason = QStringLiteral("Sidecar (optional)");
        r.hash = o.item.hash;
        r.hashedAt = Date::now();
        if (facts->birthNs != 0) r.born = Date::fromUnix(static_cast<double>(facts->birthNs) / 1e9);
        r.ctimeNs = changeTime(*facts);
        catalog.upsertFile(r);
        // Adds the file's folder and its parents: "A/B/C" adds "A/B/C", "A/B" and "A". A folder
        // already in the set ends the climb, as its parents are taken to be there too.
        for (QString folder = o.item.folder; !folder.isEmpty(); folder = folder.section(u'/', 0, -2)) {
            if (folders.contains(folder)) break;
            folders.insert(folder);
            if (!folder.contains(u'/')) break;
        }
    }
    if (folders.size() > known) {
        // The whole list is handed over, earlier folders and new ones together, because the call
        // replaces rather than adds.
        QStringList sorted(folders.begin(), folders.end());
        std::sort(sorted.begin(), sorted.end());
        catalog.replaceFolders(workingUUID, sorted);
    }
    catalog.refreshCounts(workingUUID);
}

// Errors are caught for each file and side, so one row that can't be updated neither stops the
// rest nor reaches withFallback to roll back the transaction.
void fingerprintStep(const Report& report, const QString& workingUUID, const QString& workingMount, Catalog& catalog,
                     const std::optional<QString>& cardUUID) {
    for (const Outcome& o : report.copied()) {
        if (!o.item.hash) continue;
        const QString path = relativePath(o.item);
        // Only a row that still describes this copy, of a file still as it was
        // written, learns the verified fingerprint.
        try {
            if (const auto facts = unchangedCopy(o, workingMount))
                catalog.setHashIfUnchanged(workingUUID, path, {o.item.size, keptTime(o), changeTime(*facts)},
                                           *o.item.hash, Date::now());
        } catch (const std::exception& e) {
            passedOver("storing the fingerprint of", path, e);
        }
        if (!cardUUID) continue;
        try {
            // The source row is matched by size and modification time alone, without a change
            // time, and uses the keep rule for a row that already has a hash.
            catalog.setHashIfUnchanged(*cardUUID, o.item.source, {o.item.size, o.item.mtimeNs}, *o.item.hash,
                                       Date::now(), Catalog::IfHashed::keep);
        } catch (const std::exception& e) {
            passedOver("storing the source fingerprint of", o.item.source, e);
        }
    }
}

// A mount path can come to show another drive; its files must not be recorded under this UUID. No
// volume at the path counts as a different one.
bool sameVolume(const QString& workingUUID, const QString& workingMount) {
    const auto volume = Volumes::at(workingMount);
    return volume && volume->uuid == workingUUID;
}

}  // namespace

void catalogueCopies(const Report& report, const QString& workingUUID, const QString& workingMount, Catalog& catalog,
                     const std::optional<QString>& cardUUID) {
    if (!sameVolume(workingUUID, workingMount)) return;
    QSet<QString> folders;
    try {
        for (const QString& f : catalog.folders(workingUUID)) folders.insert(f);
    } catch (const std::exception& e) {
        // Without the known folders, the list given to replaceFolders would hold just the new ones
        // and lose the rest, so nothing is recorded at all.
        passedOver("listing the folders of", workingUUID, e);
        return;
    }
    withFallback(catalog, [&] { fileStep(report, workingUUID, workingMount, catalog, folders); });
    // Runs after the rows are written, so that the copies' rows are there to match, and in a
    // transaction of its own: a failure here doesn't undo them.
    recordFingerprints(report, workingUUID, workingMount, catalog, cardUUID);
}

// Does not check the volume itself: workingMount must already be known to show the drive
// workingUUID, as catalogueCopies makes sure before calling.
void recordFingerprints(const Report& report, const QString& workingUUID, const QString& workingMount, Catalog& catalog,
                        const std::optional<QString>& cardUUID) {
    withFallback(catalog, [&] { fingerprintStep(report, workingUUID, workingMount, catalog, cardUUID); });
}

void failChangedSince(Report& report, const Plan& plan) {
    for (Outcome& o : report.outcomes) {
        if (o.result.kind != Result::Case::copied) continue;
        // The source is looked at first, so a file whose source and copy both changed is reported
        // as cardChanged. A copy that can't be looked at keeps its outcome; one that is there but
        // differs becomes a mismatch.
        if (changedSinceRead(o, plan)) {
            o.result = Result::failed(CopyError(CopyError::Kind::cardChanged, changedWhileCopiedText(plan, o.item),
                                                std::nullopt,
                                                {.path = plan.sourceMount() + u'/' + o.item.source,
                                                 .drive = plan.sourceName()}));
        } else if (ReadOnlyFile::info(plan.target.mount + u'/' + relativePath(o.item)) &&
                   !unchangedCopy(o, plan.target.mount)) {
            o.result = Result::failed(CopyError(
                CopyError::Kind::mismatch,
                QStringLiteral("The copy of %1 changed on %2 after it was checked.").arg(o.item.name, plan.target.name),
                std::nullopt, {.path = o.item.destination(), .drive = plan.target.name}));
        }
    }
}

std::optional<QString> fromMemoryLine(const Report& report, const QString& target) {
    QStringList fromMemory;
    for (const Outcome& o : report.copied())
        if (o.readBack == ReadBackWay::maybeFromMemory) fromMemory << o.item.name;
    if (fromMemory.isEmpty()) return std::nullopt;
    // The count covers every such file but at most 8 names are shown: 10 files give "(10)", eight
    // names and an ellipsis, while 8 files end with a full stop.
    return QStringLiteral("Maybe checked from memory rather than read back from %1 (%2): %3%4")
        .arg(target, QString::number(fromMemory.size()), fromMemory.mid(0, 8).join(QStringLiteral(", ")),
             fromMemory.size() > 8 ? QStringLiteral(", \u2026") : QStringLiteral("."));
}

QStringList summary(const Report& report, const Plan& plan) {
    QStringList lines;
    if (report.stopped) lines << *report.stopped;
    const auto copied = report.copied();
    const int n = static_cast<int>(copied.size());
    if (n > 0) {
        // XML files are counted apart from the files they go with: 5 copied with 2 XML among them
        // reads "3 files and 2 XML files".
        const int x = static_cast<int>(std::count_if(copied.begin(), copied.end(), [](const Outcome& o) { return o.item.xmlFor.has_value(); }));
        QString files = QStringLiteral("%1 file%2").arg(n - x).arg(n - x == 1 ? "" : "s");
        if (x > 0) files += QStringLiteral(" and %1 XML file%2").arg(x).arg(x == 1 ? "" : "s");
        lines << QStringLiteral("Copied and checked: %1 (%2).").arg(files, ByteCount::fileStyle(report.copiedBytes()));
    } else {
        lines << QStringLiteral("Nothing was copied.");
    }
    if (const std::optional<QString> line = fromMemoryLine(report, plan.target.name)) lines << *line;
    if (const auto unfinished = report.unfinished(); !unfinished.empty())
        lines << QStringLiteral("Not copied (%1): ").arg(unfinished.size()) + report.unfinishedList();
    QStringList skipped;
    int k = 0;
    for (const Outcome& o : report.outcomes) {
        if (o.result.kind != Result::Case::skipped) continue;
        // k goes on counting past the 8 names kept, so 12 skipped files show as (12) with eight
        // names.
        if (k++ < 8) skipped << o.item.name;
    }
    if (k > 0) lines << QStringLiteral("Left alone, name already in the folder (%1): %2").arg(k).arg(skipped.join(QStringLiteral(", ")));
    if (!report.leftovers.isEmpty())
        lines << QStringLiteral("An unfinished hidden copy may be left on %1 (%2); Veskar removes it next time.")
                     .arg(plan.target.name, report.leftovers.join(QStringLiteral(", ")));
    lines << (plan.from<FolderSource>() ? QStringLiteral("Nothing in %1 was changed.") : QStringLiteral("Nothing on %1 was changed."))
                 .arg(plan.sourceName());
    return lines;
}

}  // namespace VerifiedCopy
