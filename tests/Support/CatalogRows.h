#pragma once
// Catalog rows built for tests: the fields a test names, the rest at the
// record's defaults. Header only, for the test programs that link the catalog.
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QString>
#include <gtest/gtest.h>
#include <optional>

namespace CatalogRows {

inline DriveRecord drive(const QString& uuid, const QString& name = {}, DriveRole role = DriveRole::unassigned) {
    DriveRecord d;
    d.uuid = uuid;
    d.name = name;
    d.role = role;
    return d;
}

// A counted file of the drive, with the size and modification time of the
// file at mount/path as it is on disk now.
inline FileRecord fileOnDisk(const QString& drive, const QString& mount, const QString& path,
                             MediaKind kind = MediaKind::video) {
    FileRecord r;
    r.drive = drive;
    r.path = path;
    r.kind = kind;
    r.counts = true;
    const std::optional<ReadOnlyFile::Info> info = ReadOnlyFile::info(mount + u'/' + path);
    EXPECT_TRUE(info) << "no file at " << (mount + u'/' + path).toStdString();
    if (info) {
        r.size = info->size;
        r.mtimeNs = info->mtimeNs;
    }
    return r;
}

}  // namespace CatalogRows
