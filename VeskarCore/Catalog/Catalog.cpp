#include "VeskarCore/Catalog/Catalog.h"

#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarCore/Catalog/CatalogLog.h"
#include "VeskarCore/Catalog/Private/CatalogQuery.h"

#include <algorithm>
#include <chrono>
#include <sqlite3.h>
#include <utility>

namespace {

// How long a statement waits for another connection holding the file.
constexpr int kBusyTimeoutMs = 5000;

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

std::mutex& legacyTestLock() {
    static std::mutex m;
    return m;
}
Catalog::LegacyCardTest& legacyTestSlot() {
    static Catalog::LegacyCardTest test;
    return test;
}

}  // namespace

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
    // A file this user may not write is opened for reading only, without a
    // word: every write would then fail while the program seemed to work.
    if (sqlite3_db_readonly(db_, "main") == 1) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throw CatalogError(QStringLiteral("can't open catalogue at ") + path_, CatalogError::Kind::cannotOpen,
                           SQLITE_READONLY);
    }
    try {
        // Another connection may hold the file for a moment, even while the
        // version is read.
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        {
            Hold hold(*this);
            // The version is read before the journal mode is switched: switching
            // rewrites the file's header, and a newer catalog must stay untouched.
            checkedVersion();
            switchToWal();
            exec(QStringLiteral("PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;"));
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

void Catalog::switchToWal() {
    // The switch takes the file's write lock without waiting for it as other
    // statements do: a second opener of a new file switching at the same moment
    // (a second start of the program) is told at once that the file is busy.
    // It tries again until the other is done, within the busy time-out; by then
    // the file is most often in WAL already, and switching again changes nothing.
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + std::chrono::milliseconds(kBusyTimeoutMs);
    for (int pause = 1;; pause = std::min(pause * 2, 50)) {
        try {
            exec(QStringLiteral("PRAGMA journal_mode=WAL"));
            return;
        } catch (const CatalogError& e) {
            const int primary = e.resultCode() & 0xff;
            if ((primary != SQLITE_BUSY && primary != SQLITE_LOCKED) || Clock::now() >= deadline) {
                qCWarning(catalogLog).noquote() << "can't switch the catalog" << path_ << "to WAL:" << e.message();
                throw;
            }
        }
        sqlite3_sleep(pause);
    }
}

void Catalog::migrate() {
    Hold hold(*this);
    const int64_t version = checkedVersion();
    // Each step commits on its own: a failed later step leaves the earlier ones
    // done, and the next opening carries on from there.
    if (version < 1) migrationStep(1, [&] { exec(QString::fromLatin1(kVersion1Script)); });
    if (version < 2) migrationStep(2, [&] { exec(QString::fromLatin1(kVersion2Script)); });
    if (version < 3) {
        migrationStep(3, [&] {
            exec(QString::fromLatin1(kVersion3Script));
            adoptLegacyWorkingDrive();
            exec(QStringLiteral("PRAGMA user_version = 3"));
        });
    }
    if (version < 4) migrationStep(4, [&] { exec(QString::fromLatin1(kVersion4Script)); });
    if (version < 5) migrationStep(5, [&] { exec(QString::fromLatin1(kVersion5Script)); });
}

void Catalog::migrationStep(int64_t to, const std::function<void()>& work) {
    transaction([&] {
        // Another connection (a second start of the program) may have taken the
        // file past this step since the version was read: its work is not done twice.
        if (checkedVersion() < to) work();
    });
}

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

