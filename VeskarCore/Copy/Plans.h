#pragma once
#include "VeskarCore/Common/Date.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"

#include <QString>
#include <QStringList>
#include <cstdint>

class Catalog;

// The planners: what a copy will do, worked out without writing anything.
// They never fail; what stands in the way becomes a problem sentence in the
// plan, and catalog or file-system errors count as absent.
namespace VerifiedCopy {

// The copy of files the user picked in Downloads, Documents or Desktop into a
// project's Assets folder on the working drive. `files` are full paths,
// `folder` the folder they come from, `allowed` the folders copies may come
// from, `assets` the Assets folder relative to the drive's root.
Plan planFromMac(const QStringList& files, const QString& folder, const QStringList& allowed, const QString& assets,
                 const QString& workingUUID, const QString& workingMount, Catalog& catalog, Date now);

// The sentence of a copy that does not fit on the drive with the spare kept free.
QString spaceProblem(const QString& drive, int64_t bytes, int64_t free);

}  // namespace VerifiedCopy
