/*
 * Builds a test fixture around a freshly mounted ext4 volume. SetUp mounts the volume, reads its
 * UUID from the mount point and stores a drive record under that UUID, so code given the catalog
 * and the mount path can match the two. The free functions work on plain paths: tests create
 * folders and files below a root and read the resulting tree back as relative names.
 */
#pragma once
// A working drive for shoot-folder tests: a private ext4 volume recorded in a
// private catalog with the working role, and small helpers to lay out folders.
#include "Support/TestVolumes.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "Common/Date.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace ShootTest {

inline Date localNoon(int y, int m, int d) { return Date::fromQDateTime(QDateTime(QDate(y, m, d), QTime(12, 0))); }

// mkpath creates missing parents too and succeeds when the folder already exists. A failing ASSERT
// leaves this helper only, and the calling test goes on.
inline void makeFolders(const QString& root, const QStringList& paths) {
    for (const QString& p : paths) ASSERT_TRUE(QDir().mkpath(root + u'/' + p)) << p.toStdString();
}

inline void makeFile(const QString& path) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
}

// Every folder below root, relative and sorted.
inline QStringList foldersUnder(const QString& root) {
    QStringList out;
    QDir dir(root);
    for (const QString& name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks)) {
        // A new ext4 file system has this folder at its root, so it would turn up in every listing
        // of the mount point.
        if (name == QStringLiteral("lost+found")) continue;
        out << name;
        // The recursive call returns paths relative to name, so name is put in front again.
        for (const QString& sub : foldersUnder(root + u'/' + name)) out << name + u'/' + sub;
    }
    // Sorts again because "A B" comes before "A/x" as text, though the loop adds A and its
    // subfolders first.
    out.sort();
    return out;
}

class WorkingDrive : public ::testing::Test {
protected:
    void SetUp() override {
        TestVolumes::Volume::Options options;
        options.name = QStringLiteral("Work");
        volume_ = std::make_unique<TestVolumes::Volume>(TestVolumes::Volume::Type::ext4, options);
        // GTEST_SKIP returns from SetUp and the test body does not run, so catalog stays null only
        // where no test uses it.
        if (!volume_->ok()) GTEST_SKIP() << volume_->skipReason().toStdString();
        mount = volume_->mountPoint();
        uuid = ReadOnlyFile::volumeInfo(mount).uuid;
        ASSERT_TRUE(dir_.isValid());
        catalog = std::make_unique<Catalog>(dir_.filePath(QStringLiteral("catalog.sqlite")));
        DriveRecord record;
        record.uuid = uuid;
        record.name = QStringLiteral("Work");
        record.role = DriveRole::working;
        record.fileSystem = QStringLiteral("ext4");
        record.lastMount = mount;
        catalog->upsertDrive(record);
    }

    QString mount;
    QString uuid;
    std::unique_ptr<Catalog> catalog;

private:
    QTemporaryDir dir_;
    std::unique_ptr<TestVolumes::Volume> volume_;
};

}  // namespace ShootTest
