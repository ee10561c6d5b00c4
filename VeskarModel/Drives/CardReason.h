#pragma once
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Drives/VolumeClassification.h"
#include "VeskarModel/VolumeFacts.h"

#include <QString>
#include <optional>

// Why a volume looks like a card, as the role question and the drive menus
// say it: "is in a card reader", "has a camera's folders at the top", or
// nothing when it does not.
namespace CardReason {

inline const QString inCardReader = QStringLiteral("is in a card reader");
inline const QString hasCameraFolders = QStringLiteral("has a camera's folders at the top");

// As the volume was judged when it was seen.
std::optional<QString> of(const VolumeClassification& c);
// As read from the volume itself (its hardware, its top folders and saved
// layout); reads the disk and the catalog: runs off the GUI thread.
std::optional<QString> at(const QString& id, const QString& mount, const VolumeFacts& facts, Catalog& catalog);

}  // namespace CardReason
