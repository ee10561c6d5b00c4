#include "Harness.h"
#include "StalledDrive.h"
#include "VeskarModel/Setup/IntroFlow.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"

#include "VeskarCore/Catalog/AppStorage.h"
#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/RoleKeeping.h"
#include "VeskarModel/Messages.h"

#include <QDir>

namespace {

class ComputerFolderSetup : public ModelFixture {
protected:
    AppModel& started() {
        AppModel& m = start();
        m.sortSettings().setHome(homeWithDownloads());
        m.hooks().loginAndUpdates.setOpenAtLogin = recordingOpenAtLogin(record);
        return m;
    }
};

// In the fake scope a folder made in the test home becomes a working drive:
// listed, mounted at its own path, set to work and selected; its folder set-up
// opens on a new "Clients" folder and reads nothing. Outside the intro the
// intro's setting is left alone.
TEST_F(ComputerFolderSetup, AFolderMadeInTheTestHomeOpensItsSetupWithoutReading) {
    AppModel& m = started();
    ASSERT_EQ(ComputerFolders::home(), AppStorage::testHome());
    ASSERT_FALSE(QDir(AppStorage::testHome()).exists());
    m.computerFolders().startComputerFolderSetup();
    EXPECT_TRUE(m.computerFolders().computerSetup());
    EXPECT_EQ(record->of("showSetup").size(), 1);

    ASSERT_TRUE(finished(m.computerFolders().createComputerFolder()));
    ASSERT_TRUE(finished(m.idle()));  // the drives are read again off the GUI thread
    EXPECT_FALSE(m.computerFolders().computerError());
    const QString path = AppStorage::testHome() + "/Pictures/Footage";
    ASSERT_TRUE(QDir(path).exists());
    const std::optional<ComputerFolders::Root> root = ComputerFolders::rootAt(path);
    ASSERT_TRUE(root);
    ASSERT_TRUE(m.drive(root->id));
    EXPECT_EQ(m.drive(root->id)->role, DriveRole::working);
    EXPECT_EQ(*mountedAt(m, root->id), root->path);
    EXPECT_EQ(m.selection(), root->id);
    EXPECT_FALSE(m.computerFolders().computerSetup());
    ASSERT_TRUE(m.setup().folderSetup());
    const AppModel::FolderSetup& s = *m.setup().folderSetup();
    EXPECT_EQ(s.drive, root->id);
    EXPECT_TRUE(s.isComputer);
    EXPECT_FALSE(s.fromIntro);
    EXPECT_EQ(s.place, AppModel::FolderSetup::Place::newFolder("Clients"));
    EXPECT_EQ(m.setup().setupScansRunning(), 0);
    ASSERT_TRUE(poolIdle(m.pool(AppModel::Pool::userInitiated)) && drained());  // a read asked for would have landed
    EXPECT_FALSE(s.folders);
    EXPECT_FALSE(s.lookPath);
    EXPECT_FALSE(s.result);
    QStringList starts;
    for (const auto& p : m.setup().setupStarts()) starts << p.name;
    EXPECT_EQ(starts, QStringList{"Simple"});
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_TRUE(pluggedSays(m, root->id, &DriveSession::watched)) << "read as a working drive";
    EXPECT_TRUE(finished(m.idle()) && drained());  // stored off the GUI thread
    EXPECT_FALSE(m.catalog().setting("intro.done"));
    EXPECT_TRUE(record->of("setOpenAtLogin").isEmpty());

    // Using it saves the layout and makes no folder: "Clients" is only made on a drive.
    ASSERT_TRUE(finished(m.setup().setupUse()));
    EXPECT_EQ(m.setup().folderSetup()->step, AppModel::FolderSetup::Step::done);
    EXPECT_TRUE(QDir(path).isEmpty());
}

// During the intro, making the folder completes the intro and leaves its
// folder set-up showing, marked as from the intro.
TEST_F(ComputerFolderSetup, MakingOneDuringTheIntroCompletesIt) {
    AppModel& m = started();
    m.catalog().setSetting("intro.done", QString("no"));
    m.introFlow().startIntro(false);
    m.computerFolders().setComputerError(QString("left over"));
    m.introFlow().introUseComputer();
    EXPECT_EQ(m.introFlow().intro(), AppModel::IntroStep::computerFolder);
    EXPECT_FALSE(m.computerFolders().computerError());
    m.computerFolders().setComputerPlace(ComputerFolders::Place::desktop);
    m.computerFolders().setComputerName("Shoots");
    ASSERT_TRUE(finished(m.computerFolders().createComputerFolder()));
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_FALSE(m.computerFolders().computerError());
    const std::optional<ComputerFolders::Root> root = ComputerFolders::rootAt(AppStorage::testHome() + "/Desktop/Shoots");
    ASSERT_TRUE(root);
    EXPECT_FALSE(m.introFlow().intro());
    EXPECT_EQ(m.introFlow().introChosen(), root->id);
    ASSERT_TRUE(m.setup().folderSetup());
    EXPECT_TRUE(m.setup().folderSetup()->fromIntro);
    EXPECT_TRUE(finished(m.idle()) && drained());  // stored and switched on off the GUI thread
    EXPECT_EQ(m.catalog().setting("intro.done"), "yes");
    EXPECT_EQ(record->of("setOpenAtLogin"), QStringList{"setOpenAtLogin on"});
    ASSERT_TRUE(finished(m.downloadsWatch().settled(), 10000));
    EXPECT_TRUE(m.downloadsWatch().watching());

    // Cancelling the form while the set-up window still has something to show keeps it.
    m.computerFolders().cancelComputerFolderSetup();
    EXPECT_TRUE(record->of("closeSetup").isEmpty());
}

// The form left while its folder is still being made (the window closed, or
// Back to the intro's drive page): the folder is made and kept as a working
// drive, but its folder set-up does not open, nor does the window come back.
TEST_F(ComputerFolderSetup, AFolderMadeAfterTheFormWasLeftOpensNoSetup) {
    struct Case {
        const char* what;
        bool intro;
        std::function<void(AppModel&)> leave;
        std::optional<AppModel::IntroStep> step;
    };
    const std::vector<Case> cases{
        {"form, window closed", false, [](AppModel& m) { m.setupWindowClosed(); }, std::nullopt},
        {"intro, window closed", true, [](AppModel& m) { m.setupWindowClosed(); }, std::nullopt},
        {"intro, back", true, [](AppModel& m) { m.introFlow().introBack(); }, AppModel::IntroStep::drive},
    };
    for (const Case& c : cases) {
        release();
        QDir(AppStorage::testHome()).removeRecursively();
        AppModel& m = started();
        if (c.intro) {
            m.introFlow().startIntro(true);
            m.introFlow().introNext();
            m.introFlow().introNext();
            m.introFlow().introUseComputer();
        } else {
            m.computerFolders().startComputerFolderSetup();
        }
        m.computerFolders().setComputerPlace(ComputerFolders::Place::desktop);
        m.computerFolders().setComputerName("Shoots");
        const Tasks::Task made = m.computerFolders().createComputerFolder();
        c.leave(m);
        record->calls.clear();
        ASSERT_TRUE(finished(made) && finished(m.idle())) << c.what;
        const std::optional<ComputerFolders::Root> root = ComputerFolders::rootAt(AppStorage::testHome() + "/Desktop/Shoots");
        ASSERT_TRUE(root) << c.what;
        ASSERT_TRUE(m.drive(root->id)) << c.what;
        EXPECT_EQ(m.drive(root->id)->role, DriveRole::working) << c.what;
        EXPECT_FALSE(m.setup().folderSetup()) << c.what;
        EXPECT_TRUE(record->of("showSetup").isEmpty()) << c.what << ": the window came back";
        EXPECT_EQ(m.introFlow().intro(), c.step) << c.what;
    }
}

// Failures show in computerError and add no drive; the next success clears it.
TEST_F(ComputerFolderSetup, FailuresShowInTheForm) {
    AppModel& m = started();
    struct Case {
        ComputerFolders::Place place;
        QString name;
        std::optional<QString> error;  // none: any text
    };
    const std::vector<Case> cases{
        {ComputerFolders::Place::chosen, "Footage", "Not created: a new folder goes in Pictures or Desktop."},
        {ComputerFolders::Place::pictures, " ", std::nullopt},
        {ComputerFolders::Place::pictures, "a/b", std::nullopt},
    };
    for (const Case& c : cases) {
        m.computerFolders().setComputerPlace(c.place);
        m.computerFolders().setComputerName(c.name);
        ASSERT_TRUE(finished(m.computerFolders().createComputerFolder()));
        ASSERT_TRUE(m.computerFolders().computerError()) << c.name.toStdString();
        EXPECT_FALSE(m.computerFolders().computerError()->isEmpty());
        if (c.error) {
            EXPECT_EQ(m.computerFolders().computerError(), c.error);
        }
        EXPECT_TRUE(m.driveList().all().empty());
        EXPECT_FALSE(m.setup().folderSetup());
    }
    ASSERT_TRUE(finished(m.computerFolders().useExistingComputerFolder(AppStorage::testHome() + "/Pictures/Nowhere")));
    ASSERT_TRUE(m.computerFolders().computerError());
    EXPECT_TRUE(m.driveList().all().empty());

    m.computerFolders().setComputerPlace(ComputerFolders::Place::pictures);
    m.computerFolders().setComputerName("Footage");
    EXPECT_FALSE(m.computerFolders().computerNameProblem());
    // Made off the GUI thread, once however often it is clicked meanwhile.
    const int64_t before = CatalogThreadGuard::forbiddenUses();
    AppModel::Task made;
    {
        const CatalogThreadGuard::Forbid noCatalog;
        made = m.computerFolders().createComputerFolder();
        m.computerFolders().createComputerFolder();
        m.computerFolders().useExistingComputerFolder(AppStorage::testHome() + "/Pictures/Nowhere");
        EXPECT_TRUE(m.computerFolders().computerError()) << "nothing is published before the write lands";
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "the folder was catalogued on the GUI thread";
    ASSERT_TRUE(finished(made));
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(m.computerFolders().computerError());
    EXPECT_EQ(m.driveList().all().size(), 1u);
    m.computerFolders().setComputerName("Footage");
    // Taken now, as the names read after the write say.
    ASSERT_TRUE(runUntil([&] { return m.computerFolders().computerNameProblem().has_value(); }));
}

// Whether something of the name typed is already in the place is answered
// from the names read off the GUI thread: a disk that stops answering never
// holds the form.
TEST_F(ComputerFolderSetup, TheNameIsCheckedWithoutReadingOnTheGuiThread) {
    MountedVolume disk(space.path() + "/disks", "FAKE-HOME", {}, 16, TestVolumes::Volume::Type::exfat);
    REQUIRE_VOLUME(disk);
    AppModel& m = started();
    ComputerFolders::setHome(disk.mountPoint());
    ASSERT_TRUE(QDir().mkpath(disk.mountPoint() + "/Pictures/Footage"));
    m.computerFolders().setComputerName("Footage");
    m.computerFolders().startComputerFolderSetup();
    const QString taken = "There's already a folder called \u201CFootage\u201D in Pictures. Pick another name.";
    ASSERT_TRUE(runUntil([&] { return m.computerFolders().computerNameProblem() == taken; }));

    ASSERT_TRUE(flushFileSystemOf(disk.mountPoint().toLocal8Bit().constData()));
    StalledDrive stalled(disk.volume->fuseDaemon(), std::chrono::seconds(20));
    ASSERT_TRUE(stalled.stopped());
    EXPECT_EQ(m.computerFolders().computerNameProblem(), taken);
    m.computerFolders().setComputerName("Weddings");
    EXPECT_EQ(m.computerFolders().computerNameProblem(), std::nullopt);
    m.computerFolders().setComputerName("DCIM");
    EXPECT_TRUE(m.computerFolders().computerNameProblem()) << "the rules that read nothing still hold";
    EXPECT_FALSE(stalled.waited()) << "the GUI thread read the stalled disk";
}

// Choosing an existing folder goes through the shell's folder picker, which
// starts in the home of these folders; a cancelled picker changes nothing.
TEST_F(ComputerFolderSetup, AnExistingFolderIsChosenThroughThePicker) {
    AppModel& m = started();
    m.computerFolders().startComputerFolderSetup();  // the form offers the picker
    const QString folder = AppStorage::testHome() + "/Pictures/Old Footage";
    QStringList asked;
    std::optional<QString> answer;
    m.hooks().folderPicking.chooseFolder = [&](const QString& from, const QString& button, const QString& message) {
        asked = {from, button, message};
        return answer;
    };
    m.computerFolders().chooseExistingComputerFolder();
    EXPECT_EQ(asked, (QStringList{ComputerFolders::home(), "Use This Folder",
                                  "Choose the folder your footage goes in. Veskar adds a folder for each client and "
                                  "project inside it, and never moves or changes what's already there."}));
    EXPECT_TRUE(m.driveList().all().empty());
    EXPECT_FALSE(m.computerFolders().computerError());

    ASSERT_TRUE(QDir().mkpath(folder));  // the test home was made before the picker showed
    answer = folder;
    m.computerFolders().chooseExistingComputerFolder();
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_FALSE(m.computerFolders().computerError());
    const std::optional<ComputerFolders::Root> root = ComputerFolders::rootAt(folder);
    ASSERT_TRUE(root);
    ASSERT_TRUE(m.setup().folderSetup());
    EXPECT_EQ(m.setup().folderSetup()->drive, root->id);
    EXPECT_EQ(m.selection(), root->id);
}

// A folder on this computer forgotten goes from the catalog and from the
// list of roots together: when the list cannot be stored the drive stays
// catalogued and listed, and the user is told it was not forgotten.
TEST_F(ComputerFolderSetup, AFolderWhoseListCannotBeStoredIsNotForgotten) {
    AppModel& m = started();
    const std::optional<ComputerFolders::Root> root = footageFolder(m);
    ASSERT_TRUE(root);
    m.catalog().exec(QStringLiteral("CREATE TRIGGER list_stays BEFORE DELETE ON settings WHEN OLD.key = 'macFolders' "
                                    "BEGIN SELECT RAISE(ABORT, 'the list stays'); END"));
    m.messages().dismiss();
    m.roleKeeping().remove(*m.drive(root->id));
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_TRUE(m.catalog().drive(root->id)) << "still listed, no longer catalogued";
    EXPECT_EQ(ComputerFolders::roots(), std::vector{*root});
    ASSERT_TRUE(m.drive(root->id));
    const std::optional<QString> told = m.messages().sentence();
    EXPECT_TRUE(told && told->contains("the list stays")) << (told ? told->toStdString() : "nothing told");

    m.catalog().exec(QStringLiteral("DROP TRIGGER list_stays"));
    m.roleKeeping().remove(*m.drive(root->id));
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(m.catalog().drive(root->id));
    EXPECT_TRUE(ComputerFolders::roots().empty());
    EXPECT_EQ(m.catalog().setting("macFolders"), std::nullopt);
}

TEST_F(ComputerFolderSetup, PathWordsAndSpace) {
    AppModel& m = started();
    struct Case {
        ComputerFolders::Place place;
        QString name;
        QString words;
    };
    const std::vector<Case> cases{
        {ComputerFolders::Place::desktop, " \tFootage  ", "Desktop \u203A Footage"},
        {ComputerFolders::Place::pictures, "Big Jobs", "Pictures \u203A Big Jobs"},
        {ComputerFolders::Place::chosen, "", "Chosen \u203A "},
    };
    for (const Case& c : cases) {
        m.computerFolders().setComputerPlace(c.place);
        m.computerFolders().setComputerName(c.name);
        EXPECT_EQ(m.computerFolders().computerPathWords(), c.words);
    }
    AppStorage::ensureTestHome();
    // Read off the GUI thread: none until a read has landed, then the last read.
    EXPECT_FALSE(m.computerFolders().computerSpace());
    ASSERT_TRUE(finished(m.computerFolders().readComputerSpace()));
    const auto space = m.computerFolders().computerSpace();
    ASSERT_TRUE(space);
    EXPECT_GT(space->second, 0);
    EXPECT_GE(space->first, 0);
    EXPECT_LE(space->first, space->second);
    ComputerFolders::setHome(this->space.path() + "/no such home");
    EXPECT_EQ(m.computerFolders().computerSpace(), space) << "the getter answers from the read, never the disk";
    ASSERT_TRUE(finished(m.computerFolders().readComputerSpace()));
    EXPECT_FALSE(m.computerFolders().computerSpace());
}

}  // namespace
