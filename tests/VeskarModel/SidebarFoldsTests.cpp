// Sidebar folds and the backup-checks switch: two catalog settings, read once and cached.
#include "Harness.h"

namespace {

class SidebarFolds : public ModelFixture {
protected:
    // The stored setting, once the model's writes off the GUI thread have landed.
    std::optional<QString> stored(const QString& key) {
        if (started()) {
            EXPECT_TRUE(finished(model().idle()));
        }
        Catalog c(space.catalogPath());
        return c.setting(key);
    }
};

TEST_F(SidebarFolds, FoldsAreStoredSortedAndReadLeniently) {
    AppModel& m = start();
    int changes = 0;
    QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) { changes += f == AppModel::Field::sidebarFolded; });
    m.sidebar().setSectionOpen("recent", false);
    m.sidebar().setSectionOpen("backups", false);
    EXPECT_EQ(stored("sidebar.folded"), QString("backups,recent"));
    EXPECT_EQ(changes, 2);
    m.sidebar().setSectionOpen("backups", false);  // already folded: nothing written, nothing announced
    EXPECT_EQ(changes, 2);
    m.sidebar().setSectionOpen("backups", true);
    m.sidebar().setSectionOpen("recent", true);
    EXPECT_EQ(stored("sidebar.folded"), std::nullopt);
    EXPECT_TRUE(m.sidebar().sectionOpen("recent"));

    release();
    {
        Catalog c(space.catalogPath());
        c.setSetting("sidebar.folded", QString(",recent,,"));
    }
    AppModel& again = start();
    EXPECT_EQ(again.sidebar().foldedSections(), QSet<QString>{"recent"});
    EXPECT_FALSE(again.sidebar().sectionOpen("recent"));
    EXPECT_TRUE(again.sidebar().sectionOpen("working"));
}

TEST_F(SidebarFolds, BackupChecksSwitch) {
    AppModel& m = start();
    EXPECT_FALSE(m.sidebar().showBackups());
    EXPECT_EQ(stored("backups.checks"), std::nullopt);  // reading writes nothing
    m.sidebar().setShowBackups(true);
    EXPECT_EQ(stored("backups.checks"), QString("on"));
    m.sidebar().setShowBackups(false);
    EXPECT_EQ(stored("backups.checks"), std::nullopt);

    release();
    {
        Catalog c(space.catalogPath());
        c.setSetting("backups.checks", QString("yes"));  // anything but "on" is off
    }
    EXPECT_FALSE(start().sidebar().showBackups());
}

}  // namespace
