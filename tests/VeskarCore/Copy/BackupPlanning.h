#pragma once
// A working drive and a backup drive for backup plans, each a private ext4
// volume, with the catalog that knows them.

#include "../Catalog/CatalogTestSupport.h"
#include "Support/ChangeInPlace.h"
#include "Support/Printers.h"
#include "Support/TestVolumes.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Copy/BackupPlan.h"
#include "VeskarCore/Copy/BackupSummary.h"
#include "VeskarCore/Copy/VerifiedCopy.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Files/Fingerprint.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/WorkLog.h"
#include "VeskarCore/Copy/BackupFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <memory>
#include <sys/mount.h>

using BackupTo::Place;

inline const QString backupProject = "2025/Client work/Acme/31.05.25 Wedding";

// A working drive and a backup drive, each a private ext4 volume, catalogued.
class BackupPlanning : public ::testing::Test {
protected:
    void SetUp() override {
        work_ = std::make_unique<TestVolumes::Volume>(TestVolumes::Volume::Type::ext4,
                                                      TestVolumes::Volume::Options{.name = "FAKE_WORK", .sizeMiB = 32});
        if (!work_->ok()) GTEST_SKIP() << work_->skipReason().toStdString();
        vault_ = std::make_unique<TestVolumes::Volume>(TestVolumes::Volume::Type::ext4,
                                                       TestVolumes::Volume::Options{.name = "FAKE_VAULT", .sizeMiB = 160});
        if (!vault_->ok()) GTEST_SKIP() << vault_->skipReason().toStdString();
        work = work_->mountPoint();
        vault = vault_->mountPoint();
        workUUID = ReadOnlyFile::volumeInfo(work).uuid;
        vaultUUID = ReadOnlyFile::volumeInfo(vault).uuid;
        catalog = std::make_unique<Catalog>(catalogPath());
        catalog->upsertDrive(DriveRecord{.uuid = workUUID, .name = "FAKE_WORK", .role = DriveRole::working,
                                         .fileSystem = "ext4", .lastMount = work});
        catalog->upsertDrive(DriveRecord{.uuid = vaultUUID, .name = "FAKE_VAULT", .role = DriveRole::backup,
                                         .fileSystem = "ext4", .lastMount = vault});
    }

    // A file of `size` bytes filled from the seed, modified an hour ago.
    static void write(const QString& path, int64_t size, char seed) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        QByteArray bytes(size, seed);
        if (size > 0) bytes[0] = static_cast<char>(size % 251);
        f.write(bytes);
        f.flush();
        f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime);
    }

    // Catalogues both drives, fingerprinting what `fingerprint` says.
    void scan(bool fingerprintWork = true, bool fingerprintVault = true) {
        DriveScanner scanner(*catalog);
        scanner.scan(work, {.role = DriveRole::working, .fingerprintAll = fingerprintWork});
        scanner.scan(vault, {.role = DriveRole::backup, .fingerprintAll = fingerprintVault});
    }

    BackupTo::Plan plan(const QStringList& paths, bool keepBoth = false, std::optional<Place> place = Place::sameFolders(),
                        bool withScanner = true, Date now = Date::now(), QStringList projects = {backupProject},
                        const std::function<void(const BackupTo::Progress&)>& progress = {}) {
        DriveScanner scanner(*catalog);
        return BackupTo::plan(workUUID, vaultUUID, paths, *catalog, keepBoth, place, withScanner ? &scanner : nullptr,
                              now, projects, progress);
    }

    QStringList everything() { return BackupTo::files("", workUUID, *catalog); }

    static QStringList sources(const std::vector<VerifiedCopy::Item>& items) {
        QStringList out;
        for (const auto& i : items) out << i.source;
        return out;
    }
    static QStringList destinations(const std::vector<VerifiedCopy::Item>& items) {
        QStringList out;
        for (const auto& i : items) out << i.destination();
        return out;
    }

    // Damages pages of the catalog, found with the catalog closed: the first
    // page of an index (`index`), or every page holding `marker`; reads
    // through them fail, other reads go on.
    void damagePages(const char* index, const QByteArray& marker = {}) {
        const QString path = catalogPath();
        catalog.reset();
        std::vector<qint64> pages;
        qint64 pageSize = 0;
        {
            RawDb raw(path);
            pageSize = std::stoi(raw.text("PRAGMA page_size"));
            if (index)
                pages.push_back(std::stoi(raw.text((std::string("SELECT rootpage FROM sqlite_master WHERE name='") +
                                                    index + "'").c_str())) - 1);
        }
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const QByteArray bytes = f.readAll();
        for (qsizetype at = marker.isEmpty() ? -1 : bytes.indexOf(marker); at >= 0; at = bytes.indexOf(marker, at + 1))
            if (at / pageSize > 0) pages.push_back(at / pageSize);
        ASSERT_FALSE(pages.empty());
        // Damaged while the catalog is open, as a failing disk would: the
        // pages its opening read are let go, and the next use reads them again.
        catalog = std::make_unique<Catalog>(path);
        for (const qint64 page : pages) {
            ASSERT_TRUE(f.seek(page * pageSize));
            f.write(QByteArray(8, '\x5a'));  // the page's header
        }
        f.close();
        catalog->exec("PRAGMA shrink_memory");
    }

    QString catalogPath() const { return dir_.filePath("catalog.sqlite"); }

    QString work, vault, workUUID, vaultUUID;
    std::unique_ptr<Catalog> catalog;

private:
    QTemporaryDir dir_;
    std::unique_ptr<TestVolumes::Volume> work_, vault_;
};
