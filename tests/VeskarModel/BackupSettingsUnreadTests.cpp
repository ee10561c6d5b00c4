#include "BackupRunning.h"

// Backup settings that cannot be read as the model starts are not taken for
// settings never stored.

namespace {

// "Back up after each card" stored on, backups to the backup drive on and
// going inside its folder "Backups", and the settings unreadable as the
// model starts.
class SettingsUnread : public BackupRunning {
protected:
    AppModel& startUnread() {
        {
            Catalog c(space.catalogPath());
            BackupTo::setAfterCard(true, c);
        }
        execOnCatalog(space.catalogPath(), "ALTER TABLE settings RENAME TO settings_away;");
        AppModel& m = start();
        EXPECT_TRUE(finished(m.idle()));
        return m;
    }

    // The settings read again, with the drives.
    void readAgain(AppModel& m) {
        execOnCatalog(space.catalogPath(), "ALTER TABLE settings_away RENAME TO settings;");
        ASSERT_TRUE(finished(m.refreshOffThread()));
        ASSERT_TRUE(finished(m.idle()));
    }
};

}  // namespace

// "Back up after each card" unread is not taken for off: a card the user did
// not tick either way, copied meanwhile, is told its backup didn't start
// (where it was left out untold), and the setting is read again with the
// drives, so a card copied once it reads is backed up.
TEST_F(SettingsUnread, BackingUpAfterEachCardIsToldAndReadAgain) {
    AppModel& m = startUnread();
    BackupRunner& r = m.backupRunner();
    cardCopyEnds(r, "CARD-1", cardCheck("CARD-1", {}), everyClipCopied(), std::nullopt);
    EXPECT_TRUE(r.jobs().empty());
    ASSERT_TRUE(r.result()) << "the card's backup was left out untold";
    EXPECT_EQ(*r.result(), QStringList{"Backing CARD-1 to FAKE-VAULT didn't start."});

    ASSERT_NO_FATAL_FAILURE(readAgain(m));
    EXPECT_TRUE(m.backupChoicesKeeping().choices().afterCard) << "the stored setting was never read again";
    r.setResult(std::nullopt);
    cardCopyEnds(r, "CARD-2", cardCheck("CARD-2", {}), everyClipCopied(), std::nullopt);
    ASSERT_EQ(r.jobs().size(), 1u) << "a card copied once the setting reads is not backed up";
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
    expectWeddingBackedUp(vault->mountPoint());
}

// The user's own choice, made while the stored one could not be read, is not
// undone when the stored one reads again.
TEST_F(SettingsUnread, BackingUpAfterEachCardSetMeanwhileKeepsTheUsersChoice) {
    AppModel& m = startUnread();
    m.backupChoicesKeeping().setAfterCard(false);
    ASSERT_NO_FATAL_FAILURE(readAgain(m));
    EXPECT_FALSE(m.backupChoicesKeeping().choices().afterCard);
    BackupRunner& r = m.backupRunner();
    cardCopyEnds(r, "CARD-1", cardCheck("CARD-1", {}), everyClipCopied(), std::nullopt);
    EXPECT_TRUE(r.jobs().empty());
    EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
}

// Where backups go on a backup drive whose settings could not be read is not
// the working drive's own folders: the backup of a project queued then (one
// allowed to make folders above the projects) is told as one that didn't
// start, and nothing is made or copied outside the folder chosen for backups.
TEST_F(SettingsUnread, APlaceThatCannotBeReadIsNoPlaceOfItsOwn) {
    AppModel& m = startUnread();
    BackupRunner& r = m.backupRunner();
    BackupJob wedding = weddingJob(vaultId);
    wedding.aboveOK = true;
    r.start(wedding, false);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    EXPECT_EQ(runnerFilesUnder(vault->mountPoint()), QStringList{}) << "copied where backups don't go";
    EXPECT_FALSE(QFileInfo::exists(vault->mountPoint() + "/2025")) << "folders made where backups don't go";
    ASSERT_TRUE(r.result()) << "the backup ended untold";
    EXPECT_EQ(*r.result(), QStringList{"Backing 31.05.25 Wedding to FAKE-VAULT didn't start."});
}
