#include "Harness.h"

#include "VeskarCore/Catalog/AppStorage.h"

#include <QDir>

namespace {

class MacFolderSetup : public ModelFixture {
protected:
    AppModel& started() {
        AppModel& m = start();
        m.hooks().setOpenAtLogin = [r = record](bool on) { r->calls << (on ? "setOpenAtLogin on" : "setOpenAtLogin off"); };
        return m;
    }
};

// In the fake scope a folder made in the test home becomes a working drive:
// listed, mounted at its own path, set to work and selected; its folder set-up
// opens on a new "Clients" folder and reads nothing. Outside the intro the
// intro's setting is left alone.
TEST_F(MacFolderSetup, AFolderMadeInTheTestHomeOpensItsSetupWithoutReading) {
    AppModel& m = started();
    ASSERT_EQ(MacFolders::home(), AppStorage::testHome());
    ASSERT_FALSE(QDir(AppStorage::testHome()).exists());
    m.startMacFolderSetup();
    EXPECT_TRUE(m.macSetup());
    EXPECT_EQ(record->of("showSetup").size(), 1);

    m.createMacFolder();
    EXPECT_FALSE(m.macError());
    const QString path = AppStorage::testHome() + "/Pictures/Footage";
    ASSERT_TRUE(QDir(path).exists());
    const std::optional<MacFolders::Root> root = MacFolders::rootAt(path);
    ASSERT_TRUE(root);
    ASSERT_TRUE(m.drive(root->id));
    EXPECT_EQ(m.drive(root->id)->role, DriveRole::working);
    EXPECT_EQ(m.mounts().at(root->id), root->path);
    EXPECT_EQ(m.selection(), root->id);
    EXPECT_FALSE(m.macSetup());
    ASSERT_TRUE(m.folderSetup());
    const AppModel::FolderSetup& s = *m.folderSetup();
    EXPECT_EQ(s.drive, root->id);
    EXPECT_TRUE(s.isMac);
    EXPECT_FALSE(s.fromIntro);
    EXPECT_EQ(s.place, AppModel::FolderSetup::Place::newFolder("Clients"));
    EXPECT_EQ(m.setupScansRunning(), 0);
    runFor(100);
    EXPECT_FALSE(s.folders);
    EXPECT_FALSE(s.lookPath);
    EXPECT_FALSE(s.result);
    QStringList starts;
    for (const auto& p : m.setupStarts()) starts << p.name;
    EXPECT_EQ(starts, QStringList{"Simple"});
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_TRUE(ModelProbe::watchers(m).contains(root->id)) << "read as a working drive";
    EXPECT_FALSE(m.catalog().setting("intro.done"));
    EXPECT_TRUE(record->of("setOpenAtLogin").isEmpty());

    // Using it saves the layout and makes no folder: "Clients" is only made on a drive.
    m.setupUse();
    EXPECT_EQ(m.folderSetup()->step, AppModel::FolderSetup::Step::done);
    EXPECT_TRUE(QDir(path).isEmpty());
}

// During the intro, making the folder completes the intro and leaves its
// folder set-up showing, marked as from the intro.
TEST_F(MacFolderSetup, MakingOneDuringTheIntroCompletesIt) {
    AppModel& m = started();
    m.catalog().setSetting("intro.done", QString("no"));
    m.startIntro(false);
    m.setMacError(QString("left over"));
    m.introUseMac();
    EXPECT_EQ(m.intro(), AppModel::IntroStep::macFolder);
    EXPECT_FALSE(m.macError());
    m.setMacPlace(MacFolders::Place::desktop);
    m.setMacName("Shoots");
    m.createMacFolder();
    ASSERT_FALSE(m.macError());
    const std::optional<MacFolders::Root> root = MacFolders::rootAt(AppStorage::testHome() + "/Desktop/Shoots");
    ASSERT_TRUE(root);
    EXPECT_FALSE(m.intro());
    EXPECT_EQ(m.introChosen(), root->id);
    ASSERT_TRUE(m.folderSetup());
    EXPECT_TRUE(m.folderSetup()->fromIntro);
    EXPECT_EQ(m.catalog().setting("intro.done"), "yes");
    EXPECT_EQ(record->of("setOpenAtLogin"), QStringList{"setOpenAtLogin on"});
    EXPECT_EQ(record->of("startDownloadsWatch").size(), 1);

    // Cancelling the form while the set-up window still has something to show keeps it.
    m.cancelMacFolderSetup();
    EXPECT_TRUE(record->of("closeSetup").isEmpty());
}

// Failures show in macError and add no drive; the next success clears it.
TEST_F(MacFolderSetup, FailuresShowInTheForm) {
    AppModel& m = started();
    struct Case {
        MacFolders::Place place;
        QString name;
        std::optional<QString> error;  // none: any text
    };
    const std::vector<Case> cases{
        {MacFolders::Place::chosen, "Footage", "Not created: a new folder goes in Pictures or Desktop."},
        {MacFolders::Place::pictures, " ", std::nullopt},
        {MacFolders::Place::pictures, "a/b", std::nullopt},
    };
    for (const Case& c : cases) {
        m.setMacPlace(c.place);
        m.setMacName(c.name);
        m.createMacFolder();
        ASSERT_TRUE(m.macError()) << c.name.toStdString();
        EXPECT_FALSE(m.macError()->isEmpty());
        if (c.error) {
            EXPECT_EQ(m.macError(), c.error);
        }
        EXPECT_TRUE(m.drives().empty());
        EXPECT_FALSE(m.folderSetup());
    }
    m.useExistingMacFolder(AppStorage::testHome() + "/Pictures/Nowhere");
    ASSERT_TRUE(m.macError());
    EXPECT_TRUE(m.drives().empty());

    m.setMacPlace(MacFolders::Place::pictures);
    m.setMacName("Footage");
    EXPECT_FALSE(m.macNameProblem());
    m.createMacFolder();
    EXPECT_FALSE(m.macError());
    EXPECT_EQ(m.drives().size(), 1u);
    m.setMacName("Footage");
    ASSERT_TRUE(m.macNameProblem());  // taken now
}

// Choosing an existing folder goes through the shell's folder picker, which
// starts in the home of these folders; a cancelled picker changes nothing.
TEST_F(MacFolderSetup, AnExistingFolderIsChosenThroughThePicker) {
    AppModel& m = started();
    const QString folder = AppStorage::testHome() + "/Pictures/Old Footage";
    QStringList asked;
    std::optional<QString> answer;
    m.hooks().chooseFolder = [&](const QString& from, const QString& button, const QString& message) {
        asked = {from, button, message};
        return answer;
    };
    m.chooseExistingMacFolder();
    EXPECT_EQ(asked, (QStringList{MacFolders::home(), "Use This Folder",
                                  "Choose the folder your footage goes in. Veskar adds a folder for each client and "
                                  "project inside it, and never moves or changes what's already there."}));
    EXPECT_TRUE(m.drives().empty());
    EXPECT_FALSE(m.macError());

    ASSERT_TRUE(QDir().mkpath(folder));  // the test home was made before the picker showed
    answer = folder;
    m.chooseExistingMacFolder();
    ASSERT_FALSE(m.macError());
    const std::optional<MacFolders::Root> root = MacFolders::rootAt(folder);
    ASSERT_TRUE(root);
    ASSERT_TRUE(m.folderSetup());
    EXPECT_EQ(m.folderSetup()->drive, root->id);
    EXPECT_EQ(m.selection(), root->id);
}

TEST_F(MacFolderSetup, PathWordsAndSpace) {
    AppModel& m = started();
    struct Case {
        MacFolders::Place place;
        QString name;
        QString words;
    };
    const std::vector<Case> cases{
        {MacFolders::Place::desktop, " \tFootage  ", "Desktop \u203A Footage"},
        {MacFolders::Place::pictures, "Big Jobs", "Pictures \u203A Big Jobs"},
        {MacFolders::Place::chosen, "", "Chosen \u203A "},
    };
    for (const Case& c : cases) {
        m.setMacPlace(c.place);
        m.setMacName(c.name);
        EXPECT_EQ(m.macPathWords(), c.words);
    }
    AppStorage::ensureTestHome();
    const auto space = m.macSpace();
    ASSERT_TRUE(space);
    EXPECT_GT(space->second, 0);
    EXPECT_GE(space->first, 0);
    EXPECT_LE(space->first, space->second);
    MacFolders::setHome(this->space.path() + "/no such home");
    EXPECT_FALSE(m.macSpace());
}

}  // namespace
