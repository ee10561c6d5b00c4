#pragma once
#include "VeskarCore/Shoots/NewShootPlan.h"
#include "VeskarCore/Folders/ShootError.h"

#include <QString>
#include <QStringList>
#include <optional>

class Catalog;

namespace NewShoot {

// Makes the folders of a confirmed plan. Refuses (ShootError) without the
// confirmation, off the working drive, when the drive's saved layout or the
// plan changed since the preview, and for any folder outside the layout; stops
// at the first folder it may not make, saying how many it made so far. The
// system's error is thrown unchanged when making a folder fails. Returns the
// folders made, in order; records the project's day (and day 1 of a project of
// several days) afterwards.
QStringList create(const Plan& plan, const Request& request, Catalog& catalog, bool userConfirmed);

// Remembered camera folders (setting "cameraFolder." + key); catalog failures are thrown on.
std::optional<QString> rememberedFolder(const QString& key, Catalog& catalog);
void remember(const QString& folder, const QString& key, Catalog& catalog);

// Makes the layout's top folder (a fixed first level) at the top of the working
// drive, and only that folder; returns its name.
QString createTopFolder(const FolderTemplate& layout, const QString& mountPoint, const QString& driveUUID,
                        Catalog& catalog, bool userConfirmed);

}  // namespace NewShoot
