/*
 * Pairs failure kinds with callables that each throw a matching exception, so code that sorts
 * caught exceptions into kinds can be run over the whole table in one loop.
 */
#pragma once
#include "Common/JsonKit.h"
#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/CheckError.h"
#include "VeskarCore/Copy/CopyError.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Folders/ShootError.h"
#include "VeskarModel/ModelFailure.h"

#include <cerrno>
#include <functional>
#include <stdexcept>

// One engine error of each failure kind the model tells apart, to throw.
struct ThrownKind {
    // The kind expected for what raise throws; the compiler does not tie the two together, so each
    // row has to be kept right by hand.
    FailureKind kind;
    // Builds its exception only when called, so setting up the table throws nothing and the
    // catcher gets the exact type, not a copy sliced to a base class.
    std::function<void()> raise;
};

// The array's size comes from its rows, so a kind added to the enum without a row here goes
// untested with no compile error.
inline const ThrownKind kThrownKinds[] = {
    {FailureKind::catalog, [] { throw Catalog::CatalogError("no such table: files"); }},
    {FailureKind::storage,
     [] { throw AppStorage::StorageError(AppStorage::StorageError::Kind::cannotCreate, "/x", EACCES, "Can't make /x"); }},
    {FailureKind::cardRead, [] { throw ReadOnlyFile::ReadError::cannotOpen("/media/card/A.MOV", EIO); }},
    {FailureKind::fingerprint, [] { throw Fingerprint::FingerprintError::wrongLength(10, 20); }},
    {FailureKind::scan, [] { throw DriveScanner::ScanError::driveGone("FAKE-WORK"); }},
    {FailureKind::copy,
     [] { throw VerifiedCopy::CopyError(VerifiedCopy::CopyError::Kind::driveGone, "FAKE-WORK went away."); }},
    {FailureKind::check, [] { throw Check1::CheckError::notCatalogued("FAKE-CARD"); }},
    {FailureKind::json, [] { throw JsonKit::ReadError("expected a string"); }},
    {FailureKind::refused,
     [] { throw NewShoot::ShootError(NewShoot::ShootError::Kind::changed, "Not created: the project changed."); }},
    {FailureKind::other, [] { throw std::runtime_error("something else"); }},
};
