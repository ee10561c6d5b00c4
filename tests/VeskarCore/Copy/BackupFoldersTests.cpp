/*
 * Runs BackupFolders::make against a really mounted volume and checks both what it returns or
 * throws and which folders are on the drive afterwards. The fixture mounts the volume, catalogues
 * it and prepares a plan aimed at it; each test then changes the plan, the catalog or the disk and
 * calls make, directly or through refusal(). Refusals by rule arrive as ShootError sentences,
 * failures of the system as std::system_error. Later steps in a test often rely on folders that
 * earlier calls left behind.
 */
#include "VeskarCore/Shoots/ShootTestDrive.h"
#include "VeskarCore/Copy/BackupPlan.h"
#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarCore/Files/VolumeHardware.h"
#include "VeskarCore/Copy/BackupFolders.h"
#include "VeskarCore/Folders/ShootError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <system_error>

using ShootTest::foldersUnder;
using ShootTest::makeFile;
using ShootTest::makeFolders;

namespace {

// A backup drive: a private ext4 volume catalogued with the backup role.
class BackupDrive : public ::testing::Test {
protected:
    void SetUp() override {
        volume_ = std::make_unique<TestVolumes::Volume>(TestVolumes::Volume::Type::ext4,
                                                        TestVolumes::Volume::Options{.name = "FAKE_VAULT"});
        // A skip in SetUp also keeps the test body from running, so no test meets an empty mount
        // or a null catalog.
        if (!volume_->ok()) GTEST_SKIP() << volume_->skipReason().toStdString();
        mount = volume_->mountPoint();
        // The uuid is read back from the mounted volume, so the catalog row and the plan's target
        // both name the drive that is really there.
        uuid = ReadOnlyFile::volumeInfo(mount).uuid;
        catalog = std::make_unique<Catalog>(dir_.filePath("catalog.sqlite"));
        catalog->upsertDrive(DriveRecord{.uuid = uuid, .name = "Vault", .role = DriveRole::backup, .fileSystem = "ext4",
                                         .lastMount = mount});
        plan.copy.target = VerifiedCopy::Drive{"Vault", uuid, mount};
        plan.copy.source = VerifiedCopy::BackupSource{};
    }

    // Really runs make, so folders made before a refusal stay on the drive. Only ShootError is
    // turned into text; a std::system_error passes through to the test.
    QString refusal(bool confirmed = true, bool above = true) {
        try {
            BackupFolders::make(plan, *catalog, confirmed, above);
        } catch (const NewShoot::ShootError& e) {
            return e.description;
        }
        return "(no error)";
    }

    QString mount, uuid;
    std::unique_ptr<Catalog> catalog;
    BackupTo::Plan plan;

private:
    QTemporaryDir dir_;
    std::unique_ptr<TestVolumes::Volume> volume_;
};

}  // namespace

TEST_F(BackupDrive, MakesTheMissingFoldersParentsFirst) {
    makeFolders(mount, {"2025"});
    plan.missingAbove = {"2025", "2025/Client work"};
    // "2025" is listed as missing although it exists, as when a folder appears after the plan was
    // made.
    plan.missing = {"2025", "2025/Client work", "2025/Client work/Acme", "2025/Client work/Acme/Shoot"};
    EXPECT_EQ(refusal(false), "Not made: you haven't clicked Back up.");
    EXPECT_EQ(refusal(true, false),
              "Not made: 2025, 2025/Client work isn't on Vault yet, and you haven't said to make it.");
    EXPECT_EQ(foldersUnder(mount), QStringList{"2025"});

    // The folder already there is passed over and not listed.
    EXPECT_EQ(BackupFolders::make(plan, *catalog, true, true),
              (QStringList{"2025/Client work", "2025/Client work/Acme", "2025/Client work/Acme/Shoot"}));
    EXPECT_EQ(foldersUnder(mount), (QStringList{"2025", "2025/Client work", "2025/Client work/Acme",
                                                "2025/Client work/Acme/Shoot"}));
    // Nothing above the projects missing: no say needed.
    plan.missingAbove.clear();
    // Its parent was made by the call above. Making the same plan twice is harmless: the second
    // call finds the folder and returns an empty list.
    plan.missing = {"2025/Client work/Beta"};
    EXPECT_EQ(BackupFolders::make(plan, *catalog, true, false), QStringList{"2025/Client work/Beta"});
    EXPECT_EQ(BackupFolders::make(plan, *catalog, true, false), QStringList{});
}

TEST_F(BackupDrive, OnlyWhereBackupsGo) {
    makeFolders(mount, {"Backups", "Elsewhere"});
    makeFile(mount + "/Backups/file");
    ASSERT_TRUE(QFile::link(mount + "/Elsewhere", mount + "/Backups/Linked"));
    plan.copy.source = VerifiedCopy::BackupSource{.base = "Backups", .roots = {"Old/Acme"}};

    // Paths are taken in order, each judged when its turn comes: Backups/Acme is made before
    // Elsewhere/Acme is refused, hence the count of 1.
    plan.missing = {"Backups/Acme", "Elsewhere/Acme"};
    EXPECT_EQ(refusal(), "Not made: Elsewhere/Acme isn't where backups go on Vault. Made so far: 1 empty folder(s).");
    // Folders made before the refusal stay, and the sentence says so.
    EXPECT_TRUE(QFileInfo(mount + "/Backups/Acme").isDir());

    // The base itself is not a place to make, only what lies below it. The second path begins with
    // the base but climbs out through "..", so matching the opening text would not be enough.
    for (const QString& p : {QString("Backups"), QString("Backups/../Elsewhere/x"), QString("DCIM/x")}) {
        plan.missing = {p};
        EXPECT_EQ(refusal(), "Not made: " + p + " isn't where backups go on Vault.");
    }
    plan.missing = {"Backups/file"};
    EXPECT_EQ(refusal(), "Not made: Backups/file on Vault isn't a folder.");
    // The link leads to a real folder on the same drive and is still refused: links are not
    // followed.
    plan.missing = {"Backups/Linked"};
    EXPECT_EQ(refusal(), "Not made: Backups/Linked on Vault isn't a folder.");
    // A root the backup follows.
    plan.missing = {"Old", "Old/Acme", "Old/Acme/Day 2"};
    EXPECT_EQ(refusal(), "Not made: Old isn't where backups go on Vault.");
    makeFolders(mount, {"Old"});
    // Unlike the base, a followed root may itself be made, but its parent may not, so the test had
    // to make Old first.
    plan.missing = {"Old/Acme", "Old/Acme/Day 2"};
    EXPECT_EQ(BackupFolders::make(plan, *catalog, true, true), (QStringList{"Old/Acme", "Old/Acme/Day 2"}));

    // A parent the plan left out: the system's own error.
    plan.missing = {"Backups/Beta/Day 1"};
    // Backups/Beta is neither on the drive nor in the list, and make creates no parents by itself.
    EXPECT_THROW(BackupFolders::make(plan, *catalog, true, true), std::system_error);
    // After a folder was made, the system's reason first, then what was made.
    plan.missing = {"Backups/Gamma", "Backups/Beta/Day 1"};
    try {
        BackupFolders::make(plan, *catalog, true, true);
        ADD_FAILURE() << "made";
    } catch (const std::system_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), mount + "/Backups/Beta/Day 1: No such file or directory. Made so far: 1 "
                                                       "empty folder(s).");
    }
    EXPECT_TRUE(QFileInfo(mount + "/Backups/Gamma").isDir());
}

TEST_F(BackupDrive, NeverThroughTheFenceOrOntoAnotherDrive) {
    makeFolders(mount, {"Backups/Acme"});
    plan.copy.source = VerifiedCopy::BackupSource{.base = "Backups"};
    TestVolumes::Volume::Options o;
    // The second volume is mounted over a folder inside the base, so the path is allowed by its
    // text and only the drive it lands on gives it away.
    o.at = mount + "/Backups/Acme";
    TestVolumes::Volume inner(TestVolumes::Volume::Type::tmpfs, o);
    if (!inner.ok()) GTEST_SKIP() << inner.skipReason().toStdString();
    plan.missing = {"Backups/Acme/Day 1"};
    const QString text = refusal();
    EXPECT_TRUE(text.startsWith("Not made: ") && text.endsWith(" is on another drive, so Veskar won't write there."))
        << text.toStdString();
    // The refusal comes before anything is written to the inner volume.
    EXPECT_EQ(QDir(inner.mountPoint()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

TEST_F(BackupDrive, OnlyTheBackupDriveItselfAndNeverACard) {
    plan.missing = {"Acme"};
    const QString unplugged = "Not made: Vault isn't plugged in as a backup drive.";
    // A plan whose source is a card is refused even with the right drive plugged in. Each
    // condition here is broken alone and then restored, so the shared sentence has one cause at a
    // time.
    plan.copy.source = VerifiedCopy::CardSource{};
    EXPECT_EQ(refusal(), unplugged);
    plan.copy.source = VerifiedCopy::BackupSource{};

    // Another volume's uuid at this mount, or this drive as a working drive.
    plan.copy.target.uuid = "0f0e0d0c-0b0a-4909-8807-060504030201";
    EXPECT_EQ(refusal(), unplugged);
    plan.copy.target.uuid = uuid;
    catalog->setRole(uuid, DriveRole::working);
    EXPECT_EQ(refusal(), unplugged);
    catalog->setRole(uuid, DriveRole::backup);

    // The same drive in a card reader looks like a camera card: never a write target.
    const VolumeHardware reader{.removable = true, .ejectable = true, .deviceProtocol = "Secure Digital"};
    // Same uuid, mount and catalog in both calls; the hardware passed in is all that turns the
    // answer.
    EXPECT_TRUE(BackupTo::isWritable(uuid, mount, *catalog));
    EXPECT_FALSE(BackupTo::isWritable(uuid, mount, *catalog, reader));
    // A camera's folders at the top and nothing else: a card too.
    QDir(mount).rmdir("lost+found");
    makeFolders(mount, {"DCIM/100CANON"});
    EXPECT_EQ(refusal(), unplugged);
    // Acme is absent, so the refusal wrote nothing.
    EXPECT_EQ(foldersUnder(mount), (QStringList{"DCIM", "DCIM/100CANON"}));
}
