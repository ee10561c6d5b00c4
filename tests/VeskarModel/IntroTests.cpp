#include "Harness.h"
#include "VeskarModel/Setup/IntroFlow.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"
#include "SetupTree.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/Popover.h"

#include <thread>

namespace {

using IntroStage = AppModel::IntroStep;

class Intro : public ModelFixture {
protected:
    AppModel& started() {
        AppModel& m = start();
        m.sortSettings().setHome(homeWithDownloads());
        m.hooks().loginAndUpdates.setOpenAtLogin = recordingOpenAtLogin(record);
        return m;
    }
    // The stored setting, once the model's writes off the GUI thread have landed.
    std::optional<QString> introSetting() {
        EXPECT_TRUE(finished(model().idle()));
        return model().catalog().setting("intro.done");
    }
};

// The steps move as the table says; a step number outside 1…6 is no step.
TEST_F(Intro, StepsMoveAsTheTableSays) {
    beforeStart = [](AppModel::Setup& setup) {
        setup.introLastPages = {{"one", std::nullopt, {}}, {"two", std::nullopt, {}}};
    };
    AppModel& m = started();
    struct Move {
        const char* what;
        std::function<void()> act;
        std::optional<IntroStage> step;
        int64_t page = 0;
    };
    const std::vector<Move> moves{
        {"start", [&] { m.introFlow().startIntro(false); }, IntroStage::welcome},
        {"back on welcome", [&] { m.introFlow().introBack(); }, IntroStage::welcome},
        {"next", [&] { m.introFlow().introNext(); }, IntroStage::access},
        {"back", [&] { m.introFlow().introBack(); }, IntroStage::welcome},
        {"next", [&] { m.introFlow().introNext(); }, IntroStage::access},
        {"next", [&] { m.introFlow().introNext(); }, IntroStage::drive},
        {"back", [&] { m.introFlow().introBack(); }, IntroStage::access},
        {"next", [&] { m.introFlow().introNext(); }, IntroStage::drive},
        {"next on drive", [&] { m.introFlow().introNext(); }, IntroStage::drive},
        {"folder on this computer", [&] { m.introFlow().introUseComputer(); }, IntroStage::computerFolder},
        {"back from the folder", [&] { m.introFlow().introBack(); }, IntroStage::drive},
        {"folder again", [&] { m.introFlow().introUseComputer(); }, IntroStage::computerFolder},
        {"not now", [&] { m.introFlow().introNotNow(); }, IntroStage::allSet},
        {"last pages", [&] { m.introFlow().introShowLastPage(); }, IntroStage::more, 0},
        {"next page", [&] { m.introFlow().introNextPage(); }, IntroStage::more, 1},
        {"next on the last page", [&] { m.introFlow().introNextPage(); }, IntroStage::more, 1},
        {"previous page", [&] { m.introFlow().introPreviousPage(); }, IntroStage::more, 0},
        {"previous on the first page", [&] { m.introFlow().introPreviousPage(); }, IntroStage::allSet, 0},
        {"finish", [&] { m.introFlow().finishIntro(); }, std::nullopt},
        {"start once done", [&] { m.introFlow().startIntro(false); }, std::nullopt},
        {"start forced", [&] { m.introFlow().startIntro(true); }, IntroStage::welcome},
    };
    for (const Move& move : moves) {
        move.act();
        EXPECT_EQ(m.introFlow().intro(), move.step) << move.what;
        EXPECT_EQ(m.introFlow().introMorePage(), move.page) << move.what;
    }
    EXPECT_EQ(record->of("showSetup").size(), 2);
    EXPECT_EQ(ModelRecords::introStep(0), std::nullopt);
    EXPECT_EQ(ModelRecords::introStep(7), std::nullopt);
    EXPECT_EQ(ModelRecords::introStep(4), IntroStage::computerFolder);
}

// With checks off a first launch still welcomes the user (checks can be
// switched off before the intro was ever finished), but the settings' "Show"
// brings no intro back while they are off.
TEST_F(Intro, WithChecksOffOnlyTheFirstWelcomeComes) {
    canSleep = true;
    Catalog(space.catalogPath()).setSetting("checks.asleep", QString("on"));
    AppModel& m = started();
    ASSERT_TRUE(m.asleep());
    m.introFlow().startIntro(false);
    EXPECT_EQ(m.introFlow().intro(), IntroStage::welcome);
    m.introFlow().finishIntro();
    ASSERT_EQ(m.introFlow().intro(), std::nullopt);
    m.introFlow().startIntro(true);
    EXPECT_EQ(m.introFlow().intro(), std::nullopt);
}

// The drives offered: working drives first (under the catalog's name), other
// drives with their model and medium, cards last whatever they are called.
// A card cannot be taken; a new drive is assigned the working role and its
// folder set-up opens, marked as from the intro; the intro is then done.
TEST_F(Intro, DrivesAreOfferedFromTheMountedVolumes) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    MountedVolume fresh(space.volumeRoot(), "FAKE-NEW");
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume old(space.volumeRoot(), "FAKE-OLD");
    REQUIRE_VOLUME(work);
    REQUIRE_VOLUME(fresh);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(old);
    {
        Catalog c(space.catalogPath());
        DriveRecord w = catalogueVolume(c, work.mountPoint(), DriveRole::working);
        w.name = "FAKE-Studio";
        c.upsertDrive(w);
        catalogueVolume(c, old.mountPoint(), DriveRole::card);
    }
    // By value: the model may look at the volumes off the GUI thread until the
    // fixture ends it, after these volumes are gone.
    facts->answerHardware([freshAt = fresh.mountPoint(), cardAt = card.mountPoint()](
                              const QString& mount) -> std::optional<VolumeHardware> {
        VolumeHardware h;
        if (mount == freshAt) {
            h.model = QString("Samsung T7");
            h.medium = MediumType::ssd;
        }
        if (mount == cardAt) h.deviceProtocol = QString("Secure Digital");
        return h;
    });
    AppModel& m = started();
    ASSERT_TRUE(finished(m.idle()));
    const QString cardText = "SD card \u00B7 cards aren't working drives";
    const std::vector<AppModel::IntroDrive> expected{
        {work.uuid, m.drive(work.uuid)->name, "Drive", work.mountPoint(), false, true},
        {fresh.uuid, "FAKE-NEW", "Samsung T7 \u00B7 SSD", fresh.mountPoint(), false, false},
        {card.uuid, "FAKE-CARD", cardText, card.mountPoint(), true, false},
        {old.uuid, "FAKE-OLD", cardText, old.mountPoint(), true, false},
    };
    ASSERT_TRUE(finished(m.introFlow().readIntroDrives()));
    ASSERT_TRUE(m.introFlow().introOffered());
    EXPECT_EQ(*m.introFlow().introOffered(), expected);

    m.introFlow().startIntro(false);
    m.introFlow().introNext();
    {
        // Coming to the drive page reads the volumes off the GUI thread; the pick lands with them.
        const int64_t before = CatalogThreadGuard::forbiddenUses();
        {
            const CatalogThreadGuard::Forbid noCatalog;
            m.introFlow().introNext();
        }
        EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "the drive page's pick read the catalog";
    }
    EXPECT_FALSE(m.introFlow().introPick());
    ASSERT_TRUE(runUntil([&] { return m.introFlow().introPick().has_value(); }));
    EXPECT_EQ(m.introFlow().introPick(), work.uuid);
    // A pick made before the volumes land stands.
    m.introFlow().introBack();
    m.introFlow().introNext();
    m.introFlow().setIntroPick(fresh.uuid);
    ASSERT_TRUE(finished(m.introFlow().readIntroDrives()));
    EXPECT_EQ(m.introFlow().introPick(), fresh.uuid);
    // Back to the access page and on again: the drive picked is still picked.
    m.introFlow().introBack();
    m.introFlow().introNext();
    ASSERT_TRUE(finished(m.introFlow().readIntroDrives()));
    EXPECT_EQ(m.introFlow().introPick(), fresh.uuid);

    record->calls.clear();
    m.introFlow().introUse(expected[2]);
    EXPECT_EQ(m.introFlow().intro(), IntroStage::drive);
    EXPECT_FALSE(m.introFlow().introChosen());
    EXPECT_TRUE(record->calls.isEmpty());

    m.introFlow().introUse(expected[1]);
    ASSERT_TRUE(runUntil([&] { return m.setup().folderSetup().has_value(); }));  // once the drives are read again
    const std::optional<DriveRecord> taken = m.catalog().drive(fresh.uuid);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->role, DriveRole::working);
    EXPECT_EQ(taken->name, "FAKE-NEW");
    EXPECT_EQ(m.introFlow().introChosen(), fresh.uuid);
    ASSERT_TRUE(m.setup().folderSetup());
    EXPECT_EQ(m.setup().folderSetup()->drive, fresh.uuid);
    EXPECT_TRUE(m.setup().folderSetup()->fromIntro);
    EXPECT_FALSE(m.introFlow().intro());
    EXPECT_EQ(introSetting(), "yes");
    ASSERT_TRUE(finished(m.idle()) && drained());  // switched on off the GUI thread
    EXPECT_EQ(record->of("setOpenAtLogin"), QStringList{"setOpenAtLogin on"});
    ASSERT_TRUE(finished(m.downloadsWatch().settled(), 10000));
    EXPECT_TRUE(m.downloadsWatch().watching());
    EXPECT_TRUE(runUntil([&] { return m.setup().setupScansRunning() == 0; }));
    m.setup().finishFolderSetup();

    // A working drive that already has a layout: all set once it is read,
    // off the GUI thread.
    FolderTemplate::classic(NewShoot::DateStyle::iso).save(work.uuid, m.catalog());
    m.introFlow().startIntro(true);
    const auto stage = m.introFlow().intro();
    const int64_t before = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        m.introFlow().introUse(expected[0]);
        EXPECT_EQ(m.introFlow().intro(), stage) << "nothing is shown before the layout lands";
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "choosing the drive read its layout on the GUI thread";
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(m.introFlow().intro(), IntroStage::allSet);
    EXPECT_EQ(m.sheetFacts().driveLayout(work.uuid), FolderTemplate::classic(NewShoot::DateStyle::iso));
    EXPECT_FALSE(m.setup().folderSetup());
    EXPECT_EQ(m.introFlow().allSetDrive()->uuid, work.uuid);
    m.introFlow().allSetChangeFolders();
    EXPECT_FALSE(m.introFlow().intro());
    ASSERT_TRUE(m.setup().folderSetup());
    EXPECT_TRUE(m.setup().folderSetup()->fromSettings);
}

// A drive taken from a list shown before it turned out to be a card is
// refused by the assignment and gets no folder set-up.
TEST_F(Intro, ACardTakenFromAStaleListGetsNoFolderSetup) {
    MountedVolume cam(space.volumeRoot(), "FAKE-CAM");
    REQUIRE_VOLUME(cam);
    AppModel& m = started();
    ASSERT_TRUE(makeTree(cam.mountPoint(), {"DCIM/100CANON/IMG_0001.JPG"}));
    ASSERT_TRUE(finished(m.volumeJudging().seen(cam.mountPoint(), true)));
    m.introFlow().startIntro(false);
    m.introFlow().introUse({cam.uuid, "FAKE-CAM", "Drive", cam.mountPoint(), false, false});
    ASSERT_TRUE(finished(m.idle()));  // taken up off the GUI thread
    EXPECT_EQ(m.catalog().drive(cam.uuid)->role, DriveRole::card);
    ASSERT_TRUE(m.messages().sentence());
    EXPECT_TRUE(m.messages().sentence()->endsWith("it can't be a working drive."));
    EXPECT_FALSE(m.setup().folderSetup());
    EXPECT_EQ(m.introFlow().intro(), IntroStage::allSet);
    ASSERT_TRUE(finished(m.idle()));
}

// A drive chosen on the drive page is taken up off the GUI thread. Left
// before that lands (Back, Not now, or the window closed), the drive is still
// kept as the working drive it was chosen as, but no folder set-up opens for
// it: the window closed stays closed, and the page the user went to stays.
// Chosen twice (a double click), its folder set-up opens once the first
// take-up lands, as for one click.
TEST_F(Intro, ADriveChosenAndLeftBeforeItIsTakenUpOpensNoFolderSetup) {
    MountedVolume fresh(space.volumeRoot(), "FAKE-NEW");
    MountedVolume known(space.volumeRoot(), "FAKE-KNOWN");
    REQUIRE_VOLUME(fresh);
    REQUIRE_VOLUME(known);
    struct Case {
        const char* what;
        MountedVolume* volume;
        std::function<void(AppModel&)> leave;
        std::optional<IntroStage> step;
        bool setUp = false;
    };
    const auto useAgain = [](MountedVolume& v) {
        return [&v](AppModel& m) { m.introFlow().introUse({v.uuid, "FAKE", "Drive", v.mountPoint(), false, false}); };
    };
    const std::vector<Case> cases{
        {"new drive, back", &fresh, [](AppModel& m) { m.introFlow().introBack(); }, IntroStage::access},
        {"new drive, not now", &fresh, [](AppModel& m) { m.introFlow().introNotNow(); }, IntroStage::allSet},
        {"new drive, window closed", &fresh, [](AppModel& m) { m.setupWindowClosed(); }, std::nullopt},
        {"working drive, back", &known, [](AppModel& m) { m.introFlow().introBack(); }, IntroStage::access},
        {"working drive, window closed", &known, [](AppModel& m) { m.setupWindowClosed(); }, std::nullopt},
        {"new drive, chosen twice", &fresh, useAgain(fresh), std::nullopt, true},
        {"working drive, chosen twice", &known, useAgain(known), std::nullopt, true},
    };
    for (const Case& c : cases) {
        release();
        {
            Catalog catalog(space.catalogPath());
            catalog.removeDrive(fresh.uuid);  // new again
            catalogueVolume(catalog, known.mountPoint(), DriveRole::working);  // with no layout saved
        }
        AppModel& m = started();
        ASSERT_TRUE(finished(m.idle()));
        m.introFlow().startIntro(true);
        m.introFlow().introNext();
        m.introFlow().introNext();
        ASSERT_EQ(m.introFlow().intro(), IntroStage::drive) << c.what;
        m.introFlow().introUse({c.volume->uuid, "FAKE", "Drive", c.volume->mountPoint(), false, false});
        c.leave(m);
        record->calls.clear();
        ASSERT_TRUE(finished(m.idle())) << c.what;
        EXPECT_EQ(m.setup().folderSetup().has_value(), c.setUp) << c.what;
        if (c.setUp) {
            EXPECT_EQ(m.setup().folderSetup()->drive, c.volume->uuid) << c.what;
        }
        EXPECT_EQ(record->of("showSetup").isEmpty(), !c.setUp) << c.what << ": the window came back";
        EXPECT_EQ(m.introFlow().intro(), c.step) << c.what;
        const std::optional<DriveRecord> kept = m.catalog().drive(c.volume->uuid);
        ASSERT_TRUE(kept) << c.what;
        EXPECT_EQ(kept->role, DriveRole::working) << c.what;
    }
}

// First-time completion happens once; the unconditional form every time.
// Closing the window ends the intro without writing anything.
TEST_F(Intro, CompletionFormsAndClosingTheWindow) {
    struct Case {
        const char* what;
        std::optional<QString> before;  // stored when the model starts
        std::function<void(AppModel&)> act;
        bool completes;
        std::optional<IntroStage> step;
    };
    const std::vector<Case> cases{
        {"finish, never done", std::nullopt, [](AppModel& m) { m.introFlow().finishIntro(); }, true, std::nullopt},
        {"finish, done", "yes", [](AppModel& m) { m.introFlow().finishIntro(); }, false, std::nullopt},
        {"finish, another value", "no", [](AppModel& m) { m.introFlow().finishIntro(); }, true, std::nullopt},
        {"no last pages, done", "yes", [](AppModel& m) { m.introFlow().introShowLastPage(); }, false, std::nullopt},
        {"not now, done", "yes", [](AppModel& m) { m.introFlow().introNotNow(); }, true, IntroStage::allSet},
        {"not now, never done", std::nullopt, [](AppModel& m) { m.introFlow().introNotNow(); }, true, IntroStage::allSet},
    };
    for (const Case& c : cases) {
        release();
        Catalog(space.catalogPath()).setSetting("intro.done", c.before);
        AppModel& m = started();
        EXPECT_EQ(m.introDone(), c.before == QString("yes")) << c.what << ": read with start-up";
        m.introFlow().startIntro(true);
        m.downloadsWatch().stop();
        record->calls.clear();
        c.act(m);
        EXPECT_EQ(m.introFlow().intro(), c.step) << c.what;
        EXPECT_EQ(m.introDone(), c.completes || c.before == QString("yes")) << c.what << ": kept at once";
        ASSERT_TRUE(finished(m.idle()) && drained());
        EXPECT_EQ(introSetting(), c.completes ? std::optional<QString>("yes") : c.before) << c.what;
        EXPECT_EQ(record->of("setOpenAtLogin"), c.completes ? QStringList{"setOpenAtLogin on"} : QStringList{}) << c.what;
        ASSERT_TRUE(finished(m.downloadsWatch().settled(), 10000));
        EXPECT_EQ(m.downloadsWatch().watching(), c.completes) << c.what;
    }

    release();
    Catalog(space.catalogPath()).setSetting("intro.done", std::nullopt);
    AppModel& m = started();
    m.introFlow().startIntro(false);
    m.computerFolders().setComputerSetup(true);
    record->calls.clear();
    m.setupWindowClosed();
    EXPECT_FALSE(m.introFlow().intro());
    EXPECT_FALSE(m.computerFolders().computerSetup());
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(introSetting());
    EXPECT_TRUE(record->calls.isEmpty());
}

// The shell's answers about notifications may come on another thread; they
// land on the model's.
TEST_F(Intro, NotificationAnswersLandOnTheModelsThread) {
    AppModel& m = started();
    std::vector<std::thread> shell;
    m.hooks().notifications.notificationsAllowed = [&](std::function<void(std::optional<bool>)> done) {
        shell.emplace_back([done] { done(true); });
    };
    m.hooks().notifications.requestNotifications = [&](std::function<void(bool)> done) {
        shell.emplace_back([done] { done(false); });
    };
    m.introFlow().startIntro(false);
    EXPECT_TRUE(runUntil([&] { return m.introFlow().notificationsOK() == true; }));
    m.introFlow().allowNotifications();
    EXPECT_TRUE(runUntil([&] { return m.introFlow().notificationsOK() == false; }));
    for (std::thread& t : shell) t.join();
}

// A pop-up asked for while the intro or a folder set-up shows waits (only the
// latest); once both have gone it goes ahead for a connected card with a
// check result, or while a role question waits, and is dropped otherwise.
TEST_F(Intro, OnlyTheLatestPopUpIsHeldAndReleasedWhenItStillMatters) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    ASSERT_TRUE(makeTree(card.mountPoint(), {"DCIM/100CANON/IMG_0001.JPG"}));
    DriveRecord unplugged;
    {
        Catalog c(space.catalogPath());
        catalogueVolume(c, card.mountPoint(), DriveRole::card);
        unplugged = catalogueDrive(c, "W-ID", "FAKE-W", DriveRole::working);
    }
    AppModel& m = started();
    ASSERT_TRUE(finished(m.idle()));
    setCheck(m, card.uuid, Check1Result{});

    m.popover().popUpOrHold("now");
    EXPECT_EQ(record->of("needsAttention"), QStringList{"needsAttention now"});

    struct Case {
        QString key;
        bool rolePrompt;
        bool shown;
    };
    const std::vector<Case> cases{
        {card.uuid, false, true},
        {"GONE", false, false},
        {"GONE", true, true},
        {"noid:" + card.mountPoint(), false, false},
    };
    for (const Case& c : cases) {
        record->calls.clear();
        m.roleQuestions().standIn(c.rolePrompt ? std::optional(AppModel::PendingDrive{.id = "NEW"}) : std::nullopt,
                                  m.roleQuestions().waiting());
        m.introFlow().startIntro(true);
        m.popover().popUpOrHold("EARLIER");
        m.popover().popUpOrHold(c.key);
        EXPECT_EQ(m.popover().held(), c.key);
        EXPECT_TRUE(openSetup(m, unplugged, false));
        m.introFlow().finishIntro();  // the folder set-up still covers it
        EXPECT_TRUE(record->of("closeSetup").isEmpty());
        EXPECT_TRUE(record->of("needsAttention").isEmpty());
        m.setup().finishFolderSetup();
        EXPECT_EQ(record->of("needsAttention"), c.shown ? QStringList{"needsAttention " + c.key} : QStringList{})
            << c.key.toStdString();
        EXPECT_FALSE(m.popover().held());
    }
}

}  // namespace
