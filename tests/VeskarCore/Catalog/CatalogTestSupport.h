#pragma once
#include "VeskarCore/Catalog/Catalog.h"

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

// A plain SQLite connection, for making catalog files by hand and for looking
// at what the catalog wrote without going through it.
class RawDb {
public:
    explicit RawDb(const QString& path) {
        if (sqlite3_open(path.toUtf8().constData(), &db_) != SQLITE_OK)
            ADD_FAILURE() << "can't open " << path.toStdString();
    }
    ~RawDb() { sqlite3_close_v2(db_); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    // Runs SQL; returns SQLite's result code (0 for success).
    int exec(const char* sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
        lastError_ = error ? error : "";
        sqlite3_free(error);
        return rc;
    }
    // The first column of the first row as text; "<none>" when there is no row.
    std::string text(const char* sql) {
        sqlite3_stmt* stmt = nullptr;
        std::string out = "<none>";
        if (sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* t = sqlite3_column_text(stmt, 0);
            out = t ? reinterpret_cast<const char*>(t) : "<null>";
        }
        sqlite3_finalize(stmt);
        return out;
    }
    const std::string& lastError() const { return lastError_; }
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
    std::string lastError_;
};

// A private folder for one test's catalog files.
struct CatalogFolder {
    QTemporaryDir dir;
    QString file(const char* name = "catalog.sqlite") const { return dir.filePath(QString::fromUtf8(name)); }
};

// Sets an environment variable for one scope and puts the old value back.
class EnvScope {
public:
    EnvScope(const char* name, const QString& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value.toUtf8());
    }
    ~EnvScope() {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    bool had_;
    QByteArray old_;
};

inline QByteArray fileBytes(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

// A drive record with everything filled in but what the test cares about.
inline DriveRecord sampleDrive(const QString& uuid, const QString& name = QStringLiteral("CARD")) {
    return DriveRecord{uuid,
                       name,
                       DriveRole::card,
                       QStringLiteral("exfat"),
                       64'000,
                       32'000,
                       Date::fromUnix(1'700'000'000),
                       QStringLiteral("/media/u/") + name,
                       0,
                       0,
                       MediumType::unknown,
                       Date::fromUnix(1'600'000'000)};
}

inline FileRecord sampleFile(const QString& drive, const QString& path, bool counts = true) {
    return FileRecord{drive, path, 100, 1'700'000'000'000'000'000LL, MediaKind::video, counts};
}
