#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "Common/Json.h"
#include "Common/PlatformWords.h"
#include "VeskarCore/Files/VolumeHardware.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/CameraLayouts.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// What a mounted volume is to Veskar.
enum class VolumeKind { card, drive, ignored };

namespace VolumeKinds {
// "card", "drive", "ignored".
QString text(VolumeKind);
// Exactly those words; anything else gives nothing.
std::optional<VolumeKind> fromText(const QString&);
}  // namespace VolumeKinds

void to_json(Json&, VolumeKind);
void from_json(const Json&, VolumeKind&);

// Why a volume is ignored; the sentence the user reads stays in the reason.
enum class IgnoreReason {
    network,       // "a network volume"
    system,        // "a system volume"
    diskImage,     // "a disk image", while disk images are not allowed
    ownDisk,       // "the computer's own disk"
    systemBackup,  // "a system backup volume"
};

// The verdict on one volume, with the reason the user reads.
struct VolumeClassification {
    VolumeKind kind = VolumeKind::drive;
    QString reason;
    std::optional<IgnoreReason> ignoredAs;     // set exactly when the kind is ignored
    MediumType medium = MediumType::unknown;   // always the hardware's medium
    bool looksLikeCard = false;                // a drive that nevertheless looks like a card
    std::optional<QString> cardHint;           // the sentence saying why it looks like one
    bool inCardReader = false;                 // always the hardware's isCardReader

    bool operator==(const VolumeClassification&) const = default;
};

// Sorts volumes into cards, drives and volumes to ignore, from the device facts
// and the names at the top of the volume. Nothing here writes or fails: what
// cannot be read counts as empty.
namespace VolumeClassifier {

// Lets the catalog judge again, when an older catalog moves to the current
// schema, the drives it remembers as cards. Call once before opening the catalog.
void installRoleCarryOver();

// Extensions of clips that recorders write straight to the top of a disk (upper case).
const QStringList& clipExtensions();
// Top-level folders that never count as a drive's own folders (upper case),
// ext4's lost+found among them.
const QStringList& ignoredTopNames();

// What the top of a volume shows.
struct Evidence {
    enum class Kind {
        cardFound,           // the volume is a card
        ownFoldersFound,     // camera folders, but the drive's own folders too
        cameraAmongFolders,  // camera folders beside other folders on a fixed disk or disk image
        nothingFound,
    };
    Kind kind = Kind::nothingFound;
    QString reason;
    bool operator==(const Evidence&) const = default;
};

// The names in a folder given relative to the top of the volume ("" is the top,
// deeper paths joined with "/"), or nothing when it cannot be read.
using List = std::function<std::optional<QStringList>(const QString& path)>;
// Whether such a relative path is a folder.
using IsFolder = std::function<bool(const QString& path)>;

VolumeClassification classify(const VolumeHardware& hardware, bool allowDiskImages,
                              const std::optional<FolderTemplate>& layout, const List& list,
                              const IsFolder& isFolder);
// The same for a mounted volume, read through the read-only file access.
VolumeClassification classify(const QString& mountPoint, const VolumeHardware& hardware, bool allowDiskImages,
                              const std::optional<FolderTemplate>& layout);
// The same with the volume's own hardware facts and no layout.
VolumeClassification classify(const QString& mountPoint, bool allowDiskImages);

// Why a volume that might be used as a drive looks like a camera card, or nothing.
// The hardware facts are looked up when not given.
std::optional<QString> cardReason(const QString& mountPoint, const std::optional<FolderTemplate>& layout,
                                  const std::optional<VolumeHardware>& hardware = std::nullopt);
bool isCameraCard(const QString& mountPoint, const std::optional<FolderTemplate>& layout,
                  const std::optional<VolumeHardware>& hardware = std::nullopt);

// The camera layout text of a volume ("DCIM at the top (…)"), or nothing.
std::optional<QString> cameraStructure(const QStringList& top, const List& list);
// The path of the template's folders found at the top, or nothing.
std::optional<QString> ownFolders(const FolderTemplate& layout, const QStringList& top, const List& list,
                                  const IsFolder& isFolder);

bool looksLikeTimeMachine(const QStringList& names);
Evidence cardEvidence(const VolumeHardware& hardware, const std::optional<FolderTemplate>& layout,
                      const QStringList& top, const List& list, const IsFolder& isFolder);
// The first name equal to `name` ignoring letter case (no locale), in list order.
std::optional<QString> firstNameIgnoringCase(const QString& name, const QStringList& names);
// `list` and `isFolder` bound to a mount point.
std::optional<QStringList> listUnder(const QString& mountPoint, const QString& path);
bool isFolderUnder(const QString& mountPoint, const QString& name);

}  // namespace VolumeClassifier
