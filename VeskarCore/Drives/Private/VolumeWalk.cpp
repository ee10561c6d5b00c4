#include "VeskarCore/Drives/Private/VolumeWalk.h"

#include "Common/Log.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Drives/DrivesLog.h"
#include "VeskarCore/Drives/Private/MountCheck.h"
#include "VeskarCore/Files/CopyLeftovers.h"
#include "VeskarCore/Media/MediaRules.h"

#include <cerrno>

namespace DriveScanning {

namespace {

QString joined(const QString& parent, const QString& name) {
    return parent.isEmpty() ? name : parent + QLatin1Char('/') + name;
}

}  // namespace

void VolumeWalk::folder(const QString& rel) {
    // The volume is held open for this walk alone: let go once it ends, however
    // it ends, so that no eject or later read of the scan finds it held.
    struct LetGo {
        std::optional<HeldVolume>& held;
        ~LetGo() { held.reset(); }
    } letGo{volume};
    volume.reset();
    walkFolder(rel);
}

void VolumeWalk::walkFolder(const QString& rel) {
    work.throwIfStopped();
    work.setCurrent(rel);
    HeldVolume::Folder here;
    try {
        if (!volume) volume.emplace(mountPoint, opener);
        here = volume->read(rel, [](const QString& name) { return !name.startsWith(QLatin1Char('.')); }, work);
    } catch (const ReadOnlyFile::ReadError& e) {
        // Its volume is being let go: the walk ends, and lets go of it.
        if (e.kind() == ReadOnlyFile::ReadError::Kind::volumeLeaving) throw;
        if (!stillMounted(mountPoint, uuid)) throw DriveScanner::ScanError::driveGone(volumeName);
        using ReadKind = ReadOnlyFile::ReadError::Kind;
        // Moved or deleted (a file perhaps made in its place) since its parent
        // was listed: on a working or backup drive nothing of it is there, and
        // its files are no longer listed. A card's is held as unreadable below:
        // its files may be on the card still, under a name the walk has passed.
        const bool gone =
            e.kind() == ReadKind::cannotOpen && (e.errorNumber() == ENOENT || e.errorNumber() == ENOTDIR);
        if (!card && !rel.isEmpty() && gone) {
            Log::missed(drivesLog(), QStringLiteral("listing ") + rel + QStringLiteral(" on ") + volumeName +
                                         QStringLiteral(", gone since its folder was listed"));
            if (!folders.isEmpty() && folders.last() == rel) folders.removeLast();
            return;
        }
        if (card && !rel.isEmpty()) {
            Log::passedOver(drivesLog(), QStringLiteral("listing ") + rel + QStringLiteral(" on ") + volumeName);
            unreadableFolders.insert(rel);
            skipped << rel;
            return;
        }
        const int32_t errorNumber =
            e.kind() == ReadKind::cannotOpen || e.kind() == ReadKind::readFailed ? e.errorNumber() : 0;
        throw DriveScanner::ScanError::cannotList(rel, volumeName, errorNumber, fileSystem);
    }
    if (folderRead) folderRead(rel);
    for (const QString& name : here.notText) {
        if (name.startsWith(QLatin1Char('.'))) continue;
        const QString child = joined(rel, name);
        qCWarning(drivesLog).noquote() << "passed over" << child << "on" << volumeName << "(its name is not UTF-8)";
        namesNotText.insert(child);
        skipped << child;
    }
    // The folder is closed by now: below it, each folder is opened beneath the
    // volume's top, never through a symbolic link swapped in since it was seen.
    for (qsizetype k = 0; k < here.names.size(); ++k) {
        const QString& name = here.names[k];
        if (name.startsWith(QLatin1Char('.'))) {
            if (findLeftovers && CopyLeftovers::isHiddenName(name)) leftovers << joined(rel, name);
            continue;
        }
        const QString child = joined(rel, name);
        const auto& info = here.facts[static_cast<size_t>(k)];
        if (!info) {
            skipped << child;
            continue;
        }
        switch (info->kind) {
            case ReadOnlyFile::Info::Kind::file:
                files.emplace_back(child, *info);
                work.advance(1, info->size);
                break;
            case ReadOnlyFile::Info::Kind::directory:
                // Bins and system folders, and the root-only lost+found of ext
                // volumes. Elsewhere (an exFAT card) a folder of that name is the
                // user's or the camera's, and its files are walked like any other.
                if (MediaRules::isBinFolder(name) ||
                    (rel.isEmpty() && name == QLatin1String("lost+found") && fileSystem.startsWith(QLatin1String("ext"))))
                    break;
                // Another volume mounted inside this one: nothing below it is
                // on this drive. On a card, the card's own files it hides are
                // kept as they were, and the folder holds the card unsafe.
                if (info->mountRoot) {
                    qCWarning(drivesLog).noquote()
                        << "passed over" << child << "on" << volumeName << "(another volume is mounted there)";
                    if (card) {
                        unreadableFolders.insert(child);
                        skipped << child;
                    }
                    break;
                }
                folders << child;
                walkFolder(child);
                break;
            default:
                break;  // links and special files are not catalogued
        }
    }
}

}  // namespace DriveScanning
