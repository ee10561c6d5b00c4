/*
 * Gathers what is known of a mounted volume in one pass: its facts, then its classification, then
 * what the catalog keeps under its id. It returns as soon as the later reads no longer apply, so
 * fields past that point stay at their defaults. The catalog reads fail separately, each leaving
 * its own field empty while the pass goes on.
 */
#include "VeskarModel/Drives/VolumeSighting.h"

#include "VeskarCore/Checks/Mounts.h"
#include "VeskarCore/Drives/WorkingDrive.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarModel/ModelFailure.h"

#include <exception>

QString CardAnswer::key(const QString& drive) { return QStringLiteral("card.answered.") + drive; }

VolumeSighting VolumeSighting::look(const QString& path, const VolumeFacts& facts, Catalog& catalog,
                                    bool anyVolume) {
    VolumeSighting seen;
    try {
        seen.info = facts.volumeInfo(path);
    } catch (const ReadOnlyFile::ReadError& error) {
        // Only a missing id lets the look go on; after another read error the hardware and
        // classification stay at their defaults.
        if (error.kind() != ReadOnlyFile::ReadError::Kind::noVolumeUUID) {
            seen.read = Read::notWhole;
            return seen;
        }
        // A volume without an id: classified as it is, without a saved layout.
        seen.read = Read::noID;
        seen.hardware = facts.hardware(path);
        seen.c = VolumeClassifier::classify(path, seen.hardware, anyVolume, std::nullopt);
        return seen;
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the volume at ") + path);
        seen.read = Read::notWhole;
        return seen;
    }
    const QString& id = seen.info.uuid;
    const QString& mount = seen.info.mountPoint;
    seen.hardware = facts.hardware(mount);
    std::optional<FolderTemplate> layout;
    try {
        // If this throws, the layout stays empty and the volume is classified as one with no saved
        // layout.
        layout = FolderTemplate::saved(id, catalog);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the folder layout of ") + id);
    }
    seen.c = VolumeClassifier::classify(mount, seen.hardware, anyVolume, layout);
    if (seen.c.kind == VolumeKind::ignored) return seen;
    seen.all = Mounts::allMounts(id);
    try {
        // Volumes sharing the id are told of by its role; neither's medium is kept.
        seen.record = catalog.drive(id);
        // Tested before setMedium so that one of two volumes sharing an id cannot overwrite the
        // medium stored under it.
        if (seen.all.size() >= 2) return seen;
        if (seen.record) catalog.setMedium(id, seen.c.medium);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the record of ") + id);
    }
    // Asked again because a throw from catalog.drive skips the test inside the try.
    if (seen.all.size() >= 2) return seen;
    const std::optional<DriveRole> role = seen.record ? std::optional(seen.record->role) : std::nullopt;
    if (seen.c.kind != VolumeKind::drive) return seen;
    if (role == DriveRole::card) {
        try {
            seen.answered = catalog.setting(CardAnswer::key(id));
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("reading the card answer for ") + id);
        }
    }
    // Also reached when reading the record threw, so an empty record here does not prove that the
    // catalog has none.
    if (!seen.record) {
        try {
            seen.legacy = WorkingDrive::legacyChoice(catalog);
        } catch (const std::exception&) {
            ModelFailure::passedOver(QStringLiteral("reading the old copy target choice"));
        }
    }
    return seen;
}
