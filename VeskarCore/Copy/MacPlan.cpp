/*
 * Works out the copy of picked files from one folder into a project's Assets folder and hands it
 * back as a plan. Folder, drive and destination are checked first, then the files one by one: a
 * file ends up as an item to copy, a clash with a taken name, or a problem sentence. Nothing
 * returns early, so one call gathers the problems of all the checks. The space check comes last
 * because it needs the total size of the accepted items.
 */
#include "VeskarCore/Copy/Plans.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "Common/ByteCount.h"
#include "VeskarCore/Copy/Destinations.h"
#include "VeskarCore/Copy/SortDownloads.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Drives/WorkingDrive.h"

#include <QSet>

namespace VerifiedCopy {

QString spaceProblem(const QString& drive, int64_t bytes, int64_t free) {
    return QStringLiteral("Not enough space on %1: these files need %2 plus %3 to spare, and it has %4 free. Nothing was copied.")
        .arg(drive, ByteCount::fileStyle(bytes), ByteCount::fileStyle(spare), ByteCount::fileStyle(free));
}

namespace {

// The extension after the last ".", lower-cased; empty when there is none.
QString extension(const QString& name) {
    // Only the last dot counts: "clip.MOV.part" gives "part". A name ending in a dot gives an
    // empty string, like a name without one.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

// A path whose facts can't be had counts as no folder.
bool isFolder(const QString& path) {
    const auto facts = ReadOnlyFile::info(path);
    return facts && facts->kind == ReadOnlyFile::Info::Kind::directory;
}

}  // namespace

Plan planFromMac(const QStringList& files, const QString& folder, const QStringList& allowed, const QString& assets,
                 const QString& workingUUID, const QString& workingMount, Catalog& catalog, Date now) {
    const QString source = ReadOnlyFile::standardizedPath(folder);
    const QString sourceName = source.section(u'/', -1);

    // A failed read leaves the record empty, which the drive check below turns into a problem; the
    // sentences then say "the drive" instead of its name.
    std::optional<DriveRecord> record;
    try {
        record = catalog.drive(workingUUID);
    } catch (const std::exception&) {
    }
    std::optional<ReadOnlyFile::VolumeInfo> volume;
    try {
        volume = ReadOnlyFile::volumeInfo(workingMount);
    } catch (const std::exception&) {
    }

    Plan plan;
    if (!isAllowedMacFolder(folder, allowed))
        plan.problems << QStringLiteral("Veskar only copies from your Downloads, Documents or Desktop.");
    // The mounted volume must carry the expected UUID too, since another drive may be mounted at
    // the same path.
    if (!record || !WorkingDrive::isWritable(workingUUID, workingMount, catalog) || !volume || volume->uuid != workingUUID)
        plan.problems << WorkingDrive::refusal(workingUUID, record ? record->name : QStringLiteral("The drive"), workingMount,
                                               catalog)
                             .sentence;
    const QString assetsPath = workingMount + u'/' + assets;
    if (!isAssetsFolder(assets, workingUUID, catalog) || !isFolder(assetsPath))
        plan.problems << QStringLiteral("%1 isn't a project's Assets folder on %2.")
                             .arg(assets, record ? record->name : QStringLiteral("the drive"));

    // Names are compared case-folded, so "Logo.PNG" clashes with an existing "logo.png". If the
    // folder can't be listed the set starts empty, and only clashes among the picked files
    // themselves are found.
    QSet<QString> taken;
    try {
        for (const QString& name : ReadOnlyFile::list(assetsPath)) taken.insert(name.toCaseFolded());
    } catch (const std::exception&) {
    }

    for (const QString& given : files) {
        const QString path = ReadOnlyFile::standardizedPath(given);
        const qsizetype slash = path.lastIndexOf(u'/');
        const QString name = slash < 0 ? path : path.mid(slash + 1);
        const QString parent = slash < 0 ? QString() : path.left(slash);
        // The parent must equal the source exactly: a file in a subfolder is refused, and so are
        // hidden files.
        if (parent != source || name.isEmpty() || name.startsWith(u'.')) {
            plan.problems << QStringLiteral("%1 isn't directly in %2.").arg(name, sourceName);
            continue;
        }
        if (SortDownloads::unfinished().contains(extension(name))) {
            plan.problems << QStringLiteral("%1 is still downloading.").arg(name);
            continue;
        }
        const auto facts = ReadOnlyFile::info(path);
        if (!facts || facts->kind != ReadOnlyFile::Info::Kind::file) {
            plan.problems << QStringLiteral("%1 isn't a plain file (or isn't there any more).").arg(name);
            continue;
        }
        // A file changed less than 3 seconds ago may still be growing. With a change time of 100
        // s, it is refused at 102 s and accepted at 103 s. A change time in the future gives a
        // negative age and is refused as well.
        if (now.unixSeconds() - static_cast<double>(facts->mtimeNs) / 1e9 < 3.0) {
            plan.problems << QStringLiteral("%1 is still being written. Try again in a moment.").arg(name);
            continue;
        }
        Item item;
        item.source = name;
        item.name = name;
        item.size = facts->size;
        item.mtimeNs = facts->mtimeNs;
        item.fileID = facts->fileID;
        item.folder = assets;
        const QString folded = name.toCaseFolded();
        // A clash is neither a problem nor counted in the bytes. Accepted names join the set, so
        // the same file picked twice becomes one item and one clash.
        if (taken.contains(folded)) {
            plan.clashes.push_back(item);
        } else {
            taken.insert(folded);
            plan.items.push_back(item);
        }
    }

    for (const Item& item : plan.items) plan.bytes += item.size;
    // An unreadable volume counts as having no free space, so a plan with items then gets the
    // space problem too.
    plan.free = volume ? volume->free : 0;
    const QString driveName = record ? record->name : QStringLiteral("the drive");
    if (!plan.items.empty() && plan.free < plan.bytes + spare) plan.problems << spaceProblem(driveName, plan.bytes, plan.free);

    plan.card = sourceName;
    plan.cardMount = source;
    plan.working = record ? record->name : QString();
    plan.workingUUID = workingUUID;
    plan.workingMount = volume ? volume->mountPoint : workingMount;
    plan.fromMac = source;
    return plan;
}

}  // namespace VerifiedCopy
