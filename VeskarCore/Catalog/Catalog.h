#pragma once
#include "VeskarCore/Catalog/CatalogChanges.h"
#include "VeskarCore/Catalog/Records.h"
#include "Common/Date.h"

#include <QByteArrayView>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// The catalog: one SQLite file that remembers every drive and card the
// application has seen, their folders and files, fingerprints, settings and the
// ignored file extensions. One Catalog is opened per process and shared by the
// main thread and background work.
//
// Locking: every statement and every transaction runs under one recursive
// lock that only the catalog takes; rules that need a read and a write to
// agree (a fingerprint stored only on the row it was read for) are single
// statements of the catalog. The change counters and the changes waiting to
// be told have their own lock, only ever taken after a statement's work (never
// the other way round), so the two cannot deadlock.
class Catalog {
    class Hold;

public:
    // The catalog's only error. what() is "catalogue: " followed by the message.
    class CatalogError : public std::exception {
    public:
        enum class Kind {
            sql,           // a statement failed: the database's message (with the SQL of a failed prepare)
            cannotOpen,    // the catalog file could not be opened or made
            newerVersion,  // made by a newer version of Veskar; left exactly as it was
        };

        explicit CatalogError(QString message, Kind kind = Kind::sql, int resultCode = 0);
        const char* what() const noexcept override { return printed_.c_str(); }
        Kind kind() const { return kind_; }
        // SQLite's extended result code (SQLITE_BUSY, SQLITE_FULL, ...); 0 when none.
        int resultCode() const { return resultCode_; }
        // The file is damaged ("database disk image is malformed", or no
        // database at all): what it holds can no longer be read.
        bool damaged() const;
        const QString& message() const { return message_; }
        QString description() const { return QString::fromStdString(printed_); }

    private:
        Kind kind_;
        int resultCode_;
        QString message_;
        std::string printed_;
    };

    // A value bound to a statement parameter: NULL, text, a whole number or a
    // double. Flags are bound as 0 and 1 (a bool does not convert, on purpose);
    // dates are bound as seconds since 1970, the catalog's own time form.
    class Value {
    public:
        Value() = default;
        Value(std::nullopt_t) {}
        Value(const QString& s) : v_(s) {}
        Value(const char* s) : v_(QString::fromUtf8(s)) {}
        Value(int i) : v_(int64_t{i}) {}
        Value(long i) : v_(static_cast<int64_t>(i)) {}
        Value(long long i) : v_(static_cast<int64_t>(i)) {}
        Value(double d) : v_(d) {}
        Value(Date d) : v_(d.unixSeconds()) {}
        Value(bool) = delete;
        template <class T>
        Value(const std::optional<T>& o) {
            if (o) *this = Value(*o);
        }

        const std::variant<std::monostate, QString, int64_t, double>& variant() const { return v_; }

    private:
        std::variant<std::monostate, QString, int64_t, double> v_;
    };

    // One prepared statement. It holds the catalog's lock for its whole life, so
    // preparing, binding and stepping happen together; it must not outlive its
    // catalog. When released, a statement from prepare() goes back to the
    // catalog's cache, reset and with its bindings cleared; any other is finalised.
    class Statement {
    public:
        Statement(sqlite3_stmt* stmt, Catalog& catalog, QByteArray cacheKey = {});
        Statement(Statement&& other) noexcept;
        Statement& operator=(Statement&&) = delete;
        Statement(const Statement&) = delete;
        ~Statement();

        // Binds the values at parameters 1, 2, … in order. A value SQLite
        // refuses (a parameter the statement does not have, a text too long)
        // throws an error naming the parameter, and the statement then refuses
        // to step.
        void bind(const std::vector<Value>& values);
        // One step: true when a row is ready, false when done; throws otherwise.
        bool step();
        void reset();
        void clearBindings();

        // Column readers of the current row (0-based).
        bool isNull(int column) const;
        QString text(int column) const;
        int64_t int64(int column) const;
        double real(int column) const;
        std::optional<QString> optionalText(int column) const;
        std::optional<double> optionalReal(int column) const;
        // NULL gives nothing; otherwise seconds since 1970 as a date.
        std::optional<Date> optionalDate(int column) const;

        sqlite3_stmt* handle() const { return stmt_; }

    private:
        [[noreturn]] void refuse(int index, int rc);

        Catalog* catalog_;  // whose lock is held; none once moved from
        sqlite3_stmt* stmt_;
        QByteArray key_;    // the SQL text it is cached under; empty: finalised when released
        sqlite3* db_;
        QString refusal_;  // why a bind failed; the statement will not step
    };

    // The size, modification time and status-change time a file was read with.
    struct FileState {
        int64_t size = 0;
        int64_t mtimeNs = 0;
        std::optional<int64_t> ctimeNs;  // none when not known
    };
    // Whether a guarded fingerprint write may replace one the row already has.
    enum class IfHashed { replace, keep };

    // The lighter row used to draw folder trees: a counted file of a drive.
    struct BrowseRow {
        QString path;
        int64_t size = 0;
        int64_t mtimeNs = 0;
        std::optional<QString> hash;
        std::optional<double> born;  // seconds since 1970, not a date
        std::optional<int64_t> ctimeNs;  // the change time when catalogued, when known

        bool operator==(const BrowseRow&) const = default;
    };

    // What the catalog remembers of the top of a drive: folders at the top and
    // one level down, and files at the top, in the database's order.
    struct TopLevel {
        QStringList folders;
        QStringList files;
    };

    // A listing of a drive's top built from its catalogued folders and files,
    // in the shape a volume classification reads: `list` gives the names in a
    // folder ("" is the top), `isFolder` tells whether a path is a folder.
    struct RememberedListing {
        std::function<std::optional<QStringList>(const QString& path)> list;
        std::function<bool(const QString& path)> isFolder;
    };

    // Whether a drive that an older version remembered as a card still looks
    // like one from its remembered top. Used once, when a catalog moves to
    // schema 3; until one is set, card drives keep their role.
    using LegacyCardTest = std::function<bool(const RememberedListing&)>;
    static void setLegacyCardTest(LegacyCardTest test);
    static LegacyCardTest legacyCardTest();

    // The current schema version.
    static constexpr int schemaVersion = 5;
    // The files table's columns in the order they are selected and bound.
    static constexpr const char* fileCols =
        "drive,path,size,mtime_ns,kind,counts,reason,capture,camera,hash,hashed_at,born,ctime_ns";
    // The drives table's columns in the order driveRecord(from:) reads them.
    static constexpr const char* driveCols =
        "uuid,name,role,fs,capacity,free,last_seen,last_mount,files_total,files_hashed,medium,added,read_at";

    // Opens and migrates the catalog. With no path: the application-support
    // folder is made and its catalog.sqlite used. Throws CatalogError, or
    // AppStorage::StorageError when the folder cannot be made. A catalog made by
    // a newer version is refused and left exactly as it was.
    explicit Catalog(const std::optional<QString>& path = std::nullopt);
    ~Catalog();

    // A catalog opened for the program, and where a damaged one was kept.
    struct Opened {
        std::unique_ptr<Catalog> catalog;
        std::optional<QString> setAside;  // the damaged file's new path, when it was set aside
    };
    // Opens the catalog as the constructor does. A damaged file (with its
    // journal files) is moved aside in its folder under a dated name,
    // "catalog-damaged-20261228-113205.sqlite", and a fresh catalog is made in
    // its place; when the fresh one cannot be made, the damaged file is put
    // back and the fresh one's failure thrown. Throws what the constructor
    // throws for any other failure, or CatalogError (cannotOpen) when the
    // damaged file could not be moved.
    static Opened openSettingAsideDamage(const std::optional<QString>& path = std::nullopt, Date now = Date::now());
    // Reads every row of the drives and the ignored extensions, writing
    // nothing: throws CatalogError when one cannot be read (a damaged page, a
    // lock held past the busy time-out). Their readers that pass failures over
    // can then be trusted with what they read. A setting that cannot be read
    // stays its reader's to answer (checks, say, count as on).
    void readSmallTables();
    Catalog(const Catalog&) = delete;
    Catalog& operator=(const Catalog&) = delete;

    const QString& path() const { return path_; }

    // Tells what changed, per drive (see CatalogWatch).
    CatalogWatch& watch() { return *watch_; }

    // Runs the body in one write transaction (BEGIN IMMEDIATE … COMMIT) and
    // returns its value. A body that throws is rolled back and its error
    // rethrown; a failed COMMIT is rolled back and thrown.
    template <class Body>
    auto transaction(Body&& body) -> std::invoke_result_t<Body&>;
    // The same, and once the COMMIT succeeded `then` runs (given the body's
    // value, when there is one) while the catalog is still held: no statement
    // or transaction of another thread comes between the two, and the changes
    // are told after it. Nothing of `then` runs when the body or COMMIT fails.
    template <class Body, class Then>
    auto transaction(Body&& body, Then&& then) -> std::invoke_result_t<Body&>;

    // Called on a thread that finds the catalog held by another (inside a
    // transaction, say), just before it waits its turn: tests hold a step
    // open with it. Set it while no other thread uses the catalog.
    void setWaitingHook(std::function<void()> hook) { waitingHook_ = std::move(hook); }

    // Building blocks of every query and update. A statement from prepare()
    // holds the catalog's lock until it is released. prepare() reuses an idle
    // statement of the same SQL text when the cache holds one; a statement in
    // use is out of the cache, so a nested prepare of the same text gets a
    // statement of its own.
    void exec(const QString& sql);
    Statement prepare(const QString& sql);
    std::optional<int64_t> intValue(const QString& sql);
    void migrate();
    // Idle prepared statements kept for reuse, at most `statementCacheLimit`.
    int cachedStatements() const;
    static constexpr int statementCacheLimit = 64;

    // Change counters, in memory only: per drive, changes of its files, folders
    // or fingerprints (`changes`), changes of its listing (`listingChanges`),
    // and all changes of all drives (`allChanges`). Drive-row updates move no
    // counter; the watch tells them.
    int64_t changes(const QString& drive) const;
    int64_t listingChanges(const QString& drive) const;
    int64_t allChanges() const;

    // Row readers: a statement selecting driveCols, or fileCols, in order.
    static DriveRecord driveRecord(const Statement& row);
    static FileRecord fileRecord(const Statement& row);

    // Drives, ordered by name (byte-wise).
    std::vector<DriveRecord> drives();
    std::optional<DriveRecord> drive(const QString& uuid);
    // Drives whose name matches regardless of ASCII letter case.
    std::vector<DriveRecord> drives(const QString& named);
    void setRole(const QString& drive, DriveRole role);
    void setLastSeen(const QString& drive, Date seen);
    // Unknown runs nothing: a known medium is never forgotten.
    void setMedium(const QString& drive, MediumType medium);
    // Removes the drive with its folders and files.
    void removeDrive(const QString& uuid);
    // Recomputes files_total and files_hashed from the drive's file rows. The
    // fingerprint writes below (setHash, setHashIfUnchanged, clearHash) keep
    // files_hashed true by themselves; a change of the listing needs this.
    void refreshCounts(const QString& drive);
    // The drive counts as not read again (its files were forgotten), until its next scan.
    void markUnread(const QString& drive);
    // Inserts or updates; an existing row keeps its `added` and its known medium
    // when the record's medium is unknown, and its `readAt` when the record has
    // none. A record without `added` stores now.
    void upsertDrive(const DriveRecord& record);

    // Settings: text values under dotted keys. Clearing (no value) deletes the row.
    std::optional<QString> setting(const QString& key);
    void setSetting(const QString& key, const std::optional<QString>& value);

    // Ignored extensions, upper case without the dot. Adding and removing accept
    // the extension with or without one leading dot, in any letter case.
    QSet<QString> ignoreRules();
    void addIgnoreRule(const QString& ext);
    void removeIgnoreRule(const QString& ext);

    // Files of a drive.
    std::vector<FileRecord> files(const QString& drive);                // by path
    std::vector<FileRecord> files(const QString& drive, int64_t size);  // any order
    std::optional<FileRecord> file(const QString& drive, const QString& path);
    std::vector<FileRecord> filesWithHash(const QString& drive, const QString& hash);  // any order
    // Every file anywhere below the folder (given without a trailing "/"), by
    // path; siblings such as "A-1" or "AB" of folder "A" are not included.
    std::vector<FileRecord> filesUnder(const QString& drive, const QString& folder);
    QStringList folders(const QString& drive);    // by path
    QStringList filePaths(const QString& drive);  // any order
    QStringList filePaths(const QString& drive, MediaKind kind);  // any order
    // The files of a drive whose size is one of `sizes`, by path: matching a
    // few files against a large drive makes no record of the other rows.
    // `eachPath`, when given, sees every row's path (UTF-8), kept or not.
    std::vector<FileRecord> filesOfSizes(const QString& drive, const QSet<int64_t>& sizes,
                                         const std::function<void(QByteArrayView)>& eachPath = {});
    // The counted files of a drive, by path.
    std::vector<BrowseRow> browseRows(const QString& drive);
    // Whether a counted file below the folder was shot in [from, to): judged by
    // its capture time, or by its modification time when it has none. Errors
    // answer false.
    bool hasOriginal(const QString& drive, const QString& under, Date from, Date to);

    // Inserts or replaces a file row in every column but its key (a record
    // without a fingerprint clears the stored one). Notes a listing change.
    void upsertFile(const FileRecord& record);
    void deleteFile(const QString& drive, const QString& path);
    void setHash(const QString& drive, const QString& path, const QString& hash, Date at);
    // Stores a fingerprint read from a file only if the file's row still has
    // the size and modification time the file was read with, and its change
    // time or none (one guarded UPDATE, so a row replaced meanwhile by a rescan
    // or a copy is left alone); the change time read is stored with it. With
    // IfHashed::keep, only on a row without a fingerprint. True when the row
    // took it.
    bool setHashIfUnchanged(const QString& drive, const QString& path, const FileState& read, const QString& hash,
                            Date at, IfHashed ifHashed = IfHashed::replace);
    void clearHash(const QString& drive, const QString& path);
    // Replaces the drive's folder list; not a transaction by itself.
    void replaceFolders(const QString& drive, const QStringList& folders);

    // The remembered top of a drive, and the listing built from it.
    TopLevel topLevelPaths(const QString& drive);
    static RememberedListing listing(const TopLevel& top);

private:
    // Reads the schema version and refuses a newer one before anything is written.
    int64_t checkedVersion();
    // Switches the journal to WAL, waiting for another connection switching it
    // at the same moment; throws what the switch failed with otherwise.
    void switchToWal();
    // Reads the schema and the first row of every table and index, so that a
    // damaged file is found while opening rather than at some later read.
    void probeTables();
    // One migration step to version `to`, committed on its own; skipped when
    // the file, read again inside the step's transaction, is already there.
    void migrationStep(int64_t to, const std::function<void()>& work);
    // The carry-over of older drive roles, inside the version-3 step.
    void adoptLegacyWorkingDrive();
    void rollbackQuietly();
    // A statement given back: kept idle under its SQL text, or finalised when the cache is full.
    void giveBack(QByteArray key, sqlite3_stmt* stmt);
    // Finalises every idle statement; before the connection closes.
    void dropStatements();

    template <class Record, class Read>
    std::vector<Record> query(const QString& sql, const std::vector<Value>& values, Read read);
    // Runs one statement; the number of rows it changed.
    int64_t update(const QString& sql, const std::vector<Value>& values);
    // Runs statements that are stored together or not at all: in a write
    // transaction of their own, or, inside one already open, to a savepoint,
    // so that a caller passing their failure over keeps none of them.
    void allOrNothing(const std::function<void()>& work);
    // Runs the work, then notes the change for the drive, also when the work failed.
    template <class Work>
    void noting(const QString& drive, CatalogChanges what, Work work);
    // Moves the counters (folders and files: a listing change; fingerprints: a
    // hash change) and keeps the change to be told.
    void note(const QString& drive, CatalogChanges what);
    // Tells the changes kept so far; called with no lock held.
    void tellChanges();
    // One fingerprint write of the row at `path` (a statement that sets or
    // clears its hash), moving the drive's files_hashed with the row's
    // transition when the row counts. Notes a fingerprint change when the row
    // changed, or always; the number of rows changed.
    enum class HashNote { whenChanged, always };
    int64_t writeHash(const QString& drive, const QString& path, const QString& sql, const std::vector<Value>& values,
                      HashNote when);
    // Nothing when the drive has no counted row at `path`; else whether it has a fingerprint.
    std::optional<bool> countedHash(const QString& drive, const QString& path);

    // The catalog's lock, taken around every statement and transaction. When
    // the outermost hold ends, the kept changes are told.
    void acquire();
    void release();
    class Hold {
    public:
        explicit Hold(Catalog& catalog) : catalog_(catalog) { catalog_.acquire(); }
        ~Hold() { catalog_.release(); }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        Catalog& catalog_;
    };

    sqlite3* db_ = nullptr;
    QString path_;
    std::unique_ptr<CatalogWatch> watch_;
    std::recursive_mutex lock_;
    int depth_ = 0;  // holds taken and not yet released; guarded by lock_
    mutable std::mutex changeLock_;
    QHash<QString, int64_t> changeCounts_;
    QHash<QString, int64_t> listingCounts_;
    int64_t changeTotal_ = 0;
    QHash<QString, CatalogChanges> untold_;
    QHash<QByteArray, std::vector<sqlite3_stmt*>> idle_;  // guarded by lock_
    int idleCount_ = 0;
    std::function<void()> waitingHook_;
};

template <class Body>
auto Catalog::transaction(Body&& body) -> std::invoke_result_t<Body&> {
    using Result = std::invoke_result_t<Body&>;
    if constexpr (std::is_void_v<Result>) {
        transaction(std::forward<Body>(body), [] {});
    } else {
        return transaction(std::forward<Body>(body), [](Result&) {});
    }
}

template <class Body, class Then>
auto Catalog::transaction(Body&& body, Then&& then) -> std::invoke_result_t<Body&> {
    using Result = std::invoke_result_t<Body&>;
    Hold hold(*this);
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    if constexpr (std::is_void_v<Result>) {
        try {
            body();
            exec(QStringLiteral("COMMIT"));
        } catch (...) {
            rollbackQuietly();
            throw;
        }
        then();
    } else {
        std::optional<Result> result;
        try {
            result.emplace(body());
            exec(QStringLiteral("COMMIT"));
        } catch (...) {
            rollbackQuietly();
            throw;
        }
        then(*result);
        return std::move(*result);
    }
}
