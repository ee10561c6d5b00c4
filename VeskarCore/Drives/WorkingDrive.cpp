/*
 * Settles whether a drive may be written to by setting the catalog's record against the facts of
 * the volume mounted now. Small readers turn exceptions into empty values, so the yes-or-no code
 * has one way to doubt: an empty value means no. isWritable gives the verdict; refusal reads the
 * record and the volume afresh and puts the obstacle into words. Both reach the card test through
 * cardReason, so they judge by the same saved layout.
 */
#include "VeskarCore/Drives/WorkingDrive.h"

#include "Common/Log.h"
#include "Common/PlatformWords.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Drives/DrivesLog.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Drives/VolumeClassification.h"
#include "VeskarCore/Folders/FolderTemplate.h"

namespace WorkingDrive {
namespace {

// A failed lookup and an unknown drive look the same to callers: isWritable answers false, and
// refusal skips its checks of the volume.
std::optional<DriveRecord> record(const QString& uuid, Catalog& catalog) {
    try {
        return catalog.drive(uuid);
    } catch (const std::exception&) {
        Log::passedOver(drivesLog(), QStringLiteral("reading the catalog's record of ") + uuid);
        return std::nullopt;
    }
}

std::optional<ReadOnlyFile::VolumeInfo> volume(const QString& mount) {
    try {
        return ReadOnlyFile::volumeInfo(mount);
    } catch (const std::exception&) {
        Log::missed(drivesLog(), QStringLiteral("reading the volume facts of ") + mount);
        return std::nullopt;
    }
}

// A setting that can't be read looks like one never set; the log alone tells them apart.
std::optional<QString> settingOrNothing(const QString& key, Catalog& catalog) {
    try {
        return catalog.setting(key);
    } catch (const std::exception&) {
        Log::passedOver(drivesLog(), QStringLiteral("reading the setting ") + key);
        return std::nullopt;
    }
}

}  // namespace

std::vector<DriveRecord> all(Catalog& catalog) {
    std::vector<DriveRecord> drives;
    try {
        drives = catalog.drives();
    } catch (const std::exception&) {
        Log::passedOver(drivesLog(), QStringLiteral("listing the working drives"));
        return {};
    }
    // Erasing in place keeps the order the catalog gave.
    std::erase_if(drives, [](const DriveRecord& d) { return d.role != DriveRole::working; });
    return drives;
}

std::optional<QString> cardReason(const QString& uuid, const QString& mount, Catalog& catalog,
                                  const std::optional<VolumeHardware>& hardware) {
    const std::optional<FolderTemplate> layout = FolderTemplate::saved(uuid, catalog);
    return VolumeClassifier::cardReason(mount, layout, hardware);
}

bool isWritable(const QString& uuid, const std::optional<QString>& mount, Catalog& catalog,
                const std::optional<VolumeHardware>& hardware) {
    if (uuid.isEmpty()) return false;
    const auto drive = record(uuid, catalog);
    if (!drive || drive->role != DriveRole::working) return false;
    // Without a mount point the role alone decides: neither the volume nor the hardware facts are
    // looked at.
    if (!mount) return true;
    const auto facts = volume(*mount);
    // The uuid is compared because another volume may now sit at the same mount point.
    if (!facts || facts->uuid != uuid || facts->isReadOnly) return false;
    // On any other file system the card test has the last word. Folders on this computer skip it
    // and need both a matching record and a known root id.
    if (facts->fileSystem != ComputerFolders::fileSystem) return !cardReason(uuid, *mount, catalog, hardware);
    return drive->isComputerFolder() && ComputerFolders::rootId(uuid).has_value();
}

Refusal refusal(const QString& uuid, const QString& name, const QString& mount, Catalog& catalog,
                const std::optional<VolumeHardware>& hardware) {
    const auto drive = record(uuid, catalog);
    if (drive && drive->role == DriveRole::working) {
        if (const auto facts = volume(mount); facts && facts->uuid == uuid) {
            // The card test comes before the read-only one: a working drive that is mounted
            // read-only and also looks like a card is refused as looksLikeCard, not readOnly.
            if (const auto reason = cardReason(uuid, mount, catalog, hardware)) {
                return {RefusalKind::looksLikeCard, name,
                        QStringLiteral("Veskar won't write to ") + name + QStringLiteral(": ") + *reason +
                            QStringLiteral(", so it's treated as a camera card. Cards are only ever read.")};
            }
            if (facts->isReadOnly) return readOnlyRefusal(name);
        }
    }
    // Reached also when the record is missing, the role differs or another uuid is mounted there;
    // a known root id then picks this sentence over the plugged-in one.
    if (ComputerFolders::rootId(uuid)) {
        return {RefusalKind::computerFolderMissing, name,
                QStringLiteral("Veskar can't find ") + name + QStringLiteral(" on this ") + PlatformWords::computer +
                    QStringLiteral(". Was it moved, renamed or put in the Bin?")};
    }
    return {RefusalKind::notPluggedIn, name, name + QStringLiteral(" isn't plugged in as your working drive.")};
}

Refusal readOnlyRefusal(const QString& name) {
    return {RefusalKind::readOnly, name,
            QStringLiteral("Veskar can't write to ") + name +
                QStringLiteral(": it's mounted read-only, so nothing can be copied there.")};
}

void add(const QString& uuid, Catalog& catalog) { catalog.setRole(uuid, DriveRole::working); }

std::optional<QString> legacyChoice(Catalog& catalog) {
    return settingOrNothing(QStringLiteral("working.uuid"), catalog);
}

std::optional<QString> lastCopyTarget(Catalog& catalog) {
    return settingOrNothing(QStringLiteral("copy.target"), catalog);
}

void setLastCopyTarget(const QString& uuid, Catalog& catalog) {
    catalog.setSetting(QStringLiteral("copy.target"), uuid);
}

}  // namespace WorkingDrive
