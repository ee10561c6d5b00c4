#pragma once
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/AddToShootDays.h"

#include <QString>
#include <map>
#include <optional>

// What the add-to-project sheet plans with from the catalog, for one project
// of one drive: the drive's folder layout, the camera folders remembered for
// the project and its day folders. Read off the GUI thread and published.
struct AddToFacts {
    FolderTemplate layout;
    std::map<QString, QString> remembered;  // camera → folder
    std::optional<AddToShoot::Days> days;   // none when they could not be read
    bool operator==(const AddToFacts&) const = default;
};
