#pragma once
#include "Common/Problem.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Files/VolumeHardware.h"

#include <QString>
#include <optional>
#include <vector>

class Catalog;

// The rules around the working role: which drives are working drives, whether
// one may be written to right now and, when not, the sentence that says why.
// Veskar writes only to the very volume a record names, and never to one that
// looks like a camera card. Folders on this computer standing in for a drive
// pass when their root is known.
//
// Nothing here keeps state; any thread may call. Catalog and volume read errors
// count as no drive, not writable or no value. The hardware facts used to tell
// a card are looked up unless given.
namespace WorkingDrive {

// The drives with the working role, ordered by name.
std::vector<DriveRecord> all(Catalog& catalog);
// Whether Veskar may write to the drive mounted there (no mount point: whether
// the drive is a working drive at all).
bool isWritable(const QString& uuid, const std::optional<QString>& mount, Catalog& catalog,
                const std::optional<VolumeHardware>& hardware = std::nullopt);
// Why Veskar won't write to a drive; the subject is the drive's name.
enum class RefusalKind {
    looksLikeCard,     // a working drive that looks like a camera card
    computerFolderMissing,  // a folder on this computer standing in for a drive isn't where it was
    notPluggedIn,      // not plugged in as the working drive
    readOnly,          // a drive mounted read-only
};
using Refusal = Problem<RefusalKind>;

// Why Veskar won't write there; asked for after isWritable said no.
Refusal refusal(const QString& uuid, const QString& name, const QString& mount, Catalog& catalog,
                const std::optional<VolumeHardware>& hardware = std::nullopt);
// The refusal of a drive mounted read-only, working or backup drive alike.
Refusal readOnlyRefusal(const QString& name);
// Why the drive mounted there looks like a camera card, or nothing.
std::optional<QString> cardReason(const QString& uuid, const QString& mount, Catalog& catalog,
                                  const std::optional<VolumeHardware>& hardware = std::nullopt);
// Gives the drive the working role. Throws Catalog::CatalogError.
void add(const QString& uuid, Catalog& catalog);

// The single working drive that older versions kept ("working.uuid").
std::optional<QString> legacyChoice(Catalog& catalog);
// The working drive last chosen as copy target ("copy.target").
std::optional<QString> lastCopyTarget(Catalog& catalog);
// Throws Catalog::CatalogError.
void setLastCopyTarget(const QString& uuid, Catalog& catalog);

}  // namespace WorkingDrive
