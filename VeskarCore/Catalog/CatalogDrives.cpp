// The catalog's drive rows.
#include "VeskarCore/Catalog/Catalog.h"

#include "VeskarCore/Catalog/Private/CatalogQuery.h"

namespace {

// The tail is appended directly after the last column name, so it must begin with a space.
QString selectDrives(const char* tail) {
    return QStringLiteral("SELECT ") + QLatin1String(Catalog::driveCols) + QLatin1String(tail);
}

}  // namespace

// Columns are read by position, so the indexes here must move together with driveCols. Stored text
// that names no known role or medium doesn't fail the read: it falls back to unassigned or
// unknown, as a NULL medium does.
DriveRecord Catalog::driveRecord(const Statement& row) {
    DriveRecord d;
    d.uuid = row.text(0);
    d.name = row.text(1);
    d.role = DriveRoles::fromText(row.text(2)).value_or(DriveRole::unassigned);
    d.fileSystem = row.text(3);
    d.capacity = row.int64(4);
    d.free = row.int64(5);
    d.lastSeen = Date::fromUnix(row.real(6));
    d.lastMount = row.text(7);
    d.filesTotal = row.int64(8);
    d.filesHashed = row.int64(9);
    d.medium = row.isNull(10) ? MediumType::unknown : MediumTypes::fromText(row.text(10)).value_or(MediumType::unknown);
    d.added = row.optionalDate(11);
    d.readAt = row.optionalDate(12);
    return d;
}

std::vector<DriveRecord> Catalog::drives() {
    return query<DriveRecord>(selectDrives(" FROM drives ORDER BY name"), {}, &Catalog::driveRecord);
}

// uuid is the key upsertDrive conflicts on, so at most one row can match and taking the first
// loses nothing.
std::optional<DriveRecord> Catalog::drive(const QString& uuid) {
    auto found = query<DriveRecord>(selectDrives(" FROM drives WHERE uuid=?"), {uuid}, &Catalog::driveRecord);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::vector<DriveRecord> Catalog::drives(const QString& named) {
    // Names need not be unique, so several drives may come back, in no set order.
    return query<DriveRecord>(selectDrives(" FROM drives WHERE name=? COLLATE NOCASE"), {named}, &Catalog::driveRecord);
}

void Catalog::setRole(const QString& drive, DriveRole role) {
    noting(drive, CatalogChange::drive, [&] {
        update(QStringLiteral("UPDATE drives SET role=? WHERE uuid=?"), {DriveRoles::text(role), drive});
    });
}

void Catalog::setLastSeen(const QString& drive, Date seen) {
    noting(drive, CatalogChange::drive,
           [&] { update(QStringLiteral("UPDATE drives SET last_seen=? WHERE uuid=?"), {seen, drive}); });
}

void Catalog::setMedium(const QString& drive, MediumType medium) {
    // Returning before noting means that no change is told either.
    if (medium == MediumType::unknown) return;
    noting(drive, CatalogChange::drive, [&] {
        update(QStringLiteral("UPDATE drives SET medium=? WHERE uuid=?"), {MediumTypes::rawValue(medium), drive});
    });
}

void Catalog::removeDrive(const QString& uuid) {
    // The statement names only the drives table, but the folder and file flags are noted too, so
    // that the drive's change and listing counters both move.
    noting(uuid, CatalogChange::drive | CatalogChange::folders | CatalogChange::files,
           [&] { update(QStringLiteral("DELETE FROM drives WHERE uuid=?"), {uuid}); });
}

void Catalog::refreshCounts(const QString& drive) {
    noting(drive, CatalogChange::drive, [&] {
    // ?1 stands for the same drive in all three places, so one value is bound. Both counts come
    // from a single statement and therefore describe the same state of the files table. With 10
    // rows, 8 of them counted and 5 of those fingerprinted, it stores 8 and 5; a fingerprint on an
    // uncounted row adds nothing.
    update(QStringLiteral("UPDATE drives SET\n"
                          "  files_total=(SELECT COUNT(*) FROM files WHERE drive=?1 AND counts=1),\n"
                          "  files_hashed=(SELECT COUNT(*) FROM files WHERE drive=?1 AND counts=1 AND hash IS NOT "
                          "NULL)\n"
                          "WHERE uuid=?1"),
           {drive});
    });
}

void Catalog::markUnread(const QString& drive) {
    // The NULL survives a later upsertDrive whose record has no readAt, because COALESCE then
    // finds nothing on either side.
    noting(drive, CatalogChange::drive,
           [&] { update(QStringLiteral("UPDATE drives SET read_at=NULL WHERE uuid=?"), {drive}); });
}

void Catalog::upsertDrive(const DriveRecord& r) {
    noting(r.uuid, CatalogChange::drive, [&] {
    // The 13 values are bound in the order of the column list. `added` is missing from the update
    // part, so the current time bound for a record without one is dropped when the row exists. A
    // stored read_at of 1000 stays 1000 when the record has none and becomes 2000 when it brings
    // 2000. The file counts have no such protection: they are overwritten from the record, so one
    // read before a recount puts the older numbers back until refreshCounts runs.
    update(QStringLiteral(
               "INSERT INTO drives(uuid,name,role,fs,capacity,free,last_seen,last_mount,files_total,files_hashed,"
               "medium,added,read_at)\n"
               "VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)\n"
               "ON CONFLICT(uuid) DO UPDATE SET name=excluded.name, role=excluded.role, fs=excluded.fs,\n"
               "  capacity=excluded.capacity, free=excluded.free, last_seen=excluded.last_seen,\n"
               "  last_mount=excluded.last_mount, files_total=excluded.files_total, "
               "files_hashed=excluded.files_hashed,\n"
               "  medium=CASE WHEN excluded.medium='unknown' THEN drives.medium ELSE excluded.medium END,\n"
               "  read_at=COALESCE(excluded.read_at, drives.read_at)"),
           {r.uuid, r.name, DriveRoles::text(r.role), r.fileSystem, r.capacity, r.free, r.lastSeen, r.lastMount,
            r.filesTotal, r.filesHashed, MediumTypes::rawValue(r.medium), r.added.value_or(Date::now()), r.readAt});
    });
}

