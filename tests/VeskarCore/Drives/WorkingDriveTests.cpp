/*
 * Checks when WorkingDrive lets a drive or a folder on this computer be written to, and the words
 * it gives when it refuses. Each test enters drive records into a catalog in a temporary folder,
 * then asks isWritable, cardReason and refusal about an id and a path. Tests that need a mounted
 * volume skip themselves where none can be had. The folder test changes a home folder kept outside
 * the fixture, so it puts the old one back as its last step.
 */
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarCore/Files/VolumeHardware.h"
#include "VeskarCore/Drives/WorkingDrive.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "DrivesTestSupport.h"
#include "Support/ProblemPrinter.h"
#include "Support/TestVolumes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using WorkingDrive::Refusal;
using WorkingDrive::RefusalKind;

namespace {

struct WorkingFixture : ::testing::Test {
    // The folder has to stand before the catalog: members are built in this order and destroyed in
    // reverse, so the catalog opens its file in a folder that exists and is gone before the folder
    // is removed.
    QTemporaryDir catalogDir;
    Catalog catalog{catalogDir.path() + "/catalog.sqlite"};

    void enter(const QString& uuid, const QString& name, DriveRole role, const QString& fileSystem = "ext4") {
        catalog.upsertDrive(DriveRecord{.uuid = uuid, .name = name, .role = role, .fileSystem = fileSystem});
    }
    // A private ext4 volume with its own UUID and the given folders and files at the top.
    std::unique_ptr<TestVolumes::Volume> volume(const QString& uuid, const QStringList& folders,
                                                const QStringList& files = {}) {
        auto v = std::make_unique<TestVolumes::Volume>(TestVolumes::Volume::Type::ext4,
                                                       TestVolumes::Volume::Options{.name = "FAKE_WORK", .uuid = uuid});
        // A volume that couldn't be made is handed back as it is, not as null, so the caller can
        // ask ok() and print skipReason().
        if (!v->ok()) return v;
        for (const QString& f : folders) EXPECT_TRUE(QDir().mkpath(v->mountPoint() + "/" + f));
        for (const QString& f : files) {
            QFile file(v->mountPoint() + "/" + f);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        }
        return v;
    }
};

// The record and the volumes made below share this UUID, so identity matches and only what lies at
// the top can change the answer.
const QString kWork = "3c9a7f52-8d1e-4b6a-a0f4-5e2d7c8b9a01";

}  // namespace

TEST_F(WorkingFixture, RolesSettingsAndNoMountPoint) {
    enter("B", "Backup", DriveRole::backup);
    // Zeta goes in before Alpha, so the expected list shows that all() doesn't just follow the
    // order of entry.
    enter("W2", "Zeta", DriveRole::working);
    enter("W1", "Alpha", DriveRole::working);
    enter("C", "Card", DriveRole::card);
    std::vector<QString> names;
    for (const DriveRecord& d : WorkingDrive::all(catalog)) names.push_back(d.name);
    EXPECT_EQ(names, (std::vector<QString>{"Alpha", "Zeta"}));

    // Without a mount point the record alone decides: a working drive passes, while a backup
    // drive, an unknown id and an empty id don't.
    EXPECT_TRUE(WorkingDrive::isWritable("W1", std::nullopt, catalog));
    EXPECT_FALSE(WorkingDrive::isWritable("B", std::nullopt, catalog));
    EXPECT_FALSE(WorkingDrive::isWritable("X", std::nullopt, catalog));
    EXPECT_FALSE(WorkingDrive::isWritable("", std::nullopt, catalog));
    // B is already entered as a backup drive and was refused above; add() is what turns the same
    // question to yes.
    WorkingDrive::add("B", catalog);
    EXPECT_TRUE(WorkingDrive::isWritable("B", std::nullopt, catalog));

    EXPECT_EQ(WorkingDrive::lastCopyTarget(catalog), std::nullopt);
    WorkingDrive::setLastCopyTarget("W1", catalog);
    WorkingDrive::setLastCopyTarget("W2", catalog);
    EXPECT_EQ(WorkingDrive::lastCopyTarget(catalog), "W2");
    // Still empty after two copy targets were set: the legacy choice comes from the setting
    // working.uuid, not from the last target.
    EXPECT_EQ(WorkingDrive::legacyChoice(catalog), std::nullopt);
    catalog.setSetting("working.uuid", QString("W1"));
    EXPECT_EQ(WorkingDrive::legacyChoice(catalog), "W1");
}

TEST_F(WorkingFixture, OnlyTheVeryVolumeTheRecordNames) {
    const QString drive = TestVolumes::mountPoint(TestVolumes::drive);
    const QString card = TestVolumes::mountPoint(TestVolumes::card);
    if (drive.isEmpty() || card.isEmpty()) GTEST_SKIP() << TestVolumes::skipReason(TestVolumes::drive).toStdString();
    enter(TestVolumes::driveUUID, "Work SSD", DriveRole::working);
    enter(TestVolumes::cardUUID, "Backup A", DriveRole::backup);

    EXPECT_TRUE(WorkingDrive::isWritable(TestVolumes::driveUUID, drive, catalog));
    // Another volume's mount point, though the record is a working drive.
    EXPECT_FALSE(WorkingDrive::isWritable(TestVolumes::driveUUID, card, catalog));
    // A path inside the right volume is refused as well; it has to be the mount point itself.
    EXPECT_FALSE(WorkingDrive::isWritable(TestVolumes::driveUUID, drive + "/lost+found", catalog));
    EXPECT_EQ(WorkingDrive::refusal(TestVolumes::driveUUID, "Work SSD", card, catalog),
              (Refusal{RefusalKind::notPluggedIn, "Work SSD", "Work SSD isn't plugged in as your working drive."}));
    // A backup drive, mounted and healthy.
    EXPECT_FALSE(WorkingDrive::isWritable(TestVolumes::cardUUID, card, catalog));
    // This drive is mounted, yet the kind is still notPluggedIn: the wrong role and the wrong
    // volume share one refusal.
    EXPECT_EQ(WorkingDrive::refusal(TestVolumes::cardUUID, "Backup A", card, catalog),
              (Refusal{RefusalKind::notPluggedIn, "Backup A", "Backup A isn't plugged in as your working drive."}));
}

TEST_F(WorkingFixture, ADriveInACardReaderIsACard) {
    const QString drive = TestVolumes::mountPoint(TestVolumes::drive);
    if (drive.isEmpty()) GTEST_SKIP() << TestVolumes::skipReason(TestVolumes::drive).toStdString();
    enter(TestVolumes::driveUUID, "Work SSD", DriveRole::working);
    // The hardware facts are handed in, so the test volume can be judged as a card in a reader
    // without there being one.
    const VolumeHardware reader{.removable = true, .ejectable = true, .deviceProtocol = "Secure Digital"};
    EXPECT_FALSE(WorkingDrive::isWritable(TestVolumes::driveUUID, drive, catalog, reader));
    // cardReason gives only the clause; refusal sets the same words into its full sentence.
    EXPECT_EQ(WorkingDrive::cardReason(TestVolumes::driveUUID, drive, catalog, reader), "it's in a card reader");
    EXPECT_EQ(WorkingDrive::refusal(TestVolumes::driveUUID, "Work SSD", drive, catalog, reader),
              (Refusal{RefusalKind::looksLikeCard, "Work SSD",
                       "Veskar won't write to Work SSD: it's in a card reader, so it's treated as a camera card. "
                       "Cards are only ever read."}));
}

TEST_F(WorkingFixture, WhatIsAtTheTopOfAFixedDrive) {
    enter(kWork, "Work", DriveRole::working);
    {
        auto v = volume(kWork, {"Clients", "Archive"});
        // Only the first volume may skip the test. Once one could be made, failing to make a later
        // one is an error, hence the ASSERT_TRUE in the other blocks.
        if (!v->ok()) GTEST_SKIP() << v->skipReason().toStdString();
        EXPECT_TRUE(WorkingDrive::isWritable(kWork, v->mountPoint(), catalog));
    }
    {
        auto v = volume(kWork, {"DCIM/100CANON"});
        ASSERT_TRUE(v->ok());
        EXPECT_FALSE(WorkingDrive::isWritable(kWork, v->mountPoint(), catalog));
        EXPECT_TRUE(WorkingDrive::refusal(kWork, "Work", v->mountPoint(), catalog)
                        .sentence.startsWith("Veskar won't write to Work: it has "));
    }
    {
        // volume() only opens and closes the file, so it is empty and its name is all there is to
        // go by.
        auto v = volume(kWork, {}, {"A001.MOV"});
        ASSERT_TRUE(v->ok());
        // No folders at all at the top, not even the file system's own.
        QDir(v->mountPoint()).rmdir("lost+found");
        EXPECT_FALSE(WorkingDrive::isWritable(kWork, v->mountPoint(), catalog));
        EXPECT_EQ(WorkingDrive::cardReason(kWork, v->mountPoint(), catalog),
                  "it has clips at the top, like a Blackmagic or Atomos recorder");
    }
    {
        // Camera folders and others no layout explains.
        auto v = volume(kWork, {"DCIM/100CANON", "Stuff"});
        ASSERT_TRUE(v->ok());
        EXPECT_FALSE(WorkingDrive::isWritable(kWork, v->mountPoint(), catalog));
        EXPECT_TRUE(WorkingDrive::cardReason(kWork, v->mountPoint(), catalog)
                        ->endsWith(" and Veskar can't find this drive's own folders there"));
        // With the drive's own layout saved and its folders present as well.
        catalog.setSetting("template." + kWork, FolderTemplate::classic(NewShoot::DateStyle::ddmmyy).encoded());
        // DCIM/100CANON is still there, so the saved layout together with these folders is what
        // turns the answer to yes.
        QDir().mkpath(v->mountPoint() + "/2026/Client work/Acme");
        EXPECT_TRUE(WorkingDrive::isWritable(kWork, v->mountPoint(), catalog))
            << WorkingDrive::cardReason(kWork, v->mountPoint(), catalog).value_or("").toStdString();
    }
}

TEST_F(WorkingFixture, FoldersOnThisComputer) {
    QTemporaryDir homeDir;
    const QString oldHome = ComputerFolders::home();
    ComputerFolders::setHome(homeDir.path());
    ComputerFolders::load(catalog);
    // Everything below builds on the resolved home, since the path QTemporaryDir gives may run
    // through a symbolic link.
    const QString home = *ComputerFolders::resolved(homeDir.path());
    ASSERT_TRUE(QDir().mkpath(home + "/Footage/DCIM/100CANON"));
    const ComputerFolders::Root root = ComputerFolders::use(home + "/Footage", catalog, true);

    // Whatever it holds: folders on this computer are never judged as cards.
    EXPECT_TRUE(WorkingDrive::isWritable(root.id, root.path, catalog));
    // A volume's record cannot borrow a folder's facts.
    enter("V", "Volume", DriveRole::working);
    EXPECT_FALSE(WorkingDrive::isWritable("V", root.path, catalog));

    // The folder lives on under another name, but nothing is left at the stored path, and the
    // refusal is now computerFolderMissing instead of notPluggedIn.
    ASSERT_TRUE(QDir().rename(root.path, home + "/Elsewhere"));
    EXPECT_FALSE(WorkingDrive::isWritable(root.id, root.path, catalog));
    EXPECT_EQ(WorkingDrive::refusal(root.id, "Footage", root.path, catalog),
              (Refusal{RefusalKind::computerFolderMissing, "Footage",
                       "Veskar can't find Footage on this computer. Was it moved, renamed or put in the Bin?"}));
    ComputerFolders::setHome(oldHome);
}
