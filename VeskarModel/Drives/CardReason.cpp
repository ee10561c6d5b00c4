/*
 * Puts a volume's card look into words, from a stored judgement or from a fresh reading. Both ways
 * test the reader first, so a card with camera folders that sits in a reader is reported as being
 * in the reader.
 */
#include "VeskarModel/Drives/CardReason.h"

#include "VeskarCore/Files/VolumeHardware.h"
#include "VeskarCore/Folders/FolderTemplate.h"

std::optional<QString> CardReason::of(const VolumeClassification& c) {
    if (c.inCardReader) return inCardReader;
    if (c.kind == VolumeKind::card) return hasCameraFolders;
    return std::nullopt;
}

std::optional<QString> CardReason::at(const QString& id, const QString& mount, const VolumeFacts& facts,
                                      Catalog& catalog) {
    const VolumeHardware hardware = facts.hardware(mount);
    // Returning here spares loading the saved layout.
    if (hardware.isCardReader()) return inCardReader;
    // A layout that cannot be read counts as none (FolderTemplate::saved logs it).
    if (VolumeClassifier::cardReason(mount, FolderTemplate::saved(id, catalog), hardware)) return hasCameraFolders;
    return std::nullopt;
}
