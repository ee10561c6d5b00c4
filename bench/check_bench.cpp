// The card check against reading its data once: a card of 10,000 originals
// checked against a working drive whose catalog holds 500,000 file rows (half
// of the card found by fingerprint, a quarter only by name and size, a quarter
// nowhere), and, in the same run on the same catalog file, one plain SQL read of
// every row of both drives with every column the check uses. The check stays
// cheap when it is a small multiple of that read. The working drive counts as
// not plugged in, so no file metadata is read from disk.
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/Check1Quick.h"

#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <sqlite3.h>
#include <stdexcept>

namespace {

constexpr int kDriveRows = 500'000;
constexpr int kCardFiles = 10'000;
constexpr int64_t kStartNs = 1'714'550'400'000'000'000LL;
using Clock = std::chrono::steady_clock;

QString hashOf(int i) { return QStringLiteral("%1").arg(static_cast<qulonglong>(i) * 2654435761ULL, 32, 16, QChar(u'0')); }

QString drivePath(int i) {
    return QStringLiteral("%1/Client %2/Shoot %3/Footage/FX3/C%4.MP4")
        .arg(2020 + i % 5)
        .arg(i % 97)
        .arg(i % 1013)
        .arg(i, 6, 10, QChar(u'0'));
}

// Makes the catalog: the working drive's rows, then the card's, each in one transaction.
void fill(Catalog& catalog) {
    catalog.upsertDrive(DriveRecord{"WORK", "Work", DriveRole::working, "ext4", 1, 1, Date::now(), "/media/u/Work"});
    catalog.upsertDrive(DriveRecord{"CARD", "CARD", DriveRole::card, "exfat", 1, 1, Date::now(), "/media/u/CARD"});
    catalog.transaction([&] {
        for (int i = 0; i < kDriveRows; ++i) {
            FileRecord f{"WORK", drivePath(i), 100'000'000 + i, kStartNs + int64_t{i} * 10'000'000'000LL,
                         MediaKind::video, true};
            if (i % 4 != 3) f.hash = hashOf(i);
            f.camera = QStringLiteral("FX3");
            catalog.upsertFile(f);
        }
    });
    catalog.transaction([&] {
        for (int c = 0; c < kCardFiles; ++c) {
            // Card file c looks at drive row i = c * 40 + k, where k picks how it is found.
            const int kind = c % 4;
            const int i = c * 40 + (kind == 1 ? 3 : 0);
            FileRecord f{"CARD", QStringLiteral("PRIVATE/M4ROOT/CLIP/C%1.MP4").arg(i, 6, 10, QChar(u'0')),
                         100'000'000 + i, kStartNs + int64_t{i} * 10'000'000'000LL, MediaKind::video, true};
            f.camera = QStringLiteral("FX3");
            f.capture = Date::fromUnix(1'714'550'400.0 + c * 10.0);
            if (kind == 0 || kind == 2) f.hash = hashOf(i);  // 0, 2: a fingerprint copy on the drive
            if (kind == 3) f.size += 7;                        // 3: no copy anywhere
            catalog.upsertFile(f);                             // 1: same name and size, drive row unfingerprinted
        }
    });
}

double secondsOf(const auto& work) {
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// One plain read of every row of both drives, every column the check uses.
int64_t plainRead(const QString& file) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
        throw std::runtime_error("can't open the catalog");
    sqlite3_stmt* stmt = nullptr;
    const char* sql =
        "SELECT drive,path,size,mtime_ns,kind,counts,reason,capture,camera,hash,hashed_at,born FROM files "
        "WHERE drive=?1 OR drive=?2 ORDER BY drive,path";
    if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_bind_text(stmt, 1, "WORK", -1, SQLITE_STATIC);
    sqlite3_bind_text(stmt, 2, "CARD", -1, SQLITE_STATIC);
    int64_t rows = 0, bytes = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        ++rows;
        for (int col : {0, 1, 4, 6, 8, 9}) {
            sqlite3_column_text(stmt, col);
            bytes += sqlite3_column_bytes(stmt, col);
        }
        bytes += sqlite3_column_int64(stmt, 2) & 1;
        bytes += sqlite3_column_int64(stmt, 3) & 1;
        bytes += sqlite3_column_int(stmt, 5);
        bytes += static_cast<int64_t>(sqlite3_column_double(stmt, 7) + sqlite3_column_double(stmt, 10) +
                                      sqlite3_column_double(stmt, 11)) & 1;
    }
    sqlite3_finalize(stmt);
    sqlite3_close_v2(db);
    if (bytes == 0) throw std::runtime_error("nothing read");
    return rows;
}

}  // namespace

int main() {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("catalog.sqlite"));
    Catalog catalog(file);
    std::printf("filling a catalog with %d drive rows and %d card files…\n", kDriveRows, kCardFiles);
    const double fillSeconds = secondsOf([&] { fill(catalog); });
    std::printf("filled in %.1f s\n", fillSeconds);

    // Warm the page cache for both, then take the best of three runs of each.
    int64_t rows = plainRead(file);
    Check1Result result = Check1::quick(catalog, "CARD", "WORK", std::nullopt);
    double best[3] = {1e9, 1e9, 1e9};
    size_t recordCount = 0;
    for (int run = 0; run < 3; ++run) {
        best[0] = std::min(best[0], secondsOf([&] { rows = plainRead(file); }));
        best[1] = std::min(best[1], secondsOf([&] { result = Check1::quick(catalog, "CARD", "WORK", std::nullopt); }));
        best[2] = std::min(best[2], secondsOf([&] {
            recordCount = catalog.files(QStringLiteral("WORK")).size() + catalog.files(QStringLiteral("CARD")).size();
        }));
    }
    int green = 0, looks = 0, red = 0;
    for (const auto& f : result.files) {
        if (f.status == Status::green) ++green;
        else if (!f.likely.isEmpty()) ++looks;
        else ++red;
    }
    if (rows != kDriveRows + kCardFiles || result.files.size() != kCardFiles || green != kCardFiles / 2 ||
        looks != kCardFiles / 4 || red != kCardFiles / 4) {
        std::printf("unexpected result: %lld rows, %d green, %d look copied, %d red\n", static_cast<long long>(rows),
                    green, looks, red);
        return 1;
    }
    std::printf("plain SQL read of %lld rows: %8.3f s (baseline)\n", static_cast<long long>(rows), best[0]);
    std::printf("card check of %d files:      %8.3f s (%d green, %d look copied, %d red, %zu groups)\n", kCardFiles,
                best[1], green, looks, red, result.groups.size());
    std::printf("card check of %d files against %lld rows: ratio check / plain read %.2f (goal <= 2.00)\n", kCardFiles,
                static_cast<long long>(rows), best[1] / best[0]);
    // For comparison: the same rows read as whole catalog records, which the check no longer makes.
    std::printf("for comparison, the catalog's read of all %zu rows as records: %.3f s (%.2f x the plain read)\n",
                recordCount, best[2], best[2] / best[0]);
    return 0;
}
