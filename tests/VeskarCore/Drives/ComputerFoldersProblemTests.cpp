/*
 * Checks, against real folders on disk, which folders the rules take as a place to work from,
 * which names a new folder may have, and how a root is stored and put in words. Home and the list
 * of roots are shared by the whole process, so a test sets a home of its own, asks for the problem
 * with a path or name, and puts the old home back. The tables compare both the sentence shown to
 * the user and the kind, with no value meaning the folder or name is accepted. The disk tests
 * mount or bind other file systems inside home, because device and mount decide the answer there.
 */
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "DrivesTestSupport.h"
#include "Support/ProblemPrinter.h"
#include "Support/TestVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/mount.h>

using ComputerFolders::FolderProblem;
using FolderProblemKind = ComputerFolders::ProblemKind;

namespace {

// A private home folder for the rules, put back to the old one afterwards.
struct FoldersTestHome {
    // The members are initialised in this order: the temporary folder exists before its path is
    // resolved, and the old home is read before the constructor body replaces it.
    QTemporaryDir dir;
    QString old = ComputerFolders::home();
    // The resolved spelling, which is how the rules report a path. It differs from dir.path() when
    // the temporary folder is reached through a link.
    QString path = *ComputerFolders::resolved(dir.path());
    // Home is set in its unresolved spelling, so the rules have to match it with resolved paths
    // themselves.
    FoldersTestHome() { ComputerFolders::setHome(dir.path()); }
    ~FoldersTestHome() { ComputerFolders::setHome(old); }
    // Makes the folder with all its parents and returns its full path. EXPECT is used because
    // ASSERT cannot return from a function that gives a value; after a failure the path still
    // comes back.
    QString make(const QString& relative) const {
        const QString p = path + "/" + relative;
        EXPECT_TRUE(QDir().mkpath(p)) << p.toStdString();
        return p;
    }
};

// One row of a table. In the name tests the first field holds the name as typed and nothing is
// made from it. A row that expects no problem leaves the kind out.
struct ProblemCase {
    QString folder;  // made below home
    std::optional<QString> problem;
    std::optional<ComputerFolders::ProblemKind> kind = std::nullopt;
};

// Keeps "no problem" as an empty optional, so an unexpected acceptance shows up as a failed
// comparison instead of a read through an empty value.
std::optional<QString> sentenceOf(const std::optional<ComputerFolders::FolderProblem>& p) {
    return p ? std::optional(p->sentence) : std::nullopt;
}
std::optional<ComputerFolders::ProblemKind> kindOf(const std::optional<ComputerFolders::FolderProblem>& p) {
    return p ? std::optional(p->kind) : std::nullopt;
}

}  // namespace

// Rows share one home, so folders made by earlier rows are still there for later ones and for the
// checks after the loop.
TEST(ComputerFolderChoice, FoldersBelowHome) {
    FoldersTestHome home;
    // Starts with a space because it is appended to the sentence naming the cloud folder.
    const QString cloud =
        " Files there can be kept online only, so Veskar couldn't check them. Pick a folder that stays on this computer.";
    // The place directly below home decides for Downloads: "Downloads/a/b" is refused at any
    // depth, while "Documents/Downloads" is fine. Letter case does not matter, as "downloads/x"
    // and "APPLICATIONS/x" show. A standard folder is refused only when picked itself, and its
    // sentence repeats the spelling on disk ("movies"). A hidden folder or a library counts
    // anywhere on the way down.
    const std::vector<ProblemCase> cases{
        {"Documents/Shoots", std::nullopt},
        {"Footage", std::nullopt},
        {"Documents/Downloads", std::nullopt},
        {"Boxes/x", std::nullopt},
        {"Downloads/a/b",
         "Veskar can't work from inside Downloads: Sort downloads tidies that folder. Pick a folder somewhere else.", FolderProblemKind::downloads},
        {"downloads/x",
         "Veskar can't work from inside Downloads: Sort downloads tidies that folder. Pick a folder somewhere else.", FolderProblemKind::downloads},
        {"Library/Caches", std::nullopt},  // no system folder of that name here
        {"APPLICATIONS/x", "That's inside Applications. Pick an ordinary folder.", FolderProblemKind::systemFolder},
        {".Trash/old", "That folder is in the Bin.", FolderProblemKind::bin},
        {"Documents", "Pick a folder inside Documents, not Documents itself. You can make one in your file manager first.", FolderProblemKind::standardFolder},
        {"movies", "Pick a folder inside movies, not movies itself. You can make one in your file manager first.", FolderProblemKind::standardFolder},
        {"Movies/.cache/x", "That folder is hidden. Pick one you can see in your file manager.", FolderProblemKind::hidden},
        {"Dropbox/x", "That's in Dropbox." + cloud, FolderProblemKind::cloud},
        {"Dropbox (Personal)/x", "That's in Dropbox (Personal)." + cloud, FolderProblemKind::cloud},
        {"OneDrive - Studio/x", "That's in OneDrive - Studio." + cloud, FolderProblemKind::cloud},
        {"Google Drive/x", "That's in Google Drive." + cloud, FolderProblemKind::cloud},
        {"Pictures/Family.PhotosLibrary/originals",
         "That's inside Family.PhotosLibrary, an app or library file. Pick an ordinary folder.", FolderProblemKind::library},
    };
    for (const auto& c : cases) {
        const auto problem = ComputerFolders::chosenProblem(home.make(c.folder));
        EXPECT_EQ(sentenceOf(problem), c.problem) << c.folder.toStdString();
        EXPECT_EQ(kindOf(problem), c.kind) << c.folder.toStdString();
    }
    const QString itself = "Pick a folder inside your home folder, not the home folder itself.";
    // Compares the whole problem, so the path it reports is checked along with kind and sentence.
    EXPECT_EQ(ComputerFolders::chosenProblem(home.path), (FolderProblem{FolderProblemKind::homeItself, home.path, itself}));
    EXPECT_EQ(sentenceOf(ComputerFolders::chosenProblem(home.path + "/")), itself);
    // Passes only because the table's first row made Documents/Shoots; the ".." and the trailing
    // slash are worked out before the rules apply.
    EXPECT_EQ(ComputerFolders::chosenProblem(home.path + "/Documents/Shoots/../Shoots/"), std::nullopt);
    EXPECT_EQ(ComputerFolders::chosenProblem(home.path + "/Missing"),
              (FolderProblem{FolderProblemKind::cantFind, home.path + "/Missing", "Veskar can't find that folder."}));
    // A file that exists is still not a folder, and gets the same answer as a path that leads
    // nowhere.
    QFile file(home.path + "/notes.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(sentenceOf(ComputerFolders::chosenProblem(file.fileName())), "Veskar can't find that folder.");
}

TEST(ComputerFolderChoice, FoldersOutsideHomeAndOnDrives) {
    FoldersTestHome home;
    QTemporaryDir elsewhere;  // same disk as the home, outside it
    QTemporaryDir volumes;
    // Names the temporary folder as the place where drives appear. Nothing is mounted there, so
    // "Work SSD" counts as a drive by its location alone, although it is an ordinary folder.
    ScopedEnvironment roots("VESKAR_VOLUME_ROOTS", volumes.path().toLocal8Bit().constData());
    const QString onDrive = volumes.path() + "/Work SSD/Shoots";
    ASSERT_TRUE(QDir().mkpath(onDrive));
    const QString driveMessage =
        "That folder is on a drive. To work from a drive, plug it in and choose it as your working drive.";

    // Expects the resolved path in the problem, whichever spelling was passed in.
    EXPECT_EQ(ComputerFolders::chosenProblem(elsewhere.path()),
              (FolderProblem{FolderProblemKind::outsideHome, *ComputerFolders::resolved(elsewhere.path()),
                             "Pick a folder in your home folder on this computer, in Documents or Movies for example."}));
    EXPECT_EQ(ComputerFolders::chosenProblem(onDrive), (FolderProblem{FolderProblemKind::onDrive, *ComputerFolders::resolved(onDrive), driveMessage}));
    // A link in home is judged by where it leads.
    ASSERT_TRUE(QFile::link(onDrive, home.path + "/Shoots"));
    // The link's own path is below home and would pass; the drive's sentence shows that its target
    // was judged.
    EXPECT_EQ(sentenceOf(ComputerFolders::chosenProblem(home.path + "/Shoots")), driveMessage);
    // A sibling whose name only begins like home is outside it.
    const QString sibling = home.path + "2";
    // For a home /tmp/x this is /tmp/x2: comparing the beginning of the text without the
    // separating slash would take it for a folder in home.
    ASSERT_TRUE(QDir().mkpath(sibling));
    EXPECT_EQ(sentenceOf(ComputerFolders::chosenProblem(sibling)),
              "Pick a folder in your home folder on this computer, in Documents or Movies for example.");
    // The sibling lies beside the temporary home, not in it, so it is not removed with it.
    QDir(sibling).removeRecursively();
}

// Needs the right to mount, and is skipped where that is refused.
TEST(ComputerFolderChoice, AnotherDiskMountedInsideHome) {
    FoldersTestHome home;
    const QString mountPoint = home.make("Footage");
    if (::mount("tmpfs", QFile::encodeName(mountPoint).constData(), "tmpfs", 0, "size=1m") != 0) {
        GTEST_SKIP() << "mounting a tmpfs was refused: " << std::strerror(errno);
    }
    // Made after the mount, so that it lies on the tmpfs; a folder made earlier would be hidden
    // beneath it.
    QDir().mkpath(mountPoint + "/Day 1");
    // The answer is taken while the tmpfs is mounted and compared after it is detached, so the
    // mount is gone before the temporary home is deleted.
    const auto problem = ComputerFolders::chosenProblem(mountPoint + "/Day 1");
    ::umount2(QFile::encodeName(mountPoint).constData(), MNT_DETACH);
    EXPECT_EQ(sentenceOf(problem), "That folder is on another disk. Pick a folder on this computer's own disk.");
    EXPECT_EQ(kindOf(problem), FolderProblemKind::otherDisk);
}

// A home on btrfs, a folder of the volume's top or a subvolume of its own (as
// distributions lay homes out): a subvolume inside it, with a device number of
// its own, is on the home's disk; a folder of the same volume bound over a
// folder in home (the home's device number, but a mount of its own) is not.
TEST(ComputerFolderChoice, ASubvolumeInHomeIsOnItsDiskAndABoundFolderIsNot) {
    struct Case {
        const char* name;
        // A parent has to come before what is nested in it: "Projects", then "Projects/Nested".
        QStringList subvolumes;  // made in order below home
        QString chosen;          // below home
        bool bound;              // the volume's Elsewhere bound over the chosen folder's parent
        std::optional<FolderProblemKind> kind;
    };
    const Case cases[] = {
        {"a plain folder", {}, "Plain/Day 1", false, std::nullopt},
        {"a folder in a subvolume", {"Projects"}, "Projects/Day 1", false, std::nullopt},
        {"the folder is a subvolume", {"Projects"}, "Projects", false, std::nullopt},
        {"a subvolume in a subvolume", {"Projects", "Projects/Nested"}, "Projects/Nested/Day 1", false, std::nullopt},
        {"a folder bound over one in home", {}, "Bound/Day 1", true, FolderProblemKind::otherDisk},
    };
    // Unlike the tmpfs test, this one fails instead of skipping when the volume cannot be set up.
    TestVolumes::Volume volume(TestVolumes::Volume::Type::btrfs, {.name = "BTRFS_HOME"});
    ASSERT_TRUE(volume.ok()) << volume.skipReason().toStdString();
    const QString mp = volume.mountPoint();
    // Has its own "Day 1", so the chosen path "Bound/Day 1" still exists once Elsewhere covers
    // "Bound".
    ASSERT_TRUE(QDir().mkpath(mp + "/Elsewhere/Day 1"));
    // Every case runs below both kinds of home, since the home's own device number differs between
    // them.
    for (const bool homeIsSubvolume : {false, true}) {
        const QString homePath = mp + (homeIsSubvolume ? "/sub-home" : "/plain-home");
        if (homeIsSubvolume) {
            ASSERT_TRUE(TestVolumes::makeSubvolume(homePath));
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (homeIsSubvolume ? ", home a subvolume" : ", home a folder"));
            // The row's index gives each case a home of its own, such as plain-home/2 for the
            // third, so the "Projects" subvolumes of different rows do not collide.
            const QString home = homePath + "/" + QString::number(&c - cases);
            ASSERT_TRUE(QDir().mkpath(home));
            // Subvolumes come before the mkpath below, which would otherwise make ordinary folders
            // under their names. Where the chosen folder is itself a subvolume, mkpath finds it
            // there and succeeds.
            for (const QString& sub : c.subvolumes) ASSERT_TRUE(TestVolumes::makeSubvolume(home + "/" + sub));
            const QString chosen = home + "/" + c.chosen;
            ASSERT_TRUE(QDir().mkpath(chosen));
            // Declared outside the if so that the binding lasts until the folder has been judged.
            std::optional<TestVolumes::BoundFolder> bound;
            if (c.bound) {
                ASSERT_TRUE(bound.emplace(mp + "/Elsewhere", QFileInfo(chosen).path()).ok());
            }

            // Home is swapped by hand, as FoldersTestHome would bring a temporary folder of its
            // own instead of one on this volume. Nothing between the two setHome calls can leave
            // the loop early.
            const QString old = ComputerFolders::home();
            ComputerFolders::setHome(home);
            const std::optional<FolderProblem> problem = ComputerFolders::chosenProblem(chosen);
            ComputerFolders::setHome(old);
            EXPECT_EQ(kindOf(problem), c.kind) << sentenceOf(problem).value_or("no problem").toStdString();
        }
    }
}

TEST(ComputerFolderChoice, NewFolderNames) {
    FoldersTestHome home;
    // The folder that the "Wedding" row below collides with.
    home.make("Pictures/Wedding");
    // Exactly at the limit of 100 characters; one more is too long. The rows with accents stay
    // below that limit, at 85 and 86 characters, so only the bytes decide there: 85 × 3 = 255
    // fits, 86 × 3 = 258 does not.
    const QString hundred(100, u'a');
    // Spaces around a name are dropped before the rules apply: " .hidden" is caught by its dot, "
    // DCIM" as reserved and " Wedding " as taken.
    const std::vector<ProblemCase> cases{
        {"   ", "Give your folder a name.", FolderProblemKind::noName},
        {"\t", "Give your folder a name.", FolderProblemKind::noName},
        {"a/b", "A folder name can't have \"/\" or \":\" in it.", FolderProblemKind::badCharacters},
        {"a:b", "A folder name can't have \"/\" or \":\" in it.", FolderProblemKind::badCharacters},
        {" .hidden", "A name starting with a dot would be hidden in your file manager.", FolderProblemKind::dotName},
        {hundred, std::nullopt},
        {hundred + "a", "That name is too long.", FolderProblemKind::tooLong},
        // User-perceived characters of two code points, three bytes each: 85
        // fit a folder's name (255 bytes at most), 86 do not.
        {QString(85, u'e').replace("e", QString::fromUtf8("e\xCC\x81")), std::nullopt},
        {QString(86, u'e').replace("e", QString::fromUtf8("e\xCC\x81")), "That name is too long.", FolderProblemKind::tooLong},
        {" DCIM", "\u201CDCIM\u201D is a camera's or the computer's own folder name. Pick another.", FolderProblemKind::reservedName},
        {"private", "\u201Cprivate\u201D is a camera's or the computer's own folder name. Pick another.",
         FolderProblemKind::reservedName},
        {" Wedding ", "There's already a folder called \u201CWedding\u201D in Pictures. Pick another name.",
         FolderProblemKind::nameTaken},
        {"Wedding 2", std::nullopt},
        {"Line\n", std::nullopt},
    };
    for (const auto& c : cases) {
        const auto problem = ComputerFolders::nameProblem(c.folder, ComputerFolders::Place::pictures);
        EXPECT_EQ(sentenceOf(problem), c.problem) << c.folder.toStdString();
        EXPECT_EQ(kindOf(problem), c.kind) << c.folder.toStdString();
    }
    // The subject is the trimmed name, not the text as typed.
    EXPECT_EQ(ComputerFolders::nameProblem(" Wedding ", ComputerFolders::Place::pictures)->subject, "Wedding");
    // A name is taken only within its own place; the same one is free on the desktop, which this
    // home does not even have.
    EXPECT_EQ(ComputerFolders::nameProblem("Wedding", ComputerFolders::Place::desktop), std::nullopt);
}

TEST(ComputerFolderRecords, PlacesRootsAndPseudoDrives) {
    using ComputerFolders::Place;
    // The stored text of a place is matched exactly, so "pictures" in lower case gives no place.
    EXPECT_EQ(ComputerFolders::placeFromText("Pictures"), Place::pictures);
    EXPECT_EQ(ComputerFolders::placeFromText("Chosen"), Place::chosen);
    EXPECT_EQ(ComputerFolders::placeFromText("pictures"), std::nullopt);
    EXPECT_EQ(ComputerFolders::placeFromText("Movies"), std::nullopt);

    const ComputerFolders::Root root{"0F8E5C1A-7D3B-4E2A-9C61-2B4D8E6F0A13", "/home/ada/Documents/Work/Shoots", 42,
                                Place::chosen};
    const Json j = root;
    // Compared as text, which also fixes the order of the keys and shows that an unknown birth
    // time writes no key at all.
    EXPECT_EQ(j.dump(), R"({"id":"0F8E5C1A-7D3B-4E2A-9C61-2B4D8E6F0A13","path":"/home/ada/Documents/Work/Shoots",)"
                        R"("fileID":42,"place":"Chosen"})");
    // Any key order, extra keys ignored; a large inode survives.
    const auto back = Json::parse(R"({"place":"Desktop","fileID":18446744073709551615,"extra":1,"path":"/p","id":"X"})")
                          .get<ComputerFolders::Root>();
    // This inode is 2^64 - 1, the largest unsigned 64-bit value; read through a signed integer or
    // a double it would not come back the same.
    EXPECT_EQ(back, (ComputerFolders::Root{"X", "/p", 18446744073709551615ull, Place::desktop}));
    // The birth time rides along as a fifth key when known; a list stored
    // before it was kept reads with none.
    const ComputerFolders::Root born{"X", "/p", 42, Place::chosen, 1717171717123456789};
    EXPECT_EQ(Json(born).dump(), R"({"id":"X","path":"/p","fileID":42,"place":"Chosen","fileBirth":1717171717123456789})");
    EXPECT_EQ(Json(born).get<ComputerFolders::Root>(), born);
    EXPECT_EQ(Json::parse(R"({"id":"X","path":"/p","fileID":42,"place":"Chosen"})").get<ComputerFolders::Root>().fileBirthNs, 0);
    // Each text has one fault: a place in the wrong case, a negative inode, an inode as a string,
    // no path, a birth time as a string. All must throw, so that no root is built from a half-read
    // entry.
    for (const char* bad : {R"({"id":"X","path":"/p","fileID":1,"place":"pictures"})",
                            R"({"id":"X","path":"/p","fileID":-1,"place":"Chosen"})",
                            R"({"id":"X","path":"/p","fileID":"1","place":"Chosen"})",
                            R"({"id":"X","fileID":1,"place":"Chosen"})",
                            R"({"id":"X","path":"/p","fileID":1,"place":"Chosen","fileBirth":"1"})"}) {
        EXPECT_THROW(Json::parse(bad).get<ComputerFolders::Root>(), nlohmann::json::exception) << bad;
    }

    // The file system text alone marks a pseudo drive, and its case counts.
    EXPECT_TRUE((DriveRecord{.fileSystem = "Mac folder"}.isComputerFolder()));
    EXPECT_FALSE((DriveRecord{.fileSystem = "mac folder"}.isComputerFolder()));
    EXPECT_FALSE((DriveRecord{.fileSystem = "exfat"}.isComputerFolder()));
}

TEST(ComputerFolderRecords, PlaceInWords) {
    FoldersTestHome home;
    const auto words = [](const QString& path, ComputerFolders::Place place) {
        return ComputerFolders::Root{"X", path, 1, place}.placeWords();
    };
    // A chosen folder is described by the folders between home and itself, leaving out its own
    // name.
    EXPECT_EQ(words(home.path + "/Documents/Work/Shoots", ComputerFolders::Place::chosen),
              QString::fromUtf8("Documents \xE2\x80\xBA Work"));
    EXPECT_EQ(words(home.path + "/Shoots", ComputerFolders::Place::chosen), "your home folder");
    // A path outside home has no such folders to name and falls back to the same words as one
    // directly in home.
    EXPECT_EQ(words("/srv/Shoots", ComputerFolders::Place::chosen), "your home folder");
    EXPECT_EQ(words(home.path + "/Pictures/Wedding", ComputerFolders::Place::pictures), "Pictures");
    EXPECT_EQ(ComputerFolders::Root{.path = "/a/b/Shoots"}.name(), "Shoots");
    // Built on home as it was set, not on its resolved path, and given although no such folder was
    // made.
    EXPECT_EQ(ComputerFolders::folder(ComputerFolders::Place::chosen), home.dir.path() + "/Chosen");
}

// A home reached through a link is resolved where the list of roots is read,
// not each time a place is put in words: the words stay those of the folders
// as read even once the link is gone, which a read at that moment could not
// give, and the GUI thread that asks never touches the disk.
TEST(ComputerFolderRecords, PlaceInWordsReadsNothing) {
    QTemporaryDir dir;
    // Resolved, so the roots' paths below do not pass through the link while home does.
    const QString real = *ComputerFolders::resolved(dir.path()) + "/real home";
    const QString link = dir.path() + "/home";
    ASSERT_TRUE(QDir().mkpath(real + "/Documents/Work/Shoots"));
    ASSERT_TRUE(QFile::link(real, link));
    const QString old = ComputerFolders::home();
    // The list of roots is shared by the process; this copy is put back at the end.
    const auto before = ComputerFolders::roots();
    ComputerFolders::setHome(link);
    // Declared after the temporary folder, so the catalog is closed before its file is deleted.
    Catalog catalog(dir.path() + "/catalog.sqlite");
    // Listed while the link still leads to the real home. The inodes are made up and the second
    // folder is never made: save() takes roots as given.
    ComputerFolders::save({ComputerFolders::Root{"X", real + "/Documents/Work/Shoots", 1, ComputerFolders::Place::chosen},
                           ComputerFolders::Root{"Y", real + "/Shoots", 2, ComputerFolders::Place::chosen}},
                          catalog);
    // Looks the root up again on each call, so the words come from the list as it is held and not
    // from a copy kept by the test.
    const auto words = [](const QString& id) { return ComputerFolders::rootId(id)->placeWords(); };
    const QString documentsWork = QString::fromUtf8("Documents \xE2\x80\xBA Work");
    EXPECT_EQ(words("X"), documentsWork);
    EXPECT_EQ(words("Y"), "your home folder");

    // Removes only the link; the real folders stay, but home as set no longer leads to them.
    ASSERT_TRUE(QFile::remove(link));
    EXPECT_EQ(words("X"), documentsWork) << "the place was worked out again from the disk";
    EXPECT_EQ(words("Y"), "your home folder");

    ComputerFolders::setHome(old);
    // Restores the shared list. The catalog written to is this test's own and goes away with its
    // folder.
    ComputerFolders::save(before, catalog);
}
