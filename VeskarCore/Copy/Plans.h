#pragma once
#include "VeskarCore/Media/Check1Result.h"
#include "Common/Date.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

class Catalog;

// The planners: what a copy will do, worked out without writing anything.
// They never fail; what stands in the way becomes a problem sentence in the
// plan, and catalog or file-system errors count as absent.
namespace VerifiedCopy {

// The settings key that switches copying camera XML companions.
inline const QString xmlSetting = QStringLiteral("copy.xml");
// Camera XML companions are copied unless the setting says exactly "off".
bool copiesXML(Catalog& catalog);
// Stores "on" or "off"; a store the catalog refuses throws its CatalogError.
void setCopiesXML(bool on, Catalog& catalog);

// The copy of a card's files that its latest check found not yet safe, each
// into the folder suggested for its group, with the camera's XML companion
// next to its clip. `groups` (default: the result's own) are the groups to
// copy; `xml` (default: the setting) whether companions go along. A group whose
// folder does not exist yet is left out.
Plan plan(const Check1Result& result, const QString& cardMount, const QString& workingMount, Catalog& catalog,
          const std::optional<std::vector<Check1Result::Group>>& groups = std::nullopt,
          std::optional<bool> xml = std::nullopt);

// The copy of files the user picked in Downloads, Documents or Desktop into a
// project's Assets folder on the working drive. `files` are full paths,
// `folder` the folder they come from, `allowed` the folders copies may come
// from, `assets` the Assets folder relative to the drive's root.
Plan planFromComputer(const QStringList& files, const QString& folder, const QStringList& allowed, const QString& assets,
                 const QString& workingUUID, const QString& workingMount, Catalog& catalog, Date now);

// The sentence of a copy that does not fit on the drive with the spare kept free.
QString spaceProblem(const QString& drive, int64_t bytes, int64_t free);

}  // namespace VerifiedCopy
