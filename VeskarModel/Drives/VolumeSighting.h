#pragma once
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Drives/VolumeClassification.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/VolumeHardware.h"
#include "VeskarModel/VolumeFacts.h"

#include <QString>
#include <QStringList>
#include <optional>

// What a look at a newly mounted volume reads off the GUI thread: its facts,
// its hardware and classification, every mount of its id and, for a volume
// that counts, its record, the card answer and the old copy target choice.
struct VolumeSighting {
    enum class Read { whole, noID, notWhole };
    Read read = Read::whole;
    ReadOnlyFile::VolumeInfo info;
    VolumeHardware hardware;
    VolumeClassification c;
    QStringList all;
    std::optional<DriveRecord> record;
    std::optional<QString> answered;
    std::optional<QString> legacy;

    // Reads it off the GUI thread; `anyVolume`: a disk image counts (the fake
    // and allowlist scopes). A read that fails is passed over (and logged).
    static VolumeSighting look(const QString& path, const VolumeFacts& facts, Catalog& catalog, bool anyVolume);
};

namespace CardAnswer {
// The setting that keeps the user's answer that the drive is a card (the catalog's key).
QString key(const QString& drive);
}  // namespace CardAnswer
