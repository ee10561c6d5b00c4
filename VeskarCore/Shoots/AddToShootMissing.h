#pragma once
#include "Common/Json.h"
#include "VeskarCore/Folders/ShootError.h"

#include <QString>
#include <QStringList>
#include <map>
#include <variant>

class Catalog;
struct FolderTemplate;

// Before a copy: is its destination folder still there, and making again the
// folders of it that went missing. Also the per-project memory of which camera
// body went to which camera folder.
namespace AddToShoot {

struct MissingFolders {
    QString shoot;        // the project folder
    QString destination;  // the destination folder
    QStringList create;   // full paths to make, parents first, the last being destination
    bool operator==(const MissingFolders&) const = default;

    const QString& id() const { return destination; }
    QString shootName() const;
    // The missing part of the destination, joined by " › ".
    QString label() const;
};

struct DestinationState {
    enum class Case { missing, exists, shootGone, outsideClientWork };
    Case state = Case::exists;
    MissingFolders missing;  // for `missing` only
    bool operator==(const DestinationState& o) const {
        return state == o.state && (state != Case::missing || missing == o.missing);
    }
    // No copy can go there as things stand: its project is gone, it lies in
    // no project, or its name is held by something that is no folder (a file,
    // a link), so there is nothing to make.
    bool takesNoCopy() const {
        return state == Case::shootGone || state == Case::outsideClientWork ||
               (state == Case::missing && missing.create.isEmpty());
    }
};

// `recorded`: project path → the day it was made (ShootDays).
DestinationState state(const QString& destination, const QString& mountPoint, const FolderTemplate& layout,
                       const std::map<QString, QString>& recorded);
bool looksLikeProject(const QString& folder, const FolderTemplate& layout, const std::map<QString, QString>& recorded,
                      const QStringList& subfolders);
// The same from the drive's catalogued folder paths.
bool looksLikeProjectInPaths(const QString& folder, const FolderTemplate& layout,
                             const std::map<QString, QString>& recorded, const QStringList& paths);

// Makes the missing folders of a destination again, after the user confirmed.
QStringList createMissing(const MissingFolders& missing, const QString& mountPoint, const QString& driveUUID,
                          Catalog& catalog, bool userConfirmed);

// Remembered camera folders of a project: body key → camera folder name.
std::map<QString, QString> remembered(Catalog& catalog, const QString& driveUUID, const QString& shoot);
void remember(const std::map<QString, QString>& choices, Catalog& catalog, const QString& driveUUID,
              const QString& shoot);

// Makes the folders one at a time inside the project, each only when its parent
// is there and nothing of that name (in any letter case) is.
QStringList makeInsideProject(const QStringList& paths, const QString& mountPoint, const QString& shoot,
                              const QString& clientWork);

void to_json(Json&, const MissingFolders&);
void from_json(const Json&, MissingFolders&);

}  // namespace AddToShoot
