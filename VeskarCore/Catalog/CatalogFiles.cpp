// The catalog's file and folder rows.
#include "VeskarCore/Catalog/Catalog.h"

#include "Common/Log.h"
#include "VeskarCore/Catalog/CatalogLog.h"
#include "VeskarCore/Catalog/Private/CatalogQuery.h"

#include <cstring>
#include <limits>
#include <sqlite3.h>

namespace {

// The tail brings its own leading space. Each query built here selects the columns in fileCols
// order, which fileRecord reads back by number, so fileCols can't be reordered without fileRecord
// and upsertFile.
QString selectFiles(const char* tail) {
    return QStringLiteral("SELECT ") + QLatin1String(Catalog::fileCols) + QLatin1String(tail);
}

// Seconds to whole nanoseconds, held inside the 64-bit range.
int64_t nanoseconds(double seconds) {
    const double ns = seconds * 1e9;
    // Written as "not greater" so that NaN lands here too, since every comparison with NaN is
    // false. The bounds stop just short of the int64_t limits, about 9.22e18, because casting a
    // double outside the range is undefined. 1.5 seconds gives 1500000000.
    if (!(ns > -9.2e18)) return std::numeric_limits<int64_t>::min();
    if (ns >= 9.2e18) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(ns);
}

// The last text read from one column on this thread. Rows of one drive repeat
// their drive, kind and camera: the same bytes give the same shared text,
// without making it again.
struct RepeatedText {
    QByteArray bytes;
    QString text;
    bool isNull = true;
    bool changed = false;  // whether the last read gave another text than the one before

    // The returned reference is overwritten by the next read that finds other text, so a caller
    // copies it. The text has to be asked for before its byte count, which then counts UTF-8
    // bytes.
    const QString& read(sqlite3_stmt* stmt, int column) {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int n = data ? sqlite3_column_bytes(stmt, column) : 0;
        // NULL differs only from a value that was not NULL, and an empty text is not NULL. memcmp
        // is reached only when both lengths are equal, so it can't read past the kept bytes.
        changed = !data ? !isNull
                        : isNull || n != bytes.size() || std::memcmp(data, bytes.constData(), static_cast<size_t>(n)) != 0;
        if (!changed) return text;
        isNull = !data;
        bytes = data ? QByteArray(data, n) : QByteArray();
        text = data ? QString::fromUtf8(data, n) : QString();
        return text;
    }
};

}  // namespace

FileRecord Catalog::fileRecord(const Statement& row) {
    // One memory per thread and per column, so threads share nothing and a change of camera does
    // not cost the kept drive.
    thread_local RepeatedText drive, kind, camera;
    // Goes with kind above: both start out as for a NULL column, so a first row without a kind
    // gives other although nothing counts as changed.
    thread_local MediaKind lastKind = MediaKind::other;
    FileRecord f;
    f.drive = drive.read(row.handle(), 0);
    f.path = row.text(1);
    f.size = row.int64(2);
    f.mtimeNs = row.int64(3);
    kind.read(row.handle(), 4);
    // The word is parsed only when it differs from the row before. One that MediaKinds doesn't
    // know becomes other and does not fail the row.
    if (kind.changed) lastKind = MediaKinds::fromText(kind.text).value_or(MediaKind::other);
    f.kind = lastKind;
    f.counts = row.int64(5) != 0;
    f.reason = row.optionalText(6);
    f.capture = row.optionalDate(7);
    // Skipping NULL leaves the kept camera alone: rows with camera A, none, then A again make its
    // text once.
    if (!row.isNull(8)) f.camera = camera.read(row.handle(), 8);
    f.hash = row.optionalText(9);
    f.hashedAt = row.optionalDate(10);
    f.born = row.optionalDate(11);
    // int64 reads NULL as 0, which would pass for a real change time, so NULL is asked about
    // first.
    if (!row.isNull(12)) f.ctimeNs = row.int64(12);
    return f;
}

std::vector<FileRecord> Catalog::files(const QString& drive) {
    return query<FileRecord>(selectFiles(" FROM files WHERE drive=? ORDER BY path"), {drive}, &Catalog::fileRecord);
}

// The rows come in no promised order, unlike those of the overload above.
std::vector<FileRecord> Catalog::files(const QString& drive, int64_t size) {
    return query<FileRecord>(selectFiles(" FROM files WHERE drive=? AND size=?"), {drive, size}, &Catalog::fileRecord);
}

std::optional<FileRecord> Catalog::file(const QString& drive, const QString& path) {
    auto found =
        query<FileRecord>(selectFiles(" FROM files WHERE drive=? AND path=?"), {drive, path}, &Catalog::fileRecord);
    // The upsert's ON CONFLICT(drive,path) needs that pair to be unique, so there is one row here
    // or none.
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::vector<FileRecord> Catalog::filesWithHash(const QString& drive, const QString& hash) {
    return query<FileRecord>(selectFiles(" FROM files WHERE hash=? AND drive=?"), {hash, drive}, &Catalog::fileRecord);
}

// "0" is the byte right after "/": (folder + "/", folder + "0") holds exactly
// the paths below the folder, at any depth, and walks the key as a range.
std::vector<FileRecord> Catalog::filesUnder(const QString& drive, const QString& folder) {
    // For the folder "DCIM" the range runs from "DCIM/" to "DCIM0": "DCIM/100/a.mov" is inside,
    // "DCIM-old/a.mov" is not, as "-" sorts before "/".
    return query<FileRecord>(selectFiles(" FROM files WHERE drive=? AND path > ? AND path < ? ORDER BY path"),
                             {drive, folder + u'/', folder + u'0'}, &Catalog::fileRecord);
}

QStringList Catalog::folders(const QString& drive) {
    const auto paths = query<QString>(QStringLiteral("SELECT path FROM folders WHERE drive=? ORDER BY path"), {drive},
                                      [](const Statement& row) { return row.text(0); });
    return QStringList(paths.begin(), paths.end());
}

QStringList Catalog::filePaths(const QString& drive) {
    const auto paths = query<QString>(QStringLiteral("SELECT path FROM files WHERE drive=?"), {drive},
                                      [](const Statement& row) { return row.text(0); });
    return QStringList(paths.begin(), paths.end());
}

QStringList Catalog::filePaths(const QString& drive, MediaKind kind) {
    const auto paths = query<QString>(QStringLiteral("SELECT path FROM files WHERE drive=? AND kind=?"),
                                      {drive, MediaKinds::text(kind)}, [](const Statement& row) { return row.text(0); });
    return QStringList(paths.begin(), paths.end());
}

std::vector<FileRecord> Catalog::filesOfSizes(const QString& drive, const QSet<int64_t>& sizes,
                                              const std::function<void(QByteArrayView)>& eachPath) {
    // Goes through all of the drive's rows in one statement and picks the sizes in code, so the
    // set can be of any length without a parameter for each size.
    Statement statement = prepare(selectFiles(" FROM files WHERE drive=? ORDER BY path"));
    statement.bind({drive});
    std::vector<FileRecord> records;
    while (statement.step()) {
        // Told of every path, in path order, whether or not its size is wanted. The view points
        // into SQLite's own buffer and holds only until the next step, so the callback must copy
        // what it keeps.
        if (eachPath) {
            const auto* path = reinterpret_cast<const char*>(sqlite3_column_text(statement.handle(), 1));
            eachPath(QByteArrayView(path, path ? sqlite3_column_bytes(statement.handle(), 1) : 0));
        }
        // A full record is made only for rows whose size is in the set; the others cost one
        // integer read.
        if (sizes.contains(statement.int64(2))) records.push_back(fileRecord(statement));
    }
    return records;
}

std::vector<Catalog::BrowseRow> Catalog::browseRows(const QString& drive) {
    return query<BrowseRow>(
        QStringLiteral("SELECT path,size,mtime_ns,hash,born,ctime_ns FROM files WHERE drive=? AND counts=1 ORDER BY path"),
        {drive}, [](const Statement& row) {
            // These column numbers follow the SELECT above, not fileCols. born stays a plain
            // number of seconds here, where fileRecord makes a Date of it.
            BrowseRow r{row.text(0), row.int64(1), row.int64(2), row.optionalText(3), row.optionalReal(4), std::nullopt};
            if (!row.isNull(5)) r.ctimeNs = row.int64(5);
            return r;
        });
}

// The span is half open: from 100 to 200 seconds, a capture at 100 counts and one at 200 does not.
// A file with no capture date is judged by its modification time, kept in nanoseconds, so the same
// bounds are bound a second time as 100000000000 and 200000000000.
bool Catalog::hasOriginal(const QString& drive, const QString& under, Date from, Date to) {
    const double start = from.unixSeconds();
    const double end = to.unixSeconds();
    try {
        return !query<int>(QStringLiteral("SELECT 1 FROM files WHERE drive=? AND path > ? AND path < ? AND counts=1\n"
                                          "  AND ((capture >= ? AND capture < ?) OR (capture IS NULL AND mtime_ns >= ? "
                                          "AND mtime_ns < ?)) LIMIT 1"),
                           {drive, under + u'/', under + u'0', start, end, nanoseconds(start), nanoseconds(end)},
                           [](const Statement&) { return 1; })
                    .empty();
    } catch (const std::exception&) {
        // A failed query is logged and answered as "none", so false does not prove that the folder
        // holds no originals.
        Log::passedOver(catalogLog(), QStringLiteral("looking for originals under ") + under + QStringLiteral(" of ") + drive);
        return false;
    }
}

// Inserts the row, or overwrites every column but the key when the drive already has that path. A
// record without a hash therefore clears the stored one. The drive's files_hashed is not adjusted
// here, as it is in writeHash.
void Catalog::upsertFile(const FileRecord& r) {
    noting(r.drive, CatalogChange::files, [&] {
        update(QStringLiteral("INSERT INTO files(") + QLatin1String(fileCols) +
                   QStringLiteral(") VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?)\n"
                                  "ON CONFLICT(drive,path) DO UPDATE SET size=excluded.size, "
                                  "mtime_ns=excluded.mtime_ns, kind=excluded.kind,\n"
                                  "  counts=excluded.counts, reason=excluded.reason, capture=excluded.capture, "
                                  "camera=excluded.camera,\n"
                                  "  hash=excluded.hash, hashed_at=excluded.hashed_at, born=excluded.born, "
                                  "ctime_ns=excluded.ctime_ns"),
               {r.drive, r.path, r.size, r.mtimeNs, MediaKinds::text(r.kind), r.counts ? 1 : 0, r.reason, r.capture,
                r.camera, r.hash, r.hashedAt, r.born, r.ctimeNs});
    });
}

void Catalog::deleteFile(const QString& drive, const QString& path) {
    noting(drive, CatalogChange::files, [&] {
        update(QStringLiteral("DELETE FROM files WHERE drive=? AND path=?"), {drive, path});
    });
}

void Catalog::replaceFolders(const QString& drive, const QStringList& folders) {
    noting(drive, CatalogChange::folders, [&] {
        update(QStringLiteral("DELETE FROM folders WHERE drive=?"), {drive});
        Statement insert = prepare(QStringLiteral("INSERT INTO folders(drive,path) VALUES(?,?)"));
        for (const QString& path : folders) {
            // One statement serves all the folders. SQLite refuses to bind to a statement that has
            // been stepped and not reset, so the reset comes before the bind.
            insert.reset();
            insert.clearBindings();
            insert.bind({drive, path});
            insert.step();
        }
    });
}
