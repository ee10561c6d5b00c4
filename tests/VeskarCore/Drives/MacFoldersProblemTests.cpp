/*
 * Checks the sentence MacFolders returns for an unsuitable folder or folder name, with nullopt
 * meaning there is no problem. TestHome first points the shared MacFolders home at a temporary
 * folder and later restores it. Three tests then put real folders, links or mounts on disk and
 * pass their paths to chosenProblem, since a path that doesn't exist gets an answer of its own.
 * The last test passes typed names and a place to nameProblem.
 */
#include "VeskarCore/Drives/MacFolders.h"
#include "DrivesTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/mount.h>

namespace {

// A private home folder for the rules, put back to the old one afterwards.
struct TestHome {
    QTemporaryDir dir;
    // Member initializers run before the constructor body, so this reads the previous home before
    // setHome replaces it.
    QString old = MacFolders::home();
    // The resolved form of the temporary path. Tests build their paths from this one, while
    // setHome is given the unresolved one.
    QString path = *MacFolders::resolved(dir.path());
    TestHome() { MacFolders::setHome(dir.path()); }
    ~TestHome() { MacFolders::setHome(old); }
    // Creates the folder with its parents and returns its full path, so a table row can be judged
    // at once. A failed mkpath is reported but doesn't stop the test.
    QString make(const QString& relative) const {
        const QString p = path + "/" + relative;
        EXPECT_TRUE(QDir().mkpath(p)) << p.toStdString();
        return p;
    }
};

// One row: a folder to create and the exact sentence expected for it, or nullopt when the folder
// is accepted.
struct ProblemCase {
    QString folder;  // made below home
    std::optional<QString> problem;
};

}  // namespace

TEST(MacFolderChoice, FoldersBelowHome) {
    TestHome home;
    const QString cloud =
        " Files there can be kept online only, so Veskar couldn't check them. Pick a folder that stays on this Mac.";
    // Rows come in near pairs that fix the edges of a rule: Downloads is refused at the top of
    // home but allowed as Documents/Downloads, and Documents itself is refused while
    // Documents/Shoots passes. Lower-case and upper-case rows show that matching ignores case, and
    // "movies" shows that the sentence repeats the folder's own spelling.
    const std::vector<ProblemCase> cases{
        {"Documents/Shoots", std::nullopt},
        {"Footage", std::nullopt},
        {"Documents/Downloads", std::nullopt},
        {"Boxes/x", std::nullopt},
        {"Downloads/a/b",
         "Veskar can't work from inside Downloads: Sort downloads tidies that folder. Pick a folder somewhere else."},
        {"downloads/x",
         "Veskar can't work from inside Downloads: Sort downloads tidies that folder. Pick a folder somewhere else."},
        {"Library/Caches",
         "That's inside Library, where the Mac and its apps keep their own files. Pick a folder somewhere else."},
        {"APPLICATIONS/x", "That's inside Applications. Pick an ordinary folder."},
        {".Trash/old", "That folder is in the Bin."},
        {"Documents", "Pick a folder inside Documents, not Documents itself. You can make one in Finder first."},
        {"movies", "Pick a folder inside movies, not movies itself. You can make one in Finder first."},
        {"Movies/.cache/x", "That folder is hidden. Pick one you can see in Finder."},
        {"Dropbox/x", "That's in Dropbox." + cloud},
        {"Dropbox (Personal)/x", "That's in Dropbox (Personal)." + cloud},
        {"OneDrive - Studio/x", "That's in OneDrive - Studio." + cloud},
        {"Google Drive/x", "That's in Google Drive." + cloud},
        {"Pictures/Family.PhotosLibrary/originals",
         "That's inside Family.PhotosLibrary, an app or library file. Pick an ordinary folder."},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MacFolders::chosenProblem(home.make(c.folder)), c.problem) << c.folder.toStdString();
    }
    const QString itself = "Pick a folder inside your home folder, not the home folder itself.";
    EXPECT_EQ(MacFolders::chosenProblem(home.path), itself);
    EXPECT_EQ(MacFolders::chosenProblem(home.path + "/"), itself);
    // The ".." step and the trailing slash must not change the verdict: this is Documents/Shoots
    // again.
    EXPECT_EQ(MacFolders::chosenProblem(home.path + "/Documents/Shoots/../Shoots/"), std::nullopt);
    EXPECT_EQ(MacFolders::chosenProblem(home.path + "/Missing"), "Veskar can't find that folder.");
    // An existing path that is a file gets the same answer as a path that doesn't exist.
    QFile file(home.path + "/notes.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(MacFolders::chosenProblem(file.fileName()), "Veskar can't find that folder.");
}

TEST(MacFolderChoice, FoldersOutsideHomeAndOnDrives) {
    TestHome home;
    QTemporaryDir elsewhere;  // same disk as the home, outside it
    QTemporaryDir volumes;
    // Makes the temporary folder count as the place where drives appear, so "Work SSD" below it is
    // taken for a drive without mounting anything.
    ScopedEnvironment roots("VESKAR_VOLUME_ROOTS", volumes.path().toLocal8Bit().constData());
    const QString onDrive = volumes.path() + "/Work SSD/Shoots";
    ASSERT_TRUE(QDir().mkpath(onDrive));
    const QString driveMessage =
        "That folder is on a drive. To work from a drive, plug it in and choose it as your working drive.";

    EXPECT_EQ(MacFolders::chosenProblem(elsewhere.path()),
              "Pick a folder in your home folder on this Mac, in Documents or Movies for example.");
    EXPECT_EQ(MacFolders::chosenProblem(onDrive), driveMessage);
    // A link in home is judged by where it leads.
    ASSERT_TRUE(QFile::link(onDrive, home.path + "/Shoots"));
    EXPECT_EQ(MacFolders::chosenProblem(home.path + "/Shoots"), driveMessage);
    // A sibling whose name only begins like home is outside it.
    const QString sibling = home.path + "2";
    ASSERT_TRUE(QDir().mkpath(sibling));
    EXPECT_EQ(MacFolders::chosenProblem(sibling),
              "Pick a folder in your home folder on this Mac, in Documents or Movies for example.");
    // The sibling lies beside the temporary home, so removing that home would leave it behind.
    QDir(sibling).removeRecursively();
}

TEST(MacFolderChoice, AnotherDiskMountedInsideHome) {
    TestHome home;
    const QString mountPoint = home.make("Footage");
    // Mounting needs privileges that a test run may lack, so a refusal skips the test rather than
    // failing it.
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=1m") != 0) {
        GTEST_SKIP() << "mounting a tmpfs was refused: " << std::strerror(errno);
    }
    QDir().mkpath(mountPoint + "/Day 1");
    // The answer is taken while the tmpfs is mounted and compared after it is detached, so the
    // mount is gone before TestHome removes its folder.
    const auto problem = MacFolders::chosenProblem(mountPoint + "/Day 1");
    ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);
    EXPECT_EQ(problem, "That folder is on another disk. Pick a folder on this Mac's own disk.");
}

TEST(MacFolderChoice, NewFolderNames) {
    TestHome home;
    home.make("Pictures/Wedding");
    const QString hundred(100, u'a');
    // " .hidden" and " Wedding " show that outer spaces are dropped before the other rules apply.
    // The length limit lies between 100 and 101 characters.
    const std::vector<std::pair<QString, std::optional<QString>>> cases{
        {"   ", "Give your folder a name."},
        {"\t", "Give your folder a name."},
        {"a/b", "A folder name can't have \"/\" or \":\" in it."},
        {"a:b", "A folder name can't have \"/\" or \":\" in it."},
        {" .hidden", "A name starting with a dot would be hidden in Finder."},
        {hundred, std::nullopt},
        {hundred + "a", "That name is too long."},
        // 100 user-perceived characters, each two code points.
        {QString(100, u'e').replace("e", QString::fromUtf8("e\xCC\x81")), std::nullopt},
        {" Wedding ", "There's already a folder called \u201CWedding\u201D in Pictures. Pick another name."},
        {"Wedding 2", std::nullopt},
        {"Line\n", std::nullopt},
    };
    for (const auto& [name, problem] : cases) {
        EXPECT_EQ(MacFolders::nameProblem(name, MacFolders::Place::pictures), problem) << name.toStdString();
    }
    // The clash is looked for in the chosen place only: Wedding exists in Pictures, so the same
    // name is free on the desktop.
    EXPECT_EQ(MacFolders::nameProblem("Wedding", MacFolders::Place::desktop), std::nullopt);
}
