// Settings chosen while the catalog's disk is full: a real catalog on a
// volume of its own, filled to its last byte once the model has read it, and
// the window's controls clicked for real (offscreen). What the user chose
// holds until the program quits; the user is told that it was not saved.
#include "Settings.h"

#include "VeskarUI/ChecksOff/ChecksSwitchButton.h"

#include <QFile>

namespace {

const QString notSaved = "That setting couldn't be saved (catalogue: database or disk is full), so it holds only "
                         "until Veskar quits.";

class SettingsNotSaved : public Settings {
protected:
    void SetUp() override {
        Settings::SetUp();
        canSleep = true;
    }
    void TearDown() override {
        view.reset();
        release();
        filler.reset();
        Settings::TearDown();
    }

    // A model over a catalog on a volume of its own (with a working drive, W1,
    // catalogued), once it has read it; false where no volume can be had.
    bool startOnOwnVolume() {
        disk = std::make_unique<TestVolumes::Volume>(TestVolumes::Volume::Type::tmpfs);
        if (!disk->ok()) return false;
        catalogPath = disk->mountPoint() + "/catalog.sqlite";
        {
            Catalog c(catalogPath);
            catalogueDrive(c, "W1", "FAKE Work", DriveRole::working);
        }
        beforeStart = [this](AppModel::Setup& s) { s.catalogPath = catalogPath; };
        AppModel& m = start();
        return finished(m.idle());
    }
    // Fills the volume: the catalog's log is emptied into the file first, so
    // any write from here on needs room the volume no longer has.
    void fill() {
        execOnCatalog(catalogPath, "PRAGMA wal_checkpoint(TRUNCATE)");
        filler = std::make_unique<QFile>(disk->mountPoint() + "/filler");
        ASSERT_TRUE(filler->open(QIODevice::WriteOnly));
        const QByteArray block(64 * 1024, 'x');
        while (filler->write(block) == block.size() && filler->flush()) {
        }
        ASSERT_THROW(Catalog(catalogPath).setSetting("probe", "x"), Catalog::CatalogError) << "the volume is not full";
    }
    // Room again, and the model started afresh over what the catalog kept.
    AppModel& restart() {
        view.reset();
        release();
        filler->remove();
        filler.reset();
        return start();
    }

    std::unique_ptr<TestVolumes::Volume> disk;
    std::unique_ptr<QFile> filler;
    QString catalogPath;
};

// Each control whose setting cannot be saved: the window says so with the
// catalog's reason, the control shows the choice in force for this run, and
// the next start has the choice stored before.
TEST_F(SettingsNotSaved, AChoiceThatCantBeSavedIsToldAndHoldsForThisRun) {
    const struct {
        const char* control;
        SettingsPage page;
        std::function<bool(AppModel&)> chosen;  // the choice clicked is in force
    } cases[] = {
        {"xmlSwitch", SettingsPage::main(), [](AppModel& m) { return !m.copyOptions().copiesXML(); }},
        {"sortSwitch", SettingsPage::main(), [](AppModel& m) { return !m.sortSettings().popsUp(); }},
        {"backupSwitch", SettingsPage::main(), [](AppModel& m) { return m.sidebar().showBackups(); }},
        {"knowWhole", SettingsPage::drive("W1"), [](AppModel& m) { return m.gettingToKnow().knowsWholeDrive("W1"); }},
    };
    if (!startOnOwnVolume()) GTEST_SKIP() << disk->skipReason().toStdString();
    fill();
    open(model());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        view->setPage(c.page);
        auto* control = find<QAbstractButton>(c.control);
        ASSERT_NE(control, nullptr);
        const bool wasChecked = control->isChecked();
        click(control);
        ASSERT_TRUE(finished(model().idle()));
        EXPECT_EQ(label("settingsMessage"), notSaved);
        EXPECT_TRUE(find<QLabel>("settingsMessage")->isVisible());
        EXPECT_TRUE(c.chosen(model()));
        if (auto* shown = find<QAbstractButton>(c.control); shown && shown->isCheckable()) {
            EXPECT_NE(shown->isChecked(), wasChecked);
        } else {
            EXPECT_EQ(find<KnowRow>("knowRow")->wholeButton(), nullptr) << "the whole drive is asked for this run";
        }
        model().messages().dismiss();
    }

    AppModel& again = restart();
    for (const auto& c : cases) EXPECT_FALSE(c.chosen(again)) << c.control;
}

// Checks switched off from the main window's header while the disk is full:
// they are off for this run (the switch says so), and the user is told that
// the next start has them on.
TEST_F(SettingsNotSaved, ChecksOffThatCantBeSavedAreToldAndHoldForThisRun) {
    if (!startOnOwnVolume()) GTEST_SKIP() << disk->skipReason().toStdString();
    fill();
    {
        ChecksSwitchButton button(model());
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        ASSERT_TRUE(finished(model().idle()));
        EXPECT_TRUE(model().asleep());
        EXPECT_EQ(button.accessibleDescription(), "Off");
        EXPECT_EQ(model().messages().sentence(), notSaved);
    }

    EXPECT_FALSE(restart().asleep());
}

}  // namespace
