#include "BackupRunning.h"

namespace {

// "Back up after each card" stored on, and the settings unreadable as the model starts.
class AfterCardUnread : public BackupRunning {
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

// The setting unread is not taken for off: a card the user did not tick
// either way, copied meanwhile, is told its backup didn't start (where it was
// left out untold), and the setting is read again with the drives, so a card
// copied once it reads is backed up.
TEST_F(AfterCardUnread, IsToldAndReadAgain) {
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
TEST_F(AfterCardUnread, SetMeanwhileKeepsTheUsersChoice) {
    AppModel& m = startUnread();
    m.backupChoicesKeeping().setAfterCard(false);
    ASSERT_NO_FATAL_FAILURE(readAgain(m));
    EXPECT_FALSE(m.backupChoicesKeeping().choices().afterCard);
    BackupRunner& r = m.backupRunner();
    cardCopyEnds(r, "CARD-1", cardCheck("CARD-1", {}), everyClipCopied(), std::nullopt);
    EXPECT_TRUE(r.jobs().empty());
    EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
}
