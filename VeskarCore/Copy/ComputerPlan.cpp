#include "VeskarCore/Copy/CopyVolumes.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarCore/Copy/Private/Log.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/Check1Preview.h"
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
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1).toLower();
}

bool isDirectoryAt(const QString& path) {
    const auto facts = ReadOnlyFile::info(path);
    return facts && facts->kind == ReadOnlyFile::Info::Kind::directory;
}

// A file given, as the item that copies it into the Assets folder; none, and
// the plan's problem, when it is not a finished plain file directly in the folder.
// `arriving`: the names in the folder whose unfinished companion is still there.
std::optional<Item> itemFromComputer(Plan& plan, const QString& given, const QString& source, const QString& sourceName,
                                     const QString& assets, const QSet<QString>& arriving, Date now) {
    const QString path = ReadOnlyFile::standardizedPath(given);
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString name = slash < 0 ? path : path.mid(slash + 1);
    const QString parent = slash < 0 ? QString() : path.left(slash);
    if (parent != source || name.isEmpty() || name.startsWith(u'.')) {
        plan.problems.push_back({PlanProblem::Kind::notDirectlyInFolder, {.path = path, .drive = sourceName},
                                 QStringLiteral("%1 isn't directly in %2.").arg(name, sourceName)});
        return std::nullopt;
    }
    // A name beside its unfinished companion is the browser's placeholder (or
    // an earlier file) while the download itself still grows under the other name.
    if (SortDownloads::unfinished().contains(extension(name)) || arriving.contains(name)) {
        plan.problems.push_back({PlanProblem::Kind::stillDownloading, {.path = path},
                                 QStringLiteral("%1 is still downloading.").arg(name)});
        return std::nullopt;
    }
    const auto facts = ReadOnlyFile::info(path);
    if (!facts || facts->kind != ReadOnlyFile::Info::Kind::file) {
        plan.problems.push_back({PlanProblem::Kind::notAPlainFile, {.path = path},
                                 QStringLiteral("%1 isn't a plain file (or isn't there any more).").arg(name)});
        return std::nullopt;
    }
    // Written in the last moments, or dated a little ahead of `now` (read
    // before the file was). A date far ahead was set, not written: an
    // archive's dates, a clock set wrong; such a file is no write in progress.
    const double age = now.unixSeconds() - static_cast<double>(facts->mtimeNs) / 1e9;
    if (age < 3.0 && age >= -60.0) {
        plan.problems.push_back({PlanProblem::Kind::stillBeingWritten, {.path = path},
                                 QStringLiteral("%1 is still being written. Try again in a moment.").arg(name)});
        return std::nullopt;
    }
    Item item;
    item.source = name;
    item.name = name;
    item.size = facts->size;
    item.mtimeNs = facts->mtimeNs;
    item.fileID = facts->fileID;
    item.folder = assets;
    return item;
}

}  // namespace

Plan planFromComputer(const QStringList& files, const QString& folder, const QStringList& allowed, const QString& assets,
                 const QString& workingUUID, const QString& workingMount, Catalog& catalog, Date now) {
    const QString source = ReadOnlyFile::standardizedPath(folder);
    const QString sourceName = source.section(u'/', -1);

    std::optional<DriveRecord> record;
    try {
        record = catalog.drive(workingUUID);
    } catch (const std::exception& e) {
        passedOver("reading the drive record", workingUUID, e);
    }
    std::optional<ReadOnlyFile::VolumeInfo> volume;
    try {
        volume = ReadOnlyFile::volumeInfo(workingMount);
    } catch (const std::exception& e) {
        passedOver("reading the volume facts of", workingMount, e);
    }

    // Named as the checks name it: a drive without a name by the folder it was mounted at.
    const QString driveName = record ? Check1::placeName(*record, DriveRole::working) : QStringLiteral("the drive");
    Plan plan;
    if (!isAllowedComputerFolder(folder, allowed))
        plan.problems.push_back({PlanProblem::Kind::folderNotAllowed, {.path = source},
                                 QStringLiteral("Veskar only copies from your Downloads, Documents or Desktop.")});
    if (!record || !WorkingDrive::isWritable(workingUUID, workingMount, catalog) || !volume || volume->uuid != workingUUID)
        plan.problems.push_back({PlanProblem::Kind::targetNotThere, {.drive = record ? driveName : QString()},
                                 WorkingDrive::refusal(workingUUID,
                                                       record ? Check1::placeNameOpening(*record, DriveRole::working)
                                                              : QStringLiteral("The drive"),
                                                       workingMount, catalog)
                                     .sentence});
    const QString assetsPath = workingMount + u'/' + assets;
    if (!isAssetsFolder(assets, workingUUID, catalog) || !isDirectoryAt(assetsPath))
        plan.problems.push_back({PlanProblem::Kind::notAssetsFolder, {.path = assets, .drive = record ? driveName : QString()},
                                 QStringLiteral("%1 isn't a project's Assets folder on %2.")
                                     .arg(assets, driveName)});

    QSet<QString> taken;
    try {
        for (const QString& name : ReadOnlyFile::list(assetsPath)) taken.insert(name.toCaseFolded());
    } catch (const std::exception& e) {
        passedOver("listing the folder", assetsPath, e);
    }

    const QSet<QString> arriving = files.isEmpty() ? QSet<QString>() : SortDownloads::inProgress(source);
    for (const QString& given : files) {
        const std::optional<Item> item = itemFromComputer(plan, given, source, sourceName, assets, arriving, now);
        if (!item) continue;
        const QString folded = item->name.toCaseFolded();
        if (taken.contains(folded)) {
            plan.clashes.push_back(*item);
        } else {
            taken.insert(folded);
            plan.items.push_back(*item);
        }
    }

    for (const Item& item : plan.items) plan.bytes += item.size;
    plan.free = volume ? volume->free.value_or(0) : 0;
    if (!plan.items.empty() && Volumes::tooLittleRoom(volume ? volume->free : std::nullopt, plan.bytes))
        plan.problems.push_back({PlanProblem::Kind::notEnoughSpace, {.drive = driveName, .bytes = plan.bytes, .free = plan.free},
                                 spaceProblem(driveName, plan.bytes, plan.free)});

    plan.source = FolderSource{sourceName, source};
    plan.target = Drive{record ? driveName : QString(), workingUUID, volume ? volume->mountPoint : workingMount};
    return plan;
}

}  // namespace VerifiedCopy
