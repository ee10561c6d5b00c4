#include "VeskarCore/Catalog/Catalog.h"

#include "Common/Log.h"
#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarCore/Catalog/CatalogLog.h"
#include "VeskarCore/Catalog/CatalogThreadGuard.h"

#include <cstring>
#include <limits>
#include <sqlite3.h>
#include <utility>

namespace {

// Each schema step's script, exactly as earlier versions of the catalog wrote it.
const char* const kVersion1Script =
    "CREATE TABLE drives(\n"
    "  uuid TEXT PRIMARY KEY, name TEXT NOT NULL, role TEXT NOT NULL, fs TEXT NOT NULL,\n"
    "  capacity INTEGER NOT NULL, free INTEGER NOT NULL, last_seen REAL NOT NULL, last_mount TEXT NOT NULL,\n"
    "  files_total INTEGER NOT NULL DEFAULT 0, files_hashed INTEGER NOT NULL DEFAULT 0);\n"
    "CREATE TABLE folders(\n"
    "  drive TEXT NOT NULL REFERENCES drives(uuid) ON DELETE CASCADE, path TEXT NOT NULL,\n"
    "  PRIMARY KEY(drive, path)) WITHOUT ROWID;\n"
    "CREATE TABLE files(\n"
    "  drive TEXT NOT NULL REFERENCES drives(uuid) ON DELETE CASCADE, path TEXT NOT NULL,\n"
    "  size INTEGER NOT NULL, mtime_ns INTEGER NOT NULL, kind TEXT NOT NULL, counts INTEGER NOT NULL,\n"
    "  reason TEXT, capture REAL, camera TEXT, hash TEXT, hashed_at REAL,\n"
    "  PRIMARY KEY(drive, path)) WITHOUT ROWID;\n"
    "CREATE INDEX files_by_size ON files(drive, size);\n"
    "CREATE INDEX files_by_hash ON files(hash);\n"
    "PRAGMA user_version = 1;";

const char* const kVersion2Script =
    "ALTER TABLE files ADD COLUMN born REAL;\n"
    "CREATE TABLE settings(key TEXT PRIMARY KEY, value TEXT NOT NULL) WITHOUT ROWID;\n"
    "CREATE TABLE ignore_rules(ext TEXT PRIMARY KEY, added REAL NOT NULL) WITHOUT ROWID;\n"
    "PRAGMA user_version = 2;";

const char* const kVersion3Script =
    "ALTER TABLE drives ADD COLUMN display_name TEXT;\n"
    "ALTER TABLE drives ADD COLUMN medium TEXT NOT NULL DEFAULT 'unknown';\n"
    "ALTER TABLE drives ADD COLUMN added REAL;\n"
    "UPDATE drives SET added = last_seen WHERE added IS NULL;";

// Each file's status-change time, kept with its fingerprint. Rows of older
// versions have none; a scan records it without reading the file again.
const char* const kVersion4Script =
    "ALTER TABLE files ADD COLUMN ctime_ns INTEGER;\n"
    "PRAGMA user_version = 4;";

// When a scan last read the whole drive: a drive read and found empty is read
// all the same. Drives with counted files were read by the versions before.
const char* const kVersion5Script =
    "ALTER TABLE drives ADD COLUMN read_at REAL;\n"
    "UPDATE drives SET read_at = last_seen WHERE files_total > 0;\n"
    "PRAGMA user_version = 5;";

QString connectionMessage(sqlite3* db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

QString selectFiles(const char* tail) {
    return QStringLiteral("SELECT ") + QLatin1String(Catalog::fileCols) + QLatin1String(tail);
}
QString selectDrives(const char* tail) {
    return QStringLiteral("SELECT ") + QLatin1String(Catalog::driveCols) + QLatin1String(tail);
}

QString normalisedExtension(const QString& ext) { return (ext.startsWith(u'.') ? ext.mid(1) : ext).toUpper(); }

// Seconds to whole nanoseconds, held inside the 64-bit range.
int64_t nanoseconds(double seconds) {
    const double ns = seconds * 1e9;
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

    const QString& read(sqlite3_stmt* stmt, int column) {
        const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        const int n = data ? sqlite3_column_bytes(stmt, column) : 0;
        changed = !data ? !isNull
                        : isNull || n != bytes.size() || std::memcmp(data, bytes.constData(), static_cast<size_t>(n)) != 0;
        if (!changed) return text;
        isNull = !data;
        bytes = data ? QByteArray(data, n) : QByteArray();
        text = data ? QString::fromUtf8(data, n) : QString();
        return text;
    }
};

std::mutex& legacyTestLock() {
    static std::mutex m;
    return m;
}
Catalog::LegacyCardTest& legacyTestSlot() {
    static Catalog::LegacyCardTest test;
    return test;
}

}  // namespace

// MARK: errors and statements

Catalog::CatalogError::CatalogError(QString message, Kind kind, int resultCode)
    : kind_(kind), resultCode_(resultCode), message_(std::move(message)),
      printed_("catalogue: " + message_.toStdString()) {}

Catalog::Statement::Statement(sqlite3_stmt* stmt, Catalog& catalog, QByteArray cacheKey)
    : catalog_(&catalog), stmt_(stmt), key_(std::move(cacheKey)), db_(catalog.db_) {
    catalog.acquire();
}

Catalog::Statement::Statement(Statement&& other) noexcept
    : catalog_(std::exchange(other.catalog_, nullptr)), stmt_(std::exchange(other.stmt_, nullptr)),
      key_(std::move(other.key_)), db_(other.db_), refusal_(std::move(other.refusal_)) {}

Catalog::Statement::~Statement() {
    if (stmt_) {
        // Given back while the lock is still held: the cache is the lock's.
        if (catalog_ && !key_.isEmpty()) catalog_->giveBack(std::move(key_), stmt_);
        else sqlite3_finalize(stmt_);
    }
    if (catalog_) catalog_->release();
}

void Catalog::Statement::bind(const std::vector<Value>& values) {
    int index = 1;
    for (const Value& value : values) {
        const int rc = std::visit(
            [&](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::monostate>) {
                    return sqlite3_bind_null(stmt_, index);
                } else if constexpr (std::is_same_v<T, QString>) {
                    const QByteArray utf8 = v.toUtf8();
                    return sqlite3_bind_text64(stmt_, index, utf8.constData(), static_cast<sqlite3_uint64>(utf8.size()),
                                               SQLITE_TRANSIENT, SQLITE_UTF8);
                } else if constexpr (std::is_same_v<T, int64_t>) {
                    return sqlite3_bind_int64(stmt_, index, v);
                } else {
                    return sqlite3_bind_double(stmt_, index, v);
                }
            },
            value.variant());
        if (rc != SQLITE_OK) refuse(index, rc);
        ++index;
    }
}

void Catalog::Statement::refuse(int index, int rc) {
    // A statement with a parameter left unbound or half bound never runs: it
    // would write NULL where a value was meant.
    sqlite3_clear_bindings(stmt_);
    QString parameter = QString::number(index);
    if (const char* name = sqlite3_bind_parameter_name(stmt_, index))
        parameter += QStringLiteral(" (%1)").arg(QString::fromUtf8(name));
    refusal_ = QStringLiteral("can't bind parameter %1 of %2: %3, in: %4")
                   .arg(parameter)
                   .arg(sqlite3_bind_parameter_count(stmt_))
                   .arg(QString::fromUtf8(sqlite3_errstr(rc)), QString::fromUtf8(sqlite3_sql(stmt_)));
    throw CatalogError(refusal_);
}

bool Catalog::Statement::step() {
    if (!refusal_.isEmpty()) throw CatalogError(refusal_);
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw CatalogError(connectionMessage(db_), CatalogError::Kind::sql, sqlite3_extended_errcode(db_));
}

void Catalog::Statement::reset() { sqlite3_reset(stmt_); }
void Catalog::Statement::clearBindings() {
    sqlite3_clear_bindings(stmt_);
    refusal_.clear();
}

bool Catalog::Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

QString Catalog::Statement::text(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    if (!bytes) return {};
    return QString::fromUtf8(bytes, sqlite3_column_bytes(stmt_, column));
}

int64_t Catalog::Statement::int64(int column) const { return sqlite3_column_int64(stmt_, column); }
double Catalog::Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::optional<QString> Catalog::Statement::optionalText(int column) const {
    if (isNull(column)) return std::nullopt;
    return text(column);
}

std::optional<double> Catalog::Statement::optionalReal(int column) const {
    if (isNull(column)) return std::nullopt;
    return real(column);
}

std::optional<Date> Catalog::Statement::optionalDate(int column) const {
    if (isNull(column)) return std::nullopt;
    return Date::fromUnix(real(column));
}

// MARK: the hook for roles carried over at schema 3

void Catalog::setLegacyCardTest(LegacyCardTest test) {
    std::lock_guard guard(legacyTestLock());
    legacyTestSlot() = std::move(test);
}

Catalog::LegacyCardTest Catalog::legacyCardTest() {
    std::lock_guard guard(legacyTestLock());
    return legacyTestSlot();
}

// MARK: opening and migrating

Catalog::Catalog(const std::optional<QString>& path) : watch_(std::make_unique<CatalogWatch>()) {
    if (!path) {
        AppStorage::ensureDirectory();
        path_ = AppStorage::defaultCatalogPath();
    } else {
        if (*path == AppStorage::testCatalogPath()) AppStorage::ensureDirectory();
        path_ = *path;
    }

    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
    if (const int rc = sqlite3_open_v2(path_.toUtf8().constData(), &db_, flags, nullptr); rc != SQLITE_OK) {
        const int code = db_ ? sqlite3_extended_errcode(db_) : rc;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw CatalogError(QStringLiteral("can't open catalogue at ") + path_, CatalogError::Kind::cannotOpen, code);
    }
    try {
        // Another connection may hold the file for a moment, even while the
        // version is read.
        sqlite3_busy_timeout(db_, 5000);
        {
            Hold hold(*this);
            // The version is read before the journal mode is switched: switching
            // rewrites the file's header, and a newer catalog must stay untouched.
            checkedVersion();
            exec(QStringLiteral("PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;"));
        }
        migrate();
        probeTables();
    } catch (...) {
        dropStatements();
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw;
    }
}

Catalog::~Catalog() {
    dropStatements();
    if (db_) sqlite3_close_v2(db_);
}

int64_t Catalog::checkedVersion() {
    const int64_t version = intValue(QStringLiteral("PRAGMA user_version")).value_or(0);
    if (version > schemaVersion) {
        throw CatalogError(QStringLiteral("made by a newer version of Veskar (schema %1, this one knows %2)")
                               .arg(version)
                               .arg(schemaVersion),
                           CatalogError::Kind::newerVersion);
    }
    return version;
}

void Catalog::migrate() {
    Hold hold(*this);
    const int64_t version = checkedVersion();
    // Each step commits on its own: a failed later step leaves the earlier ones
    // done, and the next opening carries on from there.
    if (version < 1) migrationStep([&] { exec(QString::fromLatin1(kVersion1Script)); });
    if (version < 2) migrationStep([&] { exec(QString::fromLatin1(kVersion2Script)); });
    if (version < 3) {
        migrationStep([&] {
            exec(QString::fromLatin1(kVersion3Script));
            adoptLegacyWorkingDrive();
            exec(QStringLiteral("PRAGMA user_version = 3"));
        });
    }
    if (version < 4) migrationStep([&] { exec(QString::fromLatin1(kVersion4Script)); });
    if (version < 5) migrationStep([&] { exec(QString::fromLatin1(kVersion5Script)); });
}

void Catalog::migrationStep(const std::function<void()>& work) { transaction(work); }

void Catalog::rollbackQuietly() {
    if (db_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

void Catalog::adoptLegacyWorkingDrive() {
    Hold hold(*this);
    // Older versions kept the working drive in a setting; the setting stays.
    if (const auto working = setting(QStringLiteral("working.uuid"))) {
        update(QStringLiteral("UPDATE drives SET role='working' WHERE uuid=?"), {*working});
    }
    // Older versions called some drives cards on rules no longer followed; each
    // is judged again from its remembered top, once a judge is available.
    const LegacyCardTest stillCard = legacyCardTest();
    if (!stillCard) return;
    // Only the columns of this step's schema: later steps add others.
    const std::vector<QString> cards = query<QString>(QStringLiteral("SELECT uuid FROM drives WHERE role='card' ORDER BY name"),
                                             {}, [](const Statement& row) { return row.text(0); });
    for (const QString& uuid : cards) {
        if (!stillCard(listing(topLevelPaths(uuid)))) setRole(uuid, DriveRole::unassigned);
    }
}

Catalog::TopLevel Catalog::topLevelPaths(const QString& drive) {
    Hold hold(*this);
    TopLevel top;
    auto text = [](const Statement& row) { return row.text(0); };
    for (QString& p : query<QString>(QStringLiteral("SELECT path FROM folders WHERE drive=? AND path NOT LIKE '%/%/%'"),
                                     {drive}, text)) {
        top.folders << std::move(p);
    }
    for (QString& p : query<QString>(QStringLiteral("SELECT path FROM files WHERE drive=? AND instr(path, '/') = 0"),
                                     {drive}, text)) {
        top.files << std::move(p);
    }
    return top;
}

Catalog::RememberedListing Catalog::listing(const TopLevel& top) {
    auto shared = std::make_shared<const TopLevel>(top);
    RememberedListing listing;
    listing.list = [shared](const QString& path) -> std::optional<QStringList> {
        QStringList names;
        if (path.isEmpty()) {
            for (const QString& folder : shared->folders) {
                if (!folder.contains(u'/')) names << folder;
            }
            names << shared->files;
            return names;
        }
        for (const QString& folder : shared->folders) {
            const qsizetype slash = folder.lastIndexOf(u'/');
            if (slash >= 0 && QStringView(folder).left(slash) == path) names << folder.mid(slash + 1);
        }
        return names;
    };
    listing.isFolder = [shared](const QString& path) { return shared->folders.contains(path); };
    return listing;
}

// MARK: building blocks

void Catalog::exec(const QString& sql) {
    Hold hold(*this);
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql.toUtf8().constData(), nullptr, nullptr, &error);
    const QString message = error ? QString::fromUtf8(error) : QStringLiteral("?");
    sqlite3_free(error);
    if (rc != SQLITE_OK) throw CatalogError(message, CatalogError::Kind::sql, sqlite3_extended_errcode(db_));
}

Catalog::Statement Catalog::prepare(const QString& sql) {
    Hold hold(*this);
    QByteArray utf8 = sql.toUtf8();
    if (auto found = idle_.find(utf8); found != idle_.end()) {
        sqlite3_stmt* stmt = found->back();
        found->pop_back();
        if (found->empty()) idle_.erase(found);
        --idleCount_;
        return Statement(stmt, *this, std::move(utf8));
    }
    sqlite3_stmt* stmt = nullptr;
    const int rc = sqlite3_prepare_v3(db_, utf8.constData(), static_cast<int>(utf8.size()), SQLITE_PREPARE_PERSISTENT,
                                      &stmt, nullptr);
    if (rc != SQLITE_OK || !stmt) {
        sqlite3_finalize(stmt);
        throw CatalogError(connectionMessage(db_) + QStringLiteral(" in: ") + sql, CatalogError::Kind::sql,
                           sqlite3_extended_errcode(db_));
    }
    return Statement(stmt, *this, std::move(utf8));
}

void Catalog::giveBack(QByteArray key, sqlite3_stmt* stmt) {
    // A statement left part-way through its rows, or after an error, is reset
    // here; what it was bound to is never carried into its next use.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    if (idleCount_ >= statementCacheLimit) {
        sqlite3_finalize(stmt);
        return;
    }
    idle_[std::move(key)].push_back(stmt);
    ++idleCount_;
}

void Catalog::dropStatements() {
    Hold hold(*this);
    for (auto& statements : idle_)
        for (sqlite3_stmt* stmt : statements) sqlite3_finalize(stmt);
    idle_.clear();
    idleCount_ = 0;
}

int Catalog::cachedStatements() const {
    auto& self = const_cast<Catalog&>(*this);
    Hold hold(self);
    return idleCount_;
}

template <class Record, class Read>
std::vector<Record> Catalog::query(const QString& sql, const std::vector<Value>& values, Read read) {
    Statement statement = prepare(sql);
    statement.bind(values);
    std::vector<Record> records;
    while (statement.step()) records.push_back(read(statement));
    return records;
}

template <class Work>
void Catalog::noting(const QString& drive, CatalogChanges what, Work work) {
    // The note is made after the statement, whether it succeeded or not; it is
    // told once the lock is let go.
    Hold hold(*this);
    try {
        work();
    } catch (...) {
        note(drive, what);
        throw;
    }
    note(drive, what);
}

int64_t Catalog::update(const QString& sql, const std::vector<Value>& values) {
    Statement statement = prepare(sql);
    statement.bind(values);
    statement.step();
    return sqlite3_changes64(db_);
}

std::optional<int64_t> Catalog::intValue(const QString& sql) {
    const auto values = query<int64_t>(sql, {}, [](const Statement& row) { return row.int64(0); });
    if (values.empty()) return std::nullopt;
    return values.front();
}

// MARK: the lock, change counters and the watch

void Catalog::acquire() {
    CatalogThreadGuard::noteUse();
    lock_.lock();
    ++depth_;
}

void Catalog::release() {
    const bool outermost = --depth_ == 0;
    lock_.unlock();
    if (outermost) tellChanges();
}

void Catalog::note(const QString& drive, CatalogChanges what) {
    std::lock_guard guard(changeLock_);
    if (what & (CatalogChange::files | CatalogChange::folders | CatalogChange::fingerprints)) {
        ++changeCounts_[drive];
        ++changeTotal_;
    }
    if (what & (CatalogChange::files | CatalogChange::folders)) ++listingCounts_[drive];
    untold_[drive] |= what;
}

void Catalog::tellChanges() {
    QHash<QString, CatalogChanges> told;
    {
        std::lock_guard guard(changeLock_);
        if (untold_.isEmpty()) return;
        told.swap(untold_);
    }
    for (auto it = told.cbegin(); it != told.cend(); ++it) emit watch_->changed(it.key(), it.value());
}

int64_t Catalog::changes(const QString& drive) const {
    std::lock_guard guard(changeLock_);
    return changeCounts_.value(drive, 0);
}

int64_t Catalog::listingChanges(const QString& drive) const {
    std::lock_guard guard(changeLock_);
    return listingCounts_.value(drive, 0);
}

int64_t Catalog::allChanges() const {
    std::lock_guard guard(changeLock_);
    return changeTotal_;
}


// MARK: row readers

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

FileRecord Catalog::fileRecord(const Statement& row) {
    thread_local RepeatedText drive, kind, camera;
    thread_local MediaKind lastKind = MediaKind::other;
    FileRecord f;
    f.drive = drive.read(row.handle(), 0);
    f.path = row.text(1);
    f.size = row.int64(2);
    f.mtimeNs = row.int64(3);
    kind.read(row.handle(), 4);
    if (kind.changed) lastKind = MediaKinds::fromText(kind.text).value_or(MediaKind::other);
    f.kind = lastKind;
    f.counts = row.int64(5) != 0;
    f.reason = row.optionalText(6);
    f.capture = row.optionalDate(7);
    if (!row.isNull(8)) f.camera = camera.read(row.handle(), 8);
    f.hash = row.optionalText(9);
    f.hashedAt = row.optionalDate(10);
    f.born = row.optionalDate(11);
    if (!row.isNull(12)) f.ctimeNs = row.int64(12);
    return f;
}

// MARK: drives

std::vector<DriveRecord> Catalog::drives() {
    return query<DriveRecord>(selectDrives(" FROM drives ORDER BY name"), {}, &Catalog::driveRecord);
}

std::optional<DriveRecord> Catalog::drive(const QString& uuid) {
    auto found = query<DriveRecord>(selectDrives(" FROM drives WHERE uuid=?"), {uuid}, &Catalog::driveRecord);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::vector<DriveRecord> Catalog::drives(const QString& named) {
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
    if (medium == MediumType::unknown) return;
    noting(drive, CatalogChange::drive, [&] {
        update(QStringLiteral("UPDATE drives SET medium=? WHERE uuid=?"), {MediumTypes::rawValue(medium), drive});
    });
}

void Catalog::removeDrive(const QString& uuid) {
    noting(uuid, CatalogChange::drive | CatalogChange::folders | CatalogChange::files,
           [&] { update(QStringLiteral("DELETE FROM drives WHERE uuid=?"), {uuid}); });
}

void Catalog::refreshCounts(const QString& drive) {
    noting(drive, CatalogChange::drive, [&] {
    update(QStringLiteral("UPDATE drives SET\n"
                          "  files_total=(SELECT COUNT(*) FROM files WHERE drive=?1 AND counts=1),\n"
                          "  files_hashed=(SELECT COUNT(*) FROM files WHERE drive=?1 AND counts=1 AND hash IS NOT "
                          "NULL)\n"
                          "WHERE uuid=?1"),
           {drive});
    });
}

void Catalog::markUnread(const QString& drive) {
    noting(drive, CatalogChange::drive,
           [&] { update(QStringLiteral("UPDATE drives SET read_at=NULL WHERE uuid=?"), {drive}); });
}

void Catalog::upsertDrive(const DriveRecord& r) {
    noting(r.uuid, CatalogChange::drive, [&] {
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

// MARK: settings and ignore rules

std::optional<QString> Catalog::setting(const QString& key) {
    auto values = query<QString>(QStringLiteral("SELECT value FROM settings WHERE key=?"), {key},
                                 [](const Statement& row) { return row.text(0); });
    if (values.empty()) return std::nullopt;
    return std::move(values.front());
}

void Catalog::setSetting(const QString& key, const std::optional<QString>& value) {
    if (value) {
        update(QStringLiteral("INSERT INTO settings(key,value) VALUES(?,?) ON CONFLICT(key) DO UPDATE SET "
                              "value=excluded.value"),
               {key, *value});
    } else {
        update(QStringLiteral("DELETE FROM settings WHERE key=?"), {key});
    }
}

QSet<QString> Catalog::ignoreRules() {
    const auto exts = query<QString>(QStringLiteral("SELECT ext FROM ignore_rules"), {},
                                     [](const Statement& row) { return row.text(0); });
    return QSet<QString>(exts.begin(), exts.end());
}

void Catalog::addIgnoreRule(const QString& ext) {
    update(QStringLiteral("INSERT OR IGNORE INTO ignore_rules(ext,added) VALUES(?,?)"),
           {normalisedExtension(ext), Date::now()});
}

void Catalog::removeIgnoreRule(const QString& ext) {
    update(QStringLiteral("DELETE FROM ignore_rules WHERE ext=?"), {normalisedExtension(ext)});
}

// MARK: files and folders

std::vector<FileRecord> Catalog::files(const QString& drive) {
    return query<FileRecord>(selectFiles(" FROM files WHERE drive=? ORDER BY path"), {drive}, &Catalog::fileRecord);
}

std::vector<FileRecord> Catalog::files(const QString& drive, int64_t size) {
    return query<FileRecord>(selectFiles(" FROM files WHERE drive=? AND size=?"), {drive, size}, &Catalog::fileRecord);
}

std::optional<FileRecord> Catalog::file(const QString& drive, const QString& path) {
    auto found =
        query<FileRecord>(selectFiles(" FROM files WHERE drive=? AND path=?"), {drive, path}, &Catalog::fileRecord);
    if (found.empty()) return std::nullopt;
    return std::move(found.front());
}

std::vector<FileRecord> Catalog::filesWithHash(const QString& drive, const QString& hash) {
    return query<FileRecord>(selectFiles(" FROM files WHERE hash=? AND drive=?"), {hash, drive}, &Catalog::fileRecord);
}

// "0" is the byte right after "/": (folder + "/", folder + "0") holds exactly
// the paths below the folder, at any depth, and walks the key as a range.
std::vector<FileRecord> Catalog::filesUnder(const QString& drive, const QString& folder) {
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
    Statement statement = prepare(selectFiles(" FROM files WHERE drive=? ORDER BY path"));
    statement.bind({drive});
    std::vector<FileRecord> records;
    while (statement.step()) {
        if (eachPath) {
            const auto* path = reinterpret_cast<const char*>(sqlite3_column_text(statement.handle(), 1));
            eachPath(QByteArrayView(path, path ? sqlite3_column_bytes(statement.handle(), 1) : 0));
        }
        if (sizes.contains(statement.int64(2))) records.push_back(fileRecord(statement));
    }
    return records;
}

std::vector<Catalog::BrowseRow> Catalog::browseRows(const QString& drive) {
    return query<BrowseRow>(
        QStringLiteral("SELECT path,size,mtime_ns,hash,born FROM files WHERE drive=? AND counts=1 ORDER BY path"),
        {drive}, [](const Statement& row) {
            return BrowseRow{row.text(0), row.int64(1), row.int64(2), row.optionalText(3), row.optionalReal(4)};
        });
}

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
        Log::passedOver(catalogLog(), QStringLiteral("looking for originals under ") + under + QStringLiteral(" of ") + drive);
        return false;
    }
}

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
            insert.reset();
            insert.clearBindings();
            insert.bind({drive, path});
            insert.step();
        }
    });
}
