#pragma once
#include "Platform/PropertyList.h"

#include <QSet>
#include <QString>
#include <functional>
#include <optional>

// Which volumes the application may see. The application model keeps this as
// its scope (AppModel::Scope is this type).
enum class DriveScope {
    fake,       // test volumes only, with the test catalog and the test home
    allowlist,  // the real drives named in the allow-list, with the test home
    all,        // every volume but test volumes, with the user's own home
};

namespace DriveScopes {

// The scope for the property-list entries "VeskarDriveScope" and
// "VeskarTestMode": the words "fake", "allowlist" and "all" choose directly;
// otherwise test mode false gives allowlist, and true, missing or not a
// Boolean gives fake.
DriveScope choose(const std::optional<Platform::PropertyList::Value>& driveScope,
                  const std::optional<Platform::PropertyList::Value>& testMode);
// The scope of this process, from its property list.
DriveScope chooseAtStartUp();

// The volume filter of a scope (for Mounts::setAllow). The allowlist scope
// reads the allow-list now, once.
std::function<bool(const QString&)> volumeFilter(DriveScope scope);

// Whether a disk image (a loop device) may count as a drive or a card: in the
// fake and allowlist scopes, whose volumes the filter above has let through by
// their mount point; never in `all`, where disk images are the system's own.
bool allowsDiskImages(DriveScope scope);

// The fake scope runs against the test catalog.
bool usesTestCatalog(DriveScope scope);
// Every scope but `all` keeps folders on this computer inside the test home.
bool usesTestHome(DriveScope scope);

}  // namespace DriveScopes

// Test volumes (their name begins with "FAKE") and the allow-list of real
// drives that a test run may see.
namespace RealDrives {

// "real-drives-allowed.txt" in the application-support folder.
QString allowlistPath();
// The volume names listed in the allow-list; empty when it cannot be read.
QSet<QString> allowed();
// The volume names listed in allow-list text (one per line, "#" lines and
// blank lines skipped, white space at both ends ignored).
QSet<QString> parseAllowlist(const QByteArray& bytes);

// The last component of the mount point begins with "FAKE" (capitals).
bool isFake(const QString& mountPoint);
// Not a test volume.
bool everydayAllows(const QString& mountPoint);
// A test volume, or a volume whose name is in the allow-list (names compared
// case-sensitively, composed and decomposed accents alike).
bool isAllowed(const QString& mountPoint, const QSet<QString>& allowlist);

}  // namespace RealDrives
