#pragma once
#include <QString>

// The user's own folders and the line between this computer's disk and drives.
namespace Platform {

enum class UserFolder { documents, desktop, pictures, downloads };

// The user's folder of that kind inside `home`. For the user's real home it is
// the XDG user directory when that lies inside home (it may carry a translated
// name); otherwise, and for any other home (a test home), home + "/" + the
// English name ("Documents", "Desktop", "Pictures", "Downloads").
QString userFolder(UserFolder kind, const QString& home);

// A folder lies on a drive, not on this computer's own disk, when it is under a
// volume root (volumeRoots()) or on a mount other than the home folder's (links
// followed): a folder in a btrfs subvolume of the home's volume, a device number
// of its own, is on the home's mount; a folder bound over one in home is not.
// When either mount cannot be read, only the volume roots decide. A home
// folder that lies under a volume root is no drive: in it only the file
// systems decide.
bool isOnDrive(const QString& path, const QString& home);

}  // namespace Platform
