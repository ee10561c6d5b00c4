// The catalog's fingerprint writes. Each one keeps the drive's files_hashed
// true as it goes: a counted row that gains a fingerprint raises it by one, one
// that loses it lowers it by one, so no writer of fingerprints has to remember
// to recount (refreshCounts recounts everything after a listing changed).
#include "VeskarCore/Catalog/Catalog.h"

namespace {

// Nothing when the drive has no counted row at that path; else whether it has a fingerprint.
const char* const kCountedHash = "SELECT hash IS NOT NULL FROM files WHERE drive=? AND path=? AND counts=1";

}  // namespace

std::optional<bool> Catalog::countedHash(const QString& drive, const QString& path) {
    Statement statement = prepare(QString::fromLatin1(kCountedHash));
    statement.bind({drive, path});
    if (!statement.step()) return std::nullopt;
    return statement.int64(0) != 0;
}

int64_t Catalog::writeHash(const QString& drive, const QString& path, const QString& sql,
                           const std::vector<Value>& values, HashNote when) {
    Hold hold(*this);
    int64_t changed = 0;
    try {
        // The fingerprint and the count go together: a count left behind
        // would call the drive fingerprinted when it is not, or the reverse.
        bool countMoved = false;
        allOrNothing([&] {
            const std::optional<bool> before = countedHash(drive, path);
            changed = update(sql, values);
            const std::optional<bool> after = changed > 0 && before ? countedHash(drive, path) : before;
            if (before && after && *after != *before) {
                update(QStringLiteral("UPDATE drives SET files_hashed=MAX(0, MIN(files_total, files_hashed+?)) WHERE uuid=?"),
                       {int64_t{*after ? 1 : -1}, drive});
                countMoved = true;
            }
        });
        if (countMoved) note(drive, CatalogChange::drive);
    } catch (...) {
        note(drive, CatalogChange::fingerprints);
        throw;
    }
    if (changed > 0 || when == HashNote::always) note(drive, CatalogChange::fingerprints);
    return changed;
}

void Catalog::setHash(const QString& drive, const QString& path, const QString& hash, Date at) {
    writeHash(drive, path, QStringLiteral("UPDATE files SET hash=?, hashed_at=? WHERE drive=? AND path=?"),
              {hash, at, drive, path}, HashNote::always);
}

bool Catalog::setHashIfUnchanged(const QString& drive, const QString& path, const FileState& read,
                                 const QString& hash, Date at, IfHashed ifHashed) {
    // ?7 is the change time read: it must be the row's, unless either is not known.
    const QString sql = QStringLiteral(
        "UPDATE files SET hash=?1, hashed_at=?2, ctime_ns=COALESCE(?7, ctime_ns)\n"
        "WHERE drive=?3 AND path=?4 AND size=?5 AND mtime_ns=?6 AND (?7 IS NULL OR ctime_ns IS NULL OR ctime_ns=?7)");
    // Only a stored fingerprint is a change.
    return writeHash(drive, path, ifHashed == IfHashed::keep ? sql + QStringLiteral(" AND hash IS NULL") : sql,
                     {hash, at, drive, path, read.size, read.mtimeNs, read.ctimeNs}, HashNote::whenChanged) > 0;
}

void Catalog::clearHash(const QString& drive, const QString& path) {
    writeHash(drive, path, QStringLiteral("UPDATE files SET hash=NULL, hashed_at=NULL WHERE drive=? AND path=?"),
              {drive, path}, HashNote::always);
}
