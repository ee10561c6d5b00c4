#include "VeskarCore/Drives/Private/VolumeWalk.h"

#include "Common/Log.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Drives/DrivesLog.h"
#include "VeskarCore/Drives/Private/MountCheck.h"
#include "VeskarCore/Files/CopyLeftovers.h"
#include "VeskarCore/Media/MediaRules.h"

namespace DriveScanning {

namespace {

QString joined(const QString& parent, const QString& name) {
    return parent.isEmpty() ? name : parent + QLatin1Char('/') + name;
}

QString under(const QString& mountPoint, const QString& rel) {
    return rel.isEmpty() ? mountPoint : mountPoint + QLatin1Char('/') + rel;
}

}  // namespace

void VolumeWalk::folder(const QString& rel) {
    work.throwIfStopped();
    work.setCurrent(rel);
    QStringList names, notText;
    try {
        names = ReadOnlyFile::list(under(mountPoint, rel), &notText);
    } catch (const ReadOnlyFile::ReadError& e) {
        // A volume being let go for an eject ends the walk as it is: none of its folders is unreadable.
        if (e.kind() == ReadOnlyFile::ReadError::Kind::volumeLeaving) throw;
        if (!stillMounted(mountPoint, uuid)) throw DriveScanner::ScanError::driveGone(volumeName);
        if (card && !rel.isEmpty()) {
            Log::passedOver(drivesLog(), QStringLiteral("listing ") + rel + QStringLiteral(" on ") + volumeName);
            unreadableFolders.insert(rel);
            skipped << rel;
            return;
        }
        using ReadKind = ReadOnlyFile::ReadError::Kind;
        const int32_t errorNumber =
            e.kind() == ReadKind::cannotOpen || e.kind() == ReadKind::readFailed ? e.errorNumber() : 0;
        throw DriveScanner::ScanError::cannotList(rel, volumeName, errorNumber, fileSystem);
    }
    for (const QString& name : notText) {
        if (name.startsWith(QLatin1Char('.'))) continue;
        const QString child = joined(rel, name);
        qCWarning(drivesLog).noquote() << "passed over" << child << "on" << volumeName << "(its name is not UTF-8)";
        namesNotText.insert(child);
        skipped << child;
    }
    for (const QString& name : names) {
        if (name.startsWith(QLatin1Char('.'))) {
            if (findLeftovers && CopyLeftovers::isHiddenName(name)) leftovers << joined(rel, name);
            continue;
        }
        const QString child = joined(rel, name);
        const auto info = ReadOnlyFile::info(under(mountPoint, child));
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
                // Bins and system folders, and the root-only lost+found of ext4 volumes.
                if (MediaRules::isBinFolder(name) || (rel.isEmpty() && name == QLatin1String("lost+found"))) break;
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
                folder(child);
                break;
            default:
                break;  // links and special files are not catalogued
        }
    }
}

}  // namespace DriveScanning
