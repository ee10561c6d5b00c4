/*
 * Works out which clips of a checked card go into which folders of the working drive; no file is
 * copied here. plan() judges both drives, indexes the catalog's rows and the check's files by
 * path, then walks the red groups that have a suggested folder. A clip that passes the filters
 * becomes an item or a clash, and an item may bring its XML companion along. One set of names per
 * folder holds what is on the drive and what has been planned so far. Drive and space trouble is
 * added as a problem and does not end the planning.
 */
#include "VeskarCore/Copy/CopyVolumes.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarCore/Copy/Private/Log.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Copy/Destinations.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Drives/WorkingDrive.h"
#include "VeskarCore/Media/MediaRules.h"

#include <QHash>
#include <QSet>
#include <map>

namespace VerifiedCopy {

bool copiesXML(Catalog& catalog) {
    try {
        // Any value other than "off" counts as on, and so does a setting that can't be read.
        return catalog.setting(xmlSetting) != QStringLiteral("off");
    } catch (const std::exception& e) {
        passedOver("reading the setting", xmlSetting, e);
        return true;
    }
}

void setCopiesXML(bool on, Catalog& catalog) {
    catalog.setSetting(xmlSetting, on ? QStringLiteral("on") : QStringLiteral("off"));
}

namespace {

// Companion XML files are small; anything larger is not read and counts as different.
constexpr int64_t companionLimit = 4194304;

// A catalog error looks the same as a missing record, so checkDrives reports it as a plan problem
// and planning goes on.
std::optional<DriveRecord> record(Catalog& catalog, const QString& uuid) {
    try {
        return catalog.drive(uuid);
    } catch (const std::exception& e) {
        passedOver("reading the drive record", uuid, e);
        return std::nullopt;
    }
}

std::optional<ReadOnlyFile::VolumeInfo> volumeAt(const QString& mount) {
    try {
        return ReadOnlyFile::volumeInfo(mount);
    } catch (const std::exception& e) {
        passedOver("reading the volume facts of", mount, e);
        return std::nullopt;
    }
}

// The same bytes in both files, each read whole; false when either can't be read.
bool sameSmallFile(const QString& a, const QString& b) {
    try {
        return ReadOnlyFile::readSmall(a, companionLimit) == ReadOnlyFile::readSmall(b, companionLimit);
    } catch (const std::exception& e) {
        passedOver("comparing", a, e);
        return false;
    }
}

// Goes by the reason stored in the catalog; the file itself is not tried again.
bool unreadable(const FileRecord& file) { return MediaRules::isUnreadable(file.reason); }

Item itemFor(const FileRecord& file, const QString& folder) {
    Item item;
    item.source = file.path;
    // Only the last part of the path is kept: "DCIM/100/A.MP4" becomes "A.MP4". Clips from
    // different card folders can therefore meet under one name in the target folder.
    item.name = file.path.section(u'/', -1);
    item.size = file.size;
    item.hash = file.hash;
    item.mtimeNs = file.mtimeNs;
    item.folder = folder;
    return item;
}

// The file already under the clip's name in the folder is of another size than
// the card's, and no fingerprint was ever recorded for it as it is: likely a
// copy cut short (a drive that lost power, then repaired), not a file of its own.
bool looksUnfinished(const Item& clip, const QString& folderPath, const QString& workingUUID, Catalog& catalog) {
    const auto there = ReadOnlyFile::info(folderPath + u'/' + clip.name);
    // An equal size ends the test here, so a whole file under that name is an ordinary clash.
    if (!there || there->kind != ReadOnlyFile::Info::Kind::file || there->size == clip.size) return false;
    try {
        const std::optional<FileRecord> row = catalog.file(workingUUID, clip.destination());
        // Say the card's clip has 8000 bytes and the file there 3000. No row, a row without a
        // hash, or a row of 8000 bytes means unfinished; a row of 3000 bytes with a hash means a
        // file of its own.
        return !row || !row->hash || row->size != there->size;
    } catch (const std::exception& e) {
        passedOver("reading the catalogued file", clip.destination(), e);
        return false;
    }
}

// The card plugged in as a card, and the working drive as a writable working drive.
void checkDrives(Plan& p, const Check1Result& result, const std::optional<DriveRecord>& cardRecord,
                 const std::optional<DriveRecord>& workingRecord,
                 const std::optional<ReadOnlyFile::VolumeInfo>& cardVolume,
                 const std::optional<ReadOnlyFile::VolumeInfo>& workingVolume, const QString& workingMount,
                 Catalog& catalog) {
    // The role and the mounted volume must both fit: another card mounted at the same path fails
    // on its uuid.
    if (!cardRecord || cardRecord->role != DriveRole::card || !cardVolume || cardVolume->uuid != result.cardUUID)
        p.problems.push_back({PlanProblem::Kind::sourceNotThere, {.drive = result.card},
                              QStringLiteral("%1 isn't plugged in as a card.").arg(result.cardOpens())});
    if (!workingRecord || !WorkingDrive::isWritable(result.targetUUID, workingMount, catalog) || !workingVolume ||
        workingVolume->uuid != result.targetUUID)
        p.problems.push_back({PlanProblem::Kind::targetNotThere, {.drive = result.target},
                              WorkingDrive::refusal(result.targetUUID, result.target, workingMount, catalog).sentence});
}

// The names in a folder of the working drive, case-folded, listed once per plan.
QSet<QString>& namesIn(std::map<QString, QSet<QString>>& taken, const QString& folder, const QString& folderPath) {
    // The reference handed out stays valid while other folders are added, because std::map does
    // not move its entries. Callers insert planned names through it, so later groups for the same
    // folder see them.
    auto names = taken.find(folder);
    if (names == taken.end()) {
        QSet<QString> listed;
        try {
            for (const QString& name : ReadOnlyFile::list(folderPath)) listed.insert(name.toCaseFolded());
        } catch (const std::exception& e) {
            // A failed listing is stored as an empty set and not tried again for this plan.
            passedOver("listing the folder", folderPath, e);
        }
        names = taken.emplace(folder, std::move(listed)).first;
    }
    return names->second;
}

// A clip's XML companion goes with it: beside it, or a clash unless the file
// already there is the same.
void addCompanion(Plan& p, QSet<QString>& inFolder, const QString& path, const QHash<QString, QString>& companions,
                  const QHash<QString, const FileRecord*>& catalogued, const QString& folder,
                  const QString& cardMount, const QString& folderPath) {
    const auto companion = companions.constFind(path);
    if (companion == companions.constEnd()) return;
    // One the card's read could not read is left out, as any such file is:
    // its copy would only fail.
    const auto xmlRow = catalogued.constFind(*companion);
    // A companion without a catalog row is left out too, since the item's size and hash come from
    // that row.
    if (xmlRow == catalogued.constEnd() || unreadable(**xmlRow)) return;
    Item xmlItem = itemFor(**xmlRow, folder);
    xmlItem.xmlFor = path;
    const QString xmlFolded = xmlItem.name.toCaseFolded();
    // A free name is reserved and planned. A taken name with the same bytes adds nothing to either
    // list, as the companion is already in place.
    if (!inFolder.contains(xmlFolded)) {
        inFolder.insert(xmlFolded);
        p.items.push_back(xmlItem);
    } else if (!sameSmallFile(cardMount + u'/' + *companion, folderPath + u'/' + xmlItem.name)) {
        p.clashes.push_back(xmlItem);
    }
}

}  // namespace

// When given, `groups` replaces the groups of the result, and `xml` overrides the stored setting
// for this plan alone.
Plan plan(const Check1Result& result, const QString& cardMount, const QString& workingMount, Catalog& catalog,
          const std::optional<std::vector<Check1Result::Group>>& groups, std::optional<bool> xml) {
    const auto cardRecord = record(catalog, result.cardUUID);
    const auto workingRecord = record(catalog, result.targetUUID);
    const auto cardVolume = volumeAt(cardMount);
    const auto workingVolume = volumeAt(workingMount);

    Plan p;
    checkDrives(p, result, cardRecord, workingRecord, cardVolume, workingVolume, workingMount, catalog);

    std::vector<FileRecord> cardFiles;
    try {
        cardFiles = catalog.files(result.cardUUID);
    } catch (const std::exception& e) {
        // With no rows every clip fails the lookup below, so the plan ends up without items.
        passedOver("listing the card files of", result.cardUUID, e);
    }
    // Holds pointers into cardFiles, which must not change while this index is in use. For a
    // repeated path the first row wins.
    QHash<QString, const FileRecord*> catalogued;
    QStringList cardPaths;
    for (const FileRecord& f : cardFiles) {
        if (!catalogued.contains(f.path)) catalogued.insert(f.path, &f);
        cardPaths << f.path;
    }
    QHash<QString, const Check1Result::File*> checked;
    for (const Check1Result::File& f : result.files)
        if (!checked.contains(f.path)) checked.insert(f.path, &f);

    // With XML off the map is empty, and addCompanion returns at once for each clip.
    const QHash<QString, QString> companions =
        (xml ? *xml : copiesXML(catalog)) ? MediaRules::clipXML(cardPaths) : QHash<QString, QString>();

    std::map<QString, QSet<QString>> taken;
    for (const Check1Result::Group& group : groups ? *groups : result.groups) {
        if (group.status != Status::red || !group.suggest) continue;
        const QString& folder = *group.suggest;
        if (!canCopy(folder, result.targetUUID, catalog)) continue;
        const QString folderPath = workingMount + u'/' + folder;
        const auto facts = ReadOnlyFile::info(folderPath);
        // The folder must already exist on the drive; a group whose folder is missing is skipped
        // without a problem.
        if (!facts || facts->kind != ReadOnlyFile::Info::Kind::directory) continue;

        QSet<QString>& inFolder = namesIn(taken, folder, folderPath);

        for (const QString& path : group.files) {
            const auto file = checked.constFind(path);
            // A red group is not enough: the clip itself must be red and its check finished.
            if (file == checked.constEnd() || (*file)->status != Status::red || (*file)->checking) continue;
            const auto row = catalogued.constFind(path);
            if (row == catalogued.constEnd() || unreadable(**row)) continue;

            const Item clip = itemFor(**row, folder);
            const QString folded = clip.name.toCaseFolded();
            // This catches files on the drive as well as clips planned earlier, whatever their
            // case: after "A.MP4" is planned, "a.mp4" is a clash.
            if (inFolder.contains(folded)) {
                if (looksUnfinished(clip, folderPath, result.targetUUID, catalog)) p.unfinished << clip.destination();
                p.clashes.push_back(clip);
                // Leaves before addCompanion, so the XML of a clashing clip is not planned without
                // its clip.
                continue;
            }
            inFolder.insert(folded);
            p.items.push_back(clip);

            addCompanion(p, inFolder, path, companions, catalogued, folder, cardMount, folderPath);
        }
    }

    // Companions are counted, clashes are not.
    for (const Item& item : p.items) p.bytes += item.size;
    // Unknown free space is shown as 0, but the test below gets the empty optional and can tell
    // unknown from full.
    p.free = workingVolume ? workingVolume->free.value_or(0) : 0;
    if (!p.items.empty() && Volumes::tooLittleRoom(workingVolume ? workingVolume->free : std::nullopt, p.bytes))
        p.problems.push_back({PlanProblem::Kind::notEnoughSpace, {.drive = result.target, .bytes = p.bytes, .free = p.free},
                              spaceProblem(result.target, p.bytes, p.free)});

    const QString opening = result.cardOpens() == result.card ? QString() : result.cardOpens();
    // The mount point read from the volume is preferred; the path passed in serves only when the
    // volume couldn't be read.
    p.source = CardSource{Drive{result.card, result.cardUUID, cardVolume ? cardVolume->mountPoint : cardMount, opening}};
    p.target = Drive{result.target, result.targetUUID, workingVolume ? workingVolume->mountPoint : workingMount};
    return p;
}

}  // namespace VerifiedCopy
