#pragma once
#include "Support/Printers.h"
#include "Support/TestVolumes.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Files/ReadOnlyFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>
#include <sys/stat.h>

// One text field of each item, in order.
inline QStringList column(const std::vector<VerifiedCopy::Item>& items, QString VerifiedCopy::Item::*field) {
    QStringList out;
    for (const VerifiedCopy::Item& i : items) out << i.*field;
    return out;
}

// The kinds of a plan's problems, in order.
inline std::vector<VerifiedCopy::PlanProblem::Kind> problemKinds(const VerifiedCopy::Plan& plan) {
    std::vector<VerifiedCopy::PlanProblem::Kind> out;
    for (const VerifiedCopy::PlanProblem& p : plan.problems) {
        EXPECT_TRUE(p.kind) << p.sentence.toStdString();
        if (p.kind) out.push_back(*p.kind);
    }
    return out;
}

// A catalog and a working drive (a private ext4 volume catalogued as "Work")
// with one project of the classic layout, ready to take copies.
struct PlanDrive {
    QTemporaryDir catalogDir;
    Catalog catalog{catalogDir.path() + "/catalog.sqlite"};
    std::unique_ptr<TestVolumes::Volume> volume;
    QString mount, uuid, skip;
    const QString project = "2025/Client work/Acme/12.03.25 Launch";

    explicit PlanDrive(int sizeMiB = 160, TestVolumes::Volume::Type type = TestVolumes::Volume::Type::ext4) {
        volume = std::make_unique<TestVolumes::Volume>(type, TestVolumes::Volume::Options{.name = "WORK", .sizeMiB = sizeMiB});
        if (!volume->ok()) {
            skip = volume->skipReason();
            return;
        }
        mount = volume->mountPoint();
        try {
            uuid = ReadOnlyFile::volumeInfo(mount).uuid;
        } catch (const std::exception& e) {
            skip = QString("the working volume has no facts: ") + e.what();
            return;
        }
        catalog.upsertDrive(DriveRecord{.uuid = uuid, .name = "Work", .role = DriveRole::working,
                                       .fileSystem = type == TestVolumes::Volume::Type::exfat ? "exfat" : "ext4"});
        EXPECT_TRUE(QDir().mkpath(mount + "/" + project + "/Assets"));
    }

    int64_t free() const { return ReadOnlyFile::volumeInfo(mount).free.value_or(-1); }
};

inline void writePlanFile(const QString& path, const QByteArray& bytes, std::optional<double> mtime = std::nullopt,
                      int64_t size = 0);

// A card (a private ext4 volume catalogued as the card "A7S") next to the
// working drive, whose project has an "A7S" folder.
struct CardAndDrive : ::testing::Test {
    PlanDrive drive;
    std::unique_ptr<TestVolumes::Volume> cardVolume;
    QString card, cardUUID;
    QString folder = drive.project + "/A7S";

    void SetUp() override {
        if (!drive.skip.isEmpty()) GTEST_SKIP() << drive.skip.toStdString();
        cardVolume = std::make_unique<TestVolumes::Volume>(TestVolumes::Volume::Type::ext4,
                                                           TestVolumes::Volume::Options{.name = "CARD", .sizeMiB = 32});
        if (!cardVolume->ok()) GTEST_SKIP() << cardVolume->skipReason().toStdString();
        card = cardVolume->mountPoint();
        cardUUID = ReadOnlyFile::volumeInfo(card).uuid;
        setRole(cardUUID, "A7S", DriveRole::card);
        QDir().mkpath(drive.mount + "/" + folder);
    }

    void setRole(const QString& uuid, const QString& name, DriveRole role) {
        drive.catalog.upsertDrive(DriveRecord{.uuid = uuid, .name = name, .role = role, .fileSystem = "ext4"});
    }

    // A file written on the card and catalogued there; its plan item into the "A7S" folder.
    VerifiedCopy::Item cardFile(const QString& path, const QByteArray& bytes, const std::optional<QString>& hash = std::nullopt,
                                const std::optional<QString>& reason = std::nullopt) {
        writePlanFile(card + "/" + path, bytes);
        const auto facts = ReadOnlyFile::info(card + "/" + path);
        drive.catalog.upsertFile(FileRecord{.drive = cardUUID, .path = path, .size = facts->size, .mtimeNs = facts->mtimeNs,
                                            .kind = MediaKind::video, .counts = true, .reason = reason, .hash = hash});
        VerifiedCopy::Item item;
        item.source = path;
        item.name = path.section('/', -1);
        item.size = facts->size;
        item.hash = hash;
        item.mtimeNs = facts->mtimeNs;
        item.folder = folder;
        return item;
    }
};

// Writes a file (folders made as needed), sparse up to `size` when that is
// larger, and gives it the modification time, in seconds since 1970, when one is given.
inline void writePlanFile(const QString& path, const QByteArray& bytes, std::optional<double> mtime, int64_t size) {
    QDir().mkpath(path.section('/', 0, -2));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
    if (size > bytes.size()) {
        ASSERT_TRUE(f.resize(size));
    }
    f.close();
    if (mtime) {
        const auto whole = static_cast<time_t>(*mtime);
        const timespec times[2] = {{whole, 0}, {whole, static_cast<long>((*mtime - static_cast<double>(whole)) * 1e9)}};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    }
}
