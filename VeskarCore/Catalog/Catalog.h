#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "Common/Date.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>
#include <functional>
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
// Locking: every statement and every transaction runs under the recursive
// lock (see hold()); the change counters have their own lock, only ever taken after a
// statement's work (never the other way round), so the two cannot deadlock.
class Catalog {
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

    // One prepared statement, finalised when released. It must not outlive its
    // catalog; use it only while holding the catalog's lock.
    class Statement {
    public:
        Statement(sqlite3_stmt* stmt, sqlite3* db) : stmt_(stmt), db_(db) {}
        Statement(Statement&& other) noexcept;
        Statement& operator=(Statement&&) = delete;
        Statement(const Statement&) = delete;
        ~Statement();

        // Binds the values at parameters 1, 2, … in order.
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
        sqlite3_stmt* stmt_;
        sqlite3* db_;
    };

    // The lighter row used to draw folder trees: a counted file of a drive.
    struct BrowseRow {
        QString path;
        int64_t size = 0;
        int64_t mtimeNs = 0;
        std::optional<QString> hash;
        std::optional<double> born;  // seconds since 1970, not a date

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
    static constexpr int schemaVersion = 3;
    // The files table's columns in the order they are selected and bound.
    static constexpr const char* fileCols =
        "drive,path,size,mtime_ns,kind,counts,reason,capture,camera,hash,hashed_at,born";
    // The drives table's columns in the order driveRecord(from:) reads them.
    static constexpr const char* driveCols =
        "uuid,name,role,fs,capacity,free,last_seen,last_mount,files_total,files_hashed,medium,added";

    // Opens and migrates the catalog. With no path: the application-support
    // folder is made and its catalog.sqlite used. Throws CatalogError, or
    // AppStorage::StorageError when the folder cannot be made. A catalog made by
    // a newer version is refused and left exactly as it was.
    explicit Catalog(const std::optional<QString>& path = std::nullopt);
    ~Catalog();
    Catalog(const Catalog&) = delete;
    Catalog& operator=(const Catalog&) = delete;

    const QString& path() const { return path_; }

    // The lock held around every statement and transaction. Callers that run
    // their own statements (prepare/bind/step) hold it for the statement's life.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> hold() { return std::unique_lock(lock_); }

    // Runs the body in one write transaction (BEGIN IMMEDIATE … COMMIT) and
    // returns its value. A body that throws is rolled back and its error
    // rethrown; a failed COMMIT is rolled back and thrown.
    template <class Body>
    auto transaction(Body&& body) -> std::invoke_result_t<Body&>;

    // Building blocks of every query and update.
    void exec(const QString& sql);
    Statement prepare(const QString& sql);
    std::optional<int64_t> intValue(const QString& sql);
    void migrate();

    // Change counters, in memory only: per drive, changes of its files, folders
    // or fingerprints (`changes`), changes of its listing (`listingChanges`),
    // and all changes of all drives (`allChanges`).
    int64_t changes(const QString& drive) const;
    int64_t listingChanges(const QString& drive) const;
    int64_t allChanges() const;
    void noteHashChange(const QString& drive);
    void noteListingChange(const QString& drive);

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
    // Raises files_hashed by n, never above files_total; n <= 0 runs nothing.
    void addHashed(const QString& drive, int64_t n);
    // Recomputes files_total and files_hashed from the drive's file rows.
    void refreshCounts(const QString& drive);
    // Inserts or updates; an existing row keeps its `added` and its known medium
    // when the record's medium is unknown. A record without `added` stores now.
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
    void clearHash(const QString& drive, const QString& path);
    // Replaces the drive's folder list; not a transaction by itself.
    void replaceFolders(const QString& drive, const QStringList& folders);

    // The remembered top of a drive, and the listing built from it.
    TopLevel topLevelPaths(const QString& drive);
    static RememberedListing listing(const TopLevel& top);

private:
    // Reads the schema version and refuses a newer one before anything is written.
    int64_t checkedVersion();
    // One migration step, committed on its own.
    void migrationStep(const std::function<void()>& work);
    // The carry-over of older drive roles, inside the version-3 step.
    void adoptLegacyWorkingDrive();
    void rollbackQuietly();

    template <class Record, class Read>
    std::vector<Record> query(const QString& sql, const std::vector<Value>& values, Read read);
    void update(const QString& sql, const std::vector<Value>& values);
    // Runs the work, then notes a change for the drive, also when the work failed.
    template <class Work>
    void noting(void (Catalog::*note)(const QString&), const QString& drive, Work work);

    sqlite3* db_ = nullptr;
    QString path_;
    mutable std::recursive_mutex lock_;
    mutable std::mutex changeLock_;
    QHash<QString, int64_t> changeCounts_;
    QHash<QString, int64_t> listingCounts_;
    int64_t changeTotal_ = 0;
};

template <class Body>
auto Catalog::transaction(Body&& body) -> std::invoke_result_t<Body&> {
    using Result = std::invoke_result_t<Body&>;
    std::lock_guard guard(lock_);
    exec(QStringLiteral("BEGIN IMMEDIATE"));
    try {
        if constexpr (std::is_void_v<Result>) {
            body();
            exec(QStringLiteral("COMMIT"));
        } else {
            Result result = body();
            exec(QStringLiteral("COMMIT"));
            return result;
        }
    } catch (...) {
        rollbackQuietly();
        throw;
    }
}
