// The catalog against raw SQLite: upserting 100,000 file rows in one
// transaction, then looking up 10,000 of them by path. The raw baseline uses the
// same schema, pragmas and statements, each prepared once and reused, as the
// catalog's statement cache does; the catalog adds its lock, its checked binds
// and the conversion of records. A second raw run that prepares every statement
// afresh shows what the cache saves. All run in the same process on fresh
// files; the report gives the times and the ratios (goal: catalog/raw <= 1.5).
#include "VeskarCore/Catalog/Catalog.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace {

// Must stay a multiple of kLookups: the look-ups step by 100,000 / 10,000 = 10 rows and so reach
// across the whole table.
constexpr int kRows = 100'000;
constexpr int kLookups = 10'000;
using Clock = std::chrono::steady_clock;

// Gives every row its own path, 9,999 names to a folder: i = 25,000 gives folder 100 + 2 and
// number 25,000 - 19,998, so DCIM/102CANON/IMG_5002.CR3. With no path repeated, a fresh file sees
// only inserts, never the conflict branch.
QString pathOf(int i) {
    return QStringLiteral("DCIM/%1CANON/IMG_%2.CR3").arg(100 + i / 9999).arg(i % 9999, 4, 10, QChar(u'0'));
}

// These values must match what rawRun binds by hand, or the two runs would no longer store the
// same rows.
FileRecord recordOf(int i) {
    FileRecord f{QStringLiteral("DRIVE"),         pathOf(i),        25'000'000 + i,
                 1'700'000'000'000'000'000LL + i, MediaKind::photo, true};
    f.capture = Date::fromUnix(1'700'000'000.0 + i);
    f.camera = QStringLiteral("Canon EOS R5");
    return f;
}

DriveRecord driveRecord() {
    return DriveRecord{"DRIVE", "CARD", DriveRole::card, "exfat", 1, 1, Date::now(), "/media/u/CARD"};
}

// Seconds for the catalog to upsert every row and look up every 10th one.
double catalogRun(const QString& file) {
    // Opening the catalog and adding the drive stay outside the clock, as they do in rawRun.
    Catalog catalog(file);
    catalog.upsertDrive(driveRecord());
    const auto start = Clock::now();
    // One transaction for all rows, matching the raw run's BEGIN and COMMIT; a commit per row
    // would swamp the cost being compared.
    catalog.transaction([&] {
        for (int i = 0; i < kRows; ++i) catalog.upsertFile(recordOf(i));
    });
    int64_t found = 0;
    // Reads rows 0, 10, 20 up to 99,990. Every stored size is at least 25,000,000, so found falls
    // short of kLookups only when a row is missed.
    for (int i = 0; i < kLookups; ++i) {
        if (auto f = catalog.file(QStringLiteral("DRIVE"), pathOf(i * (kRows / kLookups)))) found += f->size > 0;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (found != kLookups) throw std::runtime_error("catalog look-ups missed rows");
    return seconds;
}

// Turns an unexpected result code into an exception with the connection's latest message. Calls
// that succeed with another code name it, as the insert's step does with SQLITE_DONE.
void check(int rc, sqlite3* db, int expected = SQLITE_OK) {
    if (rc != expected) throw std::runtime_error(sqlite3_errmsg(db));
}

// The same work on a plain connection, with the two statements prepared once
// and reused, or (`afresh`) prepared for every row as the catalog does.
double rawRun(const QString& file, bool afresh) {
    {
        // Lets the catalog create the tables, so both runs use one schema; the block closes it
        // before the raw connection opens the file.
        Catalog schema(file);
        schema.upsertDrive(driveRecord());
    }
    sqlite3* db = nullptr;
    check(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr), db);
    // synchronous and foreign_keys belong to a connection, not to the file, so they have to be set
    // again here.
    check(sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA foreign_keys=ON;", nullptr,
                       nullptr, nullptr),
          db);
    // The 13 placeholders and the bind calls below rely on the number and order of the columns in
    // Catalog::fileCols; a change there must be followed here.
    const std::string upsert = std::string("INSERT INTO files(") + Catalog::fileCols +
                               ") VALUES(?,?,?,?,?,?,?,?,?,?,?,?,?) ON CONFLICT(drive,path) DO UPDATE SET "
                               "size=excluded.size, mtime_ns=excluded.mtime_ns, kind=excluded.kind, "
                               "counts=excluded.counts, reason=excluded.reason, capture=excluded.capture, "
                               "camera=excluded.camera, hash=excluded.hash, hashed_at=excluded.hashed_at, "
                               "born=excluded.born, ctime_ns=excluded.ctime_ns";
    const std::string select = std::string("SELECT ") + Catalog::fileCols + " FROM files WHERE drive=? AND path=?";
    sqlite3_stmt* insert = nullptr;
    sqlite3_stmt* lookup = nullptr;
    // Both statements are prepared before the clock starts, so the reusing run pays nothing for it
    // in its loops.
    check(sqlite3_prepare_v2(db, upsert.c_str(), -1, &insert, nullptr), db);
    check(sqlite3_prepare_v2(db, select.c_str(), -1, &lookup, nullptr), db);

    const auto start = Clock::now();
    check(sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), db);
    for (int i = 0; i < kRows; ++i) {
        const QByteArray path = pathOf(i).toUtf8();
        // The old statement is finalized first because preparing overwrites its pointer. This
        // happens inside the clock, as it is the cost the afresh run is there to show.
        if (afresh) {
            sqlite3_finalize(insert);
            check(sqlite3_prepare_v2(db, upsert.c_str(), -1, &insert, nullptr), db);
        }
        // A statement that has been stepped must be reset before it takes new values. Reset keeps
        // the old bindings, but all 13 are bound again for each row.
        sqlite3_reset(insert);
        sqlite3_bind_text(insert, 1, "DRIVE", -1, SQLITE_STATIC);
        // SQLite copies the path here, as the byte array lasts only for this turn; the literals
        // outlive the statement and need no copy.
        sqlite3_bind_text(insert, 2, path.constData(), static_cast<int>(path.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(insert, 3, 25'000'000 + i);
        sqlite3_bind_int64(insert, 4, 1'700'000'000'000'000'000LL + i);
        sqlite3_bind_text(insert, 5, "photo", -1, SQLITE_STATIC);
        sqlite3_bind_int64(insert, 6, 1);
        sqlite3_bind_null(insert, 7);
        sqlite3_bind_double(insert, 8, 1'700'000'000.0 + i);
        sqlite3_bind_text(insert, 9, "Canon EOS R5", -1, SQLITE_STATIC);
        sqlite3_bind_null(insert, 10);
        sqlite3_bind_null(insert, 11);
        sqlite3_bind_null(insert, 12);
        sqlite3_bind_null(insert, 13);
        check(sqlite3_step(insert), db, SQLITE_DONE);
    }
    check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
    int64_t found = 0;
    for (int i = 0; i < kLookups; ++i) {
        const QByteArray path = pathOf(i * (kRows / kLookups)).toUtf8();
        if (afresh) {
            sqlite3_finalize(lookup);
            check(sqlite3_prepare_v2(db, select.c_str(), -1, &lookup, nullptr), db);
        }
        // The previous look-up stopped at its row without running to the end, so it must be reset
        // before the next bind.
        sqlite3_reset(lookup);
        sqlite3_bind_text(lookup, 1, "DRIVE", -1, SQLITE_STATIC);
        sqlite3_bind_text(lookup, 2, path.constData(), static_cast<int>(path.size()), SQLITE_TRANSIENT);
        // Result columns count from 0 while bound parameters count from 1: column 2 is the size
        // bound as parameter 3 above.
        if (sqlite3_step(lookup) == SQLITE_ROW) found += sqlite3_column_int64(lookup, 2) > 0;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Clean-up comes after the time is taken and before the count is tested, so a throw leaves no
    // statement or connection open.
    sqlite3_finalize(insert);
    sqlite3_finalize(lookup);
    sqlite3_close_v2(db);
    if (found != kLookups) throw std::runtime_error("raw look-ups missed rows");
    return seconds;
}

// Each iteration works in a new temporary directory, so all three runs start from empty files.
// Only the catalog's time is handed to the benchmark library; the raw times are summed here for
// the report.
void BM_CatalogUpsertAndLookUp(benchmark::State& state) {
    double catalogSeconds = 0;
    double rawSeconds = 0;
    double afreshSeconds = 0;
    for (auto _ : state) {
        QTemporaryDir dir;
        const double raw = rawRun(dir.filePath("raw.sqlite"), false);
        const double afresh = rawRun(dir.filePath("afresh.sqlite"), true);
        const double cat = catalogRun(dir.filePath("catalog.sqlite"));
        state.SetIterationTime(cat);
        rawSeconds += raw;
        afreshSeconds += afresh;
        catalogSeconds += cat;
    }
    // Turns a sum of seconds into a mean in milliseconds: with 3 iterations, a sum of 1.5 s
    // becomes 1.5 * 1000 / 3 = 500 ms. The ratios need no such step, as the count cancels out.
    const double ms = 1000 / static_cast<double>(state.iterations());
    state.counters["catalog_ms"] = catalogSeconds * ms;
    state.counters["raw_sqlite_ms"] = rawSeconds * ms;
    state.counters["ratio"] = catalogSeconds / rawSeconds;
    std::printf(
        "upsert %d rows, look up %d (mean of %lld runs)\n"
        "  catalog:                        %8.1f ms\n"
        "  raw SQLite, prepared once:      %8.1f ms   ratio catalog/raw %.2f (goal <= 1.5)\n"
        "  raw SQLite, prepared each time: %8.1f ms   ratio catalog/raw %.2f\n",
        kRows, kLookups, static_cast<long long>(state.iterations()), catalogSeconds * ms, rawSeconds * ms,
        catalogSeconds / rawSeconds, afreshSeconds * ms, catalogSeconds / afreshSeconds);
}

}  // namespace

// Manual time makes the library use SetIterationTime, leaving the raw runs out of its figure. The
// fixed count keeps it from choosing its own number of these long iterations.
BENCHMARK(BM_CatalogUpsertAndLookUp)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
