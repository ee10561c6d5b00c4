/*
 * Checks the way from a request to folders on disk: plan() works out the paths, the problems and
 * what already exists, preview() draws that as text, and create() makes the missing folders and
 * records the project's day in the catalog. Create works the plan out again and refuses when the
 * drive, the layout or the folders no longer agree with what was previewed. Most tests therefore
 * plan, change something, then compare the error text and the folder tree before and after. The
 * fixture supplies a mounted working drive with its catalog, while tests of planning alone use a
 * temporary directory.
 */
#include "ShootTestDrive.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/CardMedia.h"
#include "VeskarCore/Shoots/NewShootCreate.h"
#include "VeskarCore/Shoots/NewShootPlan.h"
#include "VeskarCore/Folders/ProjectDays.h"
#include "VeskarCore/Shoots/ShootDays.h"
#include "Support/ProblemPrinter.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using ShootTest::foldersUnder;
using ShootTest::localNoon;
using ShootTest::makeFile;
using ShootTest::makeFolders;
using Level = FolderTemplate::Level;
using Folder = FolderTemplate::Folder;

namespace {

// The shoot date behind the expected paths: "31.05.25" in the ddmmyy style, "2025-05-31" in the
// iso style.
const Date may31 = localNoon(2025, 5, 31);

// A request for video without photos, in the ddmmyy style and for a single day. Tests that need
// photos, several days or another style build the Request themselves.
NewShoot::Request videoRequest(const QString& client, const QString& name, QStringList cameras = {"FX3", "A7"}) {
    return NewShoot::Request(client, name, may31, false, true, std::move(cameras), NewShoot::DateStyle::ddmmyy);
}

// Turns a refusal into its sentence so tests can compare it. A create that goes through gives "(no
// error)", which matches no expected refusal, so an unexpected success fails the test.
QString newShootError(const NewShoot::Plan& p, const NewShoot::Request& r, Catalog& catalog, bool confirmed = true) {
    try {
        // Unqualified on purpose of brevity: create, plan and preview are found through their
        // NewShoot arguments, without a using declaration.
        create(p, r, catalog, confirmed);
    } catch (const NewShoot::ShootError& e) {
        return e.description;
    }
    return "(no error)";
}

// The paths in plan order, parents before what lies in them. With onlyNew the result is what
// create should return; without it, folders already on the drive, such as an existing client's,
// are included.
QStringList planPaths(const std::vector<NewShoot::Plan::Folder>& folders, bool onlyNew) {
    QStringList out;
    for (const auto& f : folders)
        if (!onlyNew || !f.exists) out << f.path;
    return out;
}

using ShootFolders = ShootTest::WorkingDrive;

}  // namespace

TEST_F(ShootFolders, PlanPreviewAndCreateMakeExactlyThePreviewedFolders) {
    makeFolders(mount, {"2025/Client work/Acme"});
    // Typed in lower case, yet the paths below carry the drive's own "Acme".
    const NewShoot::Request request = videoRequest("acme", "Wedding");
    const NewShoot::Plan p = plan(mount, request, std::nullopt);
    ASSERT_TRUE(p.canCreate()) << sentences(p.problems).join(" | ").toStdString();
    EXPECT_EQ(p.driveUUID, uuid);
    EXPECT_EQ(p.clientWork, "2025/Client work");
    EXPECT_EQ(p.clientFolder, "2025/Client work/Acme");
    EXPECT_EQ(p.shootFolder, "2025/Client work/Acme/31.05.25 Wedding");
    EXPECT_EQ(p.client.kind, NewShoot::ClientMatch::Kind::existing);
    EXPECT_EQ(p.cameraDestinations.at("FX3"), "2025/Client work/Acme/31.05.25 Wedding/Footage/FX3");
    // No value means that the levels above the client are all there. A layout with missing levels
    // gives a path here instead, the empty one for the top of the drive.
    EXPECT_EQ(p.madeAbove, std::nullopt);
    // A tick marks a folder that exists and a plus one that will be made. The tree hangs below the
    // client work folder, which has to exist already in this layout.
    EXPECT_EQ(preview(p), "2025/Client work\n"
                          "    ✓ Acme\n"
                          "        + 31.05.25 Wedding\n"
                          "            + Footage\n"
                          "                + FX3\n"
                          "                + A7\n"
                          "            + Project");
    // The app keeps the plan as JSON between preview and create.
    EXPECT_EQ(Json(p).get<NewShoot::Plan>(), p);

    const QStringList made = create(Json(p).get<NewShoot::Plan>(), request, *catalog, true);
    // Create reports just the folders it made, in the order of the plan, so Acme is not among
    // them.
    EXPECT_EQ(made, planPaths(p.folders, true));
    // The plan's list begins at the client, so the two levels above it are added by hand before
    // comparing with the whole drive.
    QStringList expected = planPaths(p.folders, false) << "2025" << "2025/Client work";
    expected.sort();
    EXPECT_EQ(foldersUnder(mount), expected);
    // A project of one day is recorded with its date alone. The numbered days that ProjectDays
    // keeps stay empty until a project spans several days.
    EXPECT_EQ(ShootDays::all(*catalog, uuid), (ShootDays::Record{{p.shootFolder, "2025-05-31"}}));
    EXPECT_TRUE(ProjectDays::decode(catalog->setting("shoots.days." + uuid)).empty());

    // The same project again: the name is taken.
    EXPECT_EQ(newShootError(p, request, *catalog),
              "“31.05.25 Wedding” already exists for Acme. Pick another name, or use Add to project.");
}

TEST_F(ShootFolders, RefusalsComeFirstAndMakeNothing) {
    makeFolders(mount, {"2025/Client work/Acme"});
    const NewShoot::Request request = videoRequest("Acme", "Wedding");
    const NewShoot::Plan p = plan(mount, request, std::nullopt);
    ASSERT_TRUE(p.canCreate());
    const QStringList before = foldersUnder(mount);

    // Confirmation is checked even though plan and request are in order.
    EXPECT_EQ(newShootError(p, request, *catalog, false), "Not created: the user hasn't confirmed.");

    // Only the drive id differs, which shows that create compares it with the working drive before
    // it touches any folder.
    NewShoot::Plan elsewhere = p;
    elsewhere.driveUUID = "not-this-drive";
    EXPECT_EQ(newShootError(elsewhere, request, *catalog),
              "Not created: folders can only be made on your working drive.");

    // The stored layout now differs from the one the plan was made with by a single folder name
    // inside the project, and that is enough to refuse.
    FolderTemplate changed = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    changed.inside[1].name = "Video";
    catalog->setSetting("template." + uuid, changed.encoded());
    EXPECT_EQ(newShootError(p, request, *catalog),
              "Not created: Work's folder setup changed. Check the preview and try again.");
    // Puts the plan's own layout back, so that the next refusal comes from the folders on the
    // drive and not from the setup.
    catalog->setSetting("template." + uuid, p.template_.encoded());

    // The client folder got another spelling after the preview: the project would land elsewhere.
    ASSERT_TRUE(QDir(mount).rename("2025/Client work/Acme", "2025/Client work/ACME"));
    EXPECT_EQ(newShootError(p, request, *catalog), "Not created: the plan changed. Check the preview and try again.");
    // The snapshot was taken before the rename, so the same rename is applied to it. Any further
    // difference would be a folder made by a refused create.
    QStringList renamed = before;
    renamed.replaceInStrings("Acme", "ACME");
    EXPECT_EQ(foldersUnder(mount), renamed);
    EXPECT_TRUE(ShootDays::all(*catalog, uuid).empty());
}

// Any change on the way between preview and create refuses, even when the
// project's own path would come out the same, and nothing is made.
TEST_F(ShootFolders, AChangeOnTheWaySinceThePreviewRefusesAndMakesNothing) {
    // One change to the drive, run between planning and creating. The client decides whether the
    // plan counted on an existing folder (Acme) or on a new one (Beta).
    struct Case {
        const char* what;
        const char* client;
        std::function<void(const QString& mount)> change;
    };
    const Case cases[] = {
        {"client folder renamed", "Acme",
         [](const QString& m) { ASSERT_TRUE(QDir(m).rename("2025/Client work/Acme", "2025/Client work/Acme Ltd")); }},
        {"client folder removed", "Acme",
         [](const QString& m) { ASSERT_TRUE(QDir(m).rmdir("2025/Client work/Acme")); }},
        {"new client's folder made by someone else", "Beta",
         [](const QString& m) { ASSERT_TRUE(QDir(m).mkdir("2025/Client work/Beta")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before left its changes behind, so the year is cleared first. removeRecursively
        // also returns true when the folder is not there.
        ASSERT_TRUE(QDir(mount + "/2025").removeRecursively());
        makeFolders(mount, {"2025/Client work/Acme"});
        const NewShoot::Request request = videoRequest(c.client, "Wedding");
        const NewShoot::Plan p = plan(mount, request, std::nullopt);
        ASSERT_TRUE(p.canCreate()) << sentences(p.problems).join(" | ").toStdString();
        c.change(mount);
        // Taken after the change, so the comparison below shows only what create itself did.
        const QStringList before = foldersUnder(mount);
        // For Beta the project path is the same in both plans. What differs is that the client
        // folder was planned as new and is now there, and the whole plan has to agree, not just
        // its last path.
        EXPECT_EQ(newShootError(Json(p).get<NewShoot::Plan>(), request, *catalog),
                  "Not created: the plan changed. Check the preview and try again.");
        EXPECT_EQ(foldersUnder(mount), before);
        EXPECT_TRUE(ShootDays::all(*catalog, uuid).empty());
    }

    // A year folder made on the way of a layout that would have made it.
    ASSERT_TRUE(QDir(mount + "/2025").removeRecursively());
    // Unlike the classic layout, this one has no folder that must exist beforehand: the year may
    // be missing and is then planned as a folder to make.
    const FolderTemplate byYear({Level::year(), Level::client()}, NewShoot::DateStyle::iso, true,
                                {Folder("Video", Folder::When::video, Folder::Role::cameras)}, "test");
    const NewShoot::Request request = videoRequest("Acme", "Launch");
    const NewShoot::Plan p = plan(mount, request, byYear);
    ASSERT_TRUE(p.canCreate()) << sentences(p.problems).join(" | ").toStdString();
    // The year was planned as new, so its mere existence makes the plan out of date.
    makeFolders(mount, {"2025"});
    EXPECT_EQ(newShootError(p, request, *catalog), "Not created: the plan changed. Check the preview and try again.");
    EXPECT_EQ(foldersUnder(mount), QStringList{"2025"});
}

// A file does not count as the client folder, so the plan marks that folder as new and raises no
// problem. The clash shows when create tries to make it. As the client is the first folder to
// make, the count is 0.
TEST_F(ShootFolders, AFileWhereALevelGoesStopsBeforeAnythingIsMade) {
    makeFolders(mount, {"2025/Client work"});
    makeFile(mount + "/2025/Client work/Acme");
    const NewShoot::Request request = videoRequest("Acme", "Wedding");
    const NewShoot::Plan p = plan(mount, request, std::nullopt);
    ASSERT_TRUE(p.canCreate()) << sentences(p.problems).join(" | ").toStdString();
    EXPECT_FALSE(p.folders.front().exists);
    EXPECT_EQ(newShootError(p, request, *catalog),
              "Stopped: 2025/Client work/Acme already exists. Made so far: 0 empty folder(s).");
    // foldersUnder lists folders only, so the file named Acme does not appear.
    EXPECT_EQ(foldersUnder(mount), (QStringList{"2025", "2025/Client work"}));
    EXPECT_TRUE(ShootDays::all(*catalog, uuid).empty());
}

// The client's place is taken by a link to a folder outside the drive. Planning lets it pass, and
// create has to stop there instead of making the project at the far end of the link.
TEST_F(ShootFolders, ASymbolicLinkOnTheWayStopsAtTheFence) {
    makeFolders(mount, {"2025/Client work"});
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), mount + "/2025/Client work/Acme"));
    const NewShoot::Request request = videoRequest("Acme", "Wedding");
    const NewShoot::Plan p = plan(mount, request, std::nullopt);
    ASSERT_TRUE(p.canCreate()) << sentences(p.problems).join(" | ").toStdString();
    const QString error = newShootError(p, request, *catalog);
    // Only the start, the word "symlink" and the count are pinned; the wording between them may
    // change freely.
    EXPECT_TRUE(error.startsWith("Stopped: ")) << error.toStdString();
    EXPECT_TRUE(error.contains("symlink")) << error.toStdString();
    EXPECT_TRUE(error.endsWith(" Made so far: 0 empty folder(s).")) << error.toStdString();
    // The target is looked at directly, since a folder made through the link would land there and
    // not on the drive.
    EXPECT_TRUE(QDir(elsewhere.path()).isEmpty());
}

TEST_F(ShootFolders, MissingLevelsAboveTheClientAreMadeFromTheTop) {
    const FolderTemplate byYear({Level::year(), Level::client()}, NewShoot::DateStyle::iso, true,
                                {Folder("Video", Folder::When::video, Folder::Role::cameras)}, "test");
    // Photo and video together, and the last argument asks for a project of several days. That is
    // why both the photos and the camera's files go into a "Day 1" folder.
    NewShoot::Request request("Acme", "Launch", may31, true, true, {"FX3"}, NewShoot::DateStyle::iso, false, {}, true);
    const NewShoot::Plan p = plan(mount, request, byYear);
    ASSERT_TRUE(p.canCreate()) << sentences(p.problems).join(" | ").toStdString();
    // The empty path: folders are made from the top of the drive downwards, beginning with 2025.
    EXPECT_EQ(p.madeAbove, QString(""));
    // The photos have no folder of their own: they go to the project's first day folder.
    EXPECT_EQ(p.photoFolder, QString("2025/Acme/2025-05-31 Launch/Day 1"));
    EXPECT_EQ(p.cameraDestinations.at("FX3"), "2025/Acme/2025-05-31 Launch/Video/FX3/Day 1");
    EXPECT_EQ(preview(p), "+ 2025\n"
                          "    + Acme\n"
                          "        + 2025-05-31 Launch\n"
                          "            + Day 1\n"
                          "            + Video\n"
                          "                + FX3\n"
                          "                    + Day 1");
    const QStringList made = create(p, request, *catalog, true);
    EXPECT_EQ(made, planPaths(p.folders, true));
    // The drive held no folders before, so equal counts mean that nothing beyond the reported
    // folders was made.
    EXPECT_EQ(foldersUnder(mount).size(), made.size());
    EXPECT_EQ(ShootDays::all(*catalog, uuid).at(p.shootFolder), "2025-05-31");
    // With several days the date is also stored with its day number: 2025-05-31 is day 1, matching
    // the "Day 1" folders.
    EXPECT_EQ(ProjectDays::decode(catalog->setting("shoots.days." + uuid)).at(p.shootFolder).at("2025-05-31"), 1);
}

// Folders of the levels that the drive spells in another letter case are the
// ones used: no second folder that differs only in case is made beside them.
TEST_F(ShootFolders, LevelsSpelledOtherwiseOnTheDriveAreTheOnesUsed) {
    // The made list holds the new folders from the levels down to the project itself. What lies
    // inside the project is added from the plan in the loop, so a wrong spelling of a level cannot
    // hide behind the plan's own paths.
    struct Case {
        const char* what;
        FolderTemplate layout;
        QStringList onDrive;
        QString shootFolder;
        QStringList made;
    };
    const std::vector<Folder> video{Folder("Video", Folder::When::video, Folder::Role::cameras)};
    const Case cases[] = {
        {"the classic layout's client work folder",
         FolderTemplate::classic(NewShoot::DateStyle::ddmmyy), {"2025/client WORK/ACME"},
         "2025/client WORK/ACME/31.05.25 Wedding", {"2025/client WORK/ACME/31.05.25 Wedding"}},
        {"a fixed folder below the year",
         FolderTemplate({Level::year(), Level::fixed("Clients"), Level::client()}, NewShoot::DateStyle::ddmmyy, true, video,
                        "test"),
         {"2025/clients/Beta"}, "2025/clients/Acme/31.05.25 Wedding",
         {"2025/clients/Acme", "2025/clients/Acme/31.05.25 Wedding"}},
        {"a fixed folder below the client",
         FolderTemplate({Level::client(), Level::fixed("Projects")}, NewShoot::DateStyle::ddmmyy, true, video, "test"),
         {"acme/PROJECTS"}, "acme/PROJECTS/31.05.25 Wedding", {"acme/PROJECTS/31.05.25 Wedding"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const QString& top : QDir(mount).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            // The file system's own folder stays; everything else at the top is left over from the
            // case before.
            if (top == "lost+found") continue;
            ASSERT_TRUE(QDir(mount + "/" + top).removeRecursively());
        }
        makeFolders(mount, c.onDrive);
        const NewShoot::Request request("Acme", "Wedding", may31, false, true, {"FX3"}, NewShoot::DateStyle::ddmmyy);
        const NewShoot::Plan p = plan(mount, request, c.layout);
        // Reported without ending the test, so the other layouts are still tried. Creating from a
        // plan with problems would only add a second failure.
        if (!p.canCreate()) {
            ADD_FAILURE() << sentences(p.problems).join(" | ").toStdString();
            continue;
        }
        EXPECT_EQ(p.shootFolder, c.shootFolder);
        const QStringList before = foldersUnder(mount);
        const QStringList made = create(p, request, *catalog, true);
        QStringList expected = c.made;
        for (const QString& f : planPaths(p.folders, true))
            if (f.startsWith(c.shootFolder + "/")) expected << f;
        EXPECT_EQ(made, expected) << made.join(" | ").toStdString();
        // Old folders plus reported ones must be the whole tree. A "Client work" made beside
        // "client WORK" would show up here as an extra entry.
        QStringList after = before + made;
        after.sort();
        EXPECT_EQ(foldersUnder(mount), after);
    }
}

// A drive that finds names whatever their letter case (exFAT) answers for the
// layout's spelling too: the project still takes the drive's own spelling of
// the levels above it, so its path is the one the drive's folders are listed
// and catalogued by, and its day is recorded under it.
TEST(NewShootPlan, OnADriveBlindToLetterCaseTheLevelsTakeTheDrivesSpelling) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::exfat, {.name = "Work"});
    // Making a volume of this type depends on the machine, so the test is skipped with the reason
    // where it can't be done.
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    const QString mount = volume.mountPoint();
    QTemporaryDir dir;
    Catalog catalog(dir.filePath("catalog.sqlite"));
    // The id is read from the mounted volume itself and stored in the catalog, since planning and
    // creating go by the drive's id.
    const QString uuid = ReadOnlyFile::volumeInfo(mount).uuid;
    catalog.upsertDrive(DriveRecord{.uuid = uuid, .name = "Work", .role = DriveRole::working, .fileSystem = "exfat",
                                    .lastMount = mount});
    makeFolders(mount, {"2025/CLIENT WORK/Acme"});
    const NewShoot::Request request = videoRequest("acme", "Wedding", {"FX3"});
    const NewShoot::Plan p = plan(mount, request, FolderTemplate::classic(NewShoot::DateStyle::ddmmyy));
    ASSERT_TRUE(p.canCreate()) << sentences(p.problems).join(" | ").toStdString();
    EXPECT_EQ(p.clientWork.toStdString(), "2025/CLIENT WORK");
    EXPECT_EQ(p.shootFolder.toStdString(), "2025/CLIENT WORK/Acme/31.05.25 Wedding");
    create(p, request, catalog, true);
    const auto recorded = ShootDays::all(catalog, uuid);
    // Looked up by the drive's spelling. A record under "2025/Client work" would leave this count
    // at 0, even though both spellings open the same folder on this drive.
    EXPECT_EQ(recorded.count("2025/CLIENT WORK/Acme/31.05.25 Wedding"), 1u);
}

// One request gathers several problems at once. The temporary directory is no drive, the kept
// folder is missing, "A/B" is no folder name, and "A7" and "a7" are one name apart from case.
// Planning goes on through all of them, so the user sees the whole list in this order.
TEST(NewShootPlan, ProblemsAreSentencesAndPlanningGoesOn) {
    QTemporaryDir dir;
    const QString root = dir.path();
    const NewShoot::Plan p = plan(root, NewShoot::Request("Acme", "Wedding", may31, false, true, {"A7", "a7", "A/B"},
                                      NewShoot::DateStyle::ddmmyy), std::nullopt);
    using enum NewShoot::PlanProblemKind;
    // The expected text borrows its reason from nameProblem, so the wording is kept in one place.
    // If nameProblem found nothing wrong, "(fine?)" would take its place and the comparison would
    // fail.
    const std::vector<NewShoot::PlanProblem> expected{
        {notPluggedIn, root, root + " isn't a plugged-in drive."},
        {missingKeptFolder, "2025/Client work",
         "There's no 2025/Client work folder on this drive. Make it in your file manager first."},
        {badName, "A/B", "Camera folder “A/B”: " + NewShoot::nameProblem("A/B").value_or("(fine?)")},
        {sameCameraFolders, "", "Two camera folders have the same name."}};
    EXPECT_EQ(p.problems, expected);
    // The JSON form keeps the sentences; creating re-plans, so nothing needs the kinds back.
    EXPECT_EQ(sentences(Json(p).get<NewShoot::Plan>().problems), sentences(expected));
    EXPECT_FALSE(p.canCreate());
    // Without a drive there is no id, yet the paths are still worked out for the preview.
    EXPECT_TRUE(p.driveUUID.isEmpty());
    EXPECT_EQ(p.shootFolder, "2025/Client work/Acme/31.05.25 Wedding");

    const NewShoot::Plan nothing = plan(root, NewShoot::Request("Acme", "", may31, false, false, {"A7"}, NewShoot::DateStyle::ddmmyy, true),
                              std::nullopt);
    EXPECT_TRUE(sentences(nothing.problems).contains("Nothing on this card needs a project folder."));
    EXPECT_TRUE(hasKind(nothing.problems, nothingToFile));
    // Without video a request drops the video camera folders it was given, so A7 is gone from the
    // list.
    EXPECT_EQ(NewShoot::Request("A", "", may31, false, false, {"A7"}, NewShoot::DateStyle::ddmmyy, false, {"R5"}).cameraFolders,
              QStringList());
}

TEST(NewShootPlan, ProjectsBesideTheNewOne) {
    QTemporaryDir dir;
    const QString root = dir.path();
    makeFolders(root, {"2025/Client work/Acme/31.05.25_Beach"});
    makeFolders(root, {"2025/Client work/Beta"});
    makeFile(root + "/2025/Client work/Beta/31.05.25 Party");  // a file is no project
    // Leaves the problems that come from the neighbouring projects. The first one is dropped
    // because the temporary directory is never a plugged-in drive, so this relies on that problem
    // being listed first.
    auto problemsOf = [&](const QString& name) {
        NewShoot::Plan p = plan(root, videoRequest("Acme", name), std::nullopt);
        p.problems.erase(p.problems.begin());  // not a plugged-in drive
        return std::make_pair(p.sameDateShoot, p.problems);
    };
    const auto unnamed = problemsOf("");
    // "31.05.25_Beach" counts as a project of that day although an underscore follows the date
    // where the layout would put a space.
    EXPECT_EQ(unnamed.first, QString("2025/Client work/Acme/31.05.25_Beach"));
    EXPECT_EQ(unnamed.second,
              (std::vector<NewShoot::PlanProblem>{{NewShoot::PlanProblemKind::sameDateProject, "2025/Client work/Acme/31.05.25_Beach",
                                         "Acme already has a project on that date: 31.05.25_Beach. Give this one a "
                                         "name to tell them apart, or add to it."}}));
    EXPECT_FALSE(plan(root, videoRequest("Beta", ""), std::nullopt).sameDateShoot.has_value());
    // With a name the two projects can be told apart, so the one of the same day is still reported
    // in sameDateShoot but is no longer a problem.
    const auto named = problemsOf("Wedding");
    EXPECT_EQ(named.first, unnamed.first);
    EXPECT_TRUE(named.second.empty());

    makeFolders(root, {"2025/Client work/Acme/31.05.25 WEDDING"});
    // "WEDDING" on the drive takes the name "Wedding", letter case aside. The problem names the
    // folder as it was planned, not as the drive spells it.
    EXPECT_EQ(problemsOf("Wedding").second,
              (std::vector<NewShoot::PlanProblem>{
                  {NewShoot::PlanProblemKind::projectExists, "31.05.25 Wedding",
                   "“31.05.25 Wedding” already exists for Acme. Pick another name, or use Add to project."}}));

    // Without levels the project sits at the top, and names kept there are refused.
    FolderTemplate flat({}, NewShoot::DateStyle::iso, true, {}, "test");
    // With neither levels nor a date, the project folder is the bare name at the top of the drive,
    // where a camera's own DCIM could be.
    flat.setUsesDate(false);
    NewShoot::Plan top = plan(root, videoRequest("", "DCIM"), flat);
    EXPECT_TRUE(sentences(top.problems).contains("Project “DCIM”: that name is kept for cameras or the drive itself at "
                                                 "the top of a drive. Pick another name."));
    EXPECT_EQ(top.shootFolder, "DCIM");
    EXPECT_TRUE(top.clientFolder.isEmpty());
    EXPECT_FALSE(preview(top).contains('\n' + QString("DCIM")));
}

TEST_F(ShootFolders, TopFolderOfALayout) {
    // Hides the helper of the same name inside this test. It calls createTopFolder, which needs
    // its namespace written out because none of its arguments belong to NewShoot.
    auto newShootError = [&](const FolderTemplate& layout, bool confirmed) -> QString {
        try {
            NewShoot::createTopFolder(layout, mount, uuid, *catalog, confirmed);
        } catch (const NewShoot::ShootError& e) {
            return e.description;
        }
        return "(no error)";
    };
    const FolderTemplate clients({Level::fixed("Clients"), Level::client()}, NewShoot::DateStyle::iso, true, {}, "test");
    EXPECT_EQ(newShootError(clients, false), "Not created: the user hasn't confirmed.");
    // A slash at the end of the mount path is accepted, and the result is the folder's path on the
    // drive, "Clients".
    EXPECT_EQ(NewShoot::createTopFolder(clients, mount + "/", uuid, *catalog, true), "Clients");
    EXPECT_TRUE(QFileInfo(mount + "/Clients").isDir());
    EXPECT_EQ(newShootError(clients, true), "“Clients” is already on the drive.");
    ASSERT_TRUE(QDir(mount).rmdir("Clients"));
    // A file takes the name just as a folder does, and so does another letter case.
    makeFile(mount + "/CLIENTS");
    EXPECT_EQ(newShootError(clients, true), "“Clients” is already on the drive.");

    // The top folder is made only for a layout that begins with a fixed folder of a usable name.
    // These begin with the year, begin with the client, have no levels, have a slash in the name
    // or start the name with a dot.
    for (const FolderTemplate& none :
         {FolderTemplate::classic(NewShoot::DateStyle::iso), FolderTemplate({Level::client()}, NewShoot::DateStyle::iso, true, {}, "t"),
          FolderTemplate({}, NewShoot::DateStyle::iso, true, {}, "t"),
          FolderTemplate({Level::fixed("Clients/"), Level::client()}, NewShoot::DateStyle::iso, true, {}, "t"),
          FolderTemplate({Level::fixed(".Clients"), Level::client()}, NewShoot::DateStyle::iso, true, {}, "t")})
        EXPECT_EQ(newShootError(none, true), "Not created: this setup has no top folder to make.");

    // The same drive with its role changed from working to backup. The layout below uses a new
    // name, so the refusal can't come from a folder that is already there.
    DriveRecord backup = *catalog->drive(uuid);
    backup.role = DriveRole::backup;
    catalog->upsertDrive(backup);
    const FolderTemplate other({Level::fixed("Work"), Level::client()}, NewShoot::DateStyle::iso, true, {}, "test");
    EXPECT_EQ(newShootError(other, true), "Not created: folders can only be made on your working drive.");
    EXPECT_FALSE(QFileInfo::exists(mount + "/Work"));
}

// What a card asks of a new project: sound files come in as video with a folder
// of their own, photos alone need no video folders.
TEST(NewShootPlan, ARequestFromACard) {
    // A camera body with a single file. The serial is what tells two bodies of one model apart.
    const auto body = [](const QString& model, std::optional<QString> serial, const QString& file) {
        CardMedia::Camera c;
        c.body = {model, std::move(serial)};
        c.files << "/card/" + file;
        return c;
    };
    // Short folder names by model: "A7 IV" becomes "A7". FX3 has no entry and keeps its model
    // name.
    const QHash<QString, QString> names{{"A7 IV", "A7"}};
    // Serials "1" and "2" of one model become "FX3 A" and "FX3 B", while a lone FX3 gets no
    // letter. Sound alone turns video on and gets an "Audio" camera folder. Beside a video camera
    // it only sets the audio flag, and the camera list stays {"FX3"}. Bodies that took photos go
    // into their own list and don't turn video on.
    const struct {
        const char* what;
        CardMedia media;
        bool photo, video, audio;
        QStringList cameras, photoCameras;
    } cases[] = {
        {"two bodies of one model and photos",
         CardMedia("2025-05-31", {"/card/DSC0001.JPG"}, {body("FX3", "1", "C0001.MP4"), body("FX3", "2", "C0002.MP4")},
                   {}, std::vector{body("A7 IV", std::nullopt, "DSC0001.JPG")}),
         true, true, false, {"FX3 A", "FX3 B"}, {"A7"}},
        {"sound only", CardMedia("2025-05-31", {}, {}, {"/card/ZOOM0001.WAV"}), false, true, true, {"Audio"}, {}},
        {"video and sound", CardMedia("2025-05-31", {}, {body("FX3", "1", "C0001.MP4")}, {"/card/ZOOM0001.WAV"}),
         false, true, true, {"FX3"}, {}},
        {"photos only", CardMedia("2025-05-31", {"/card/DSC0001.JPG"}, {}, {}, std::vector{body("A7 IV", {}, "DSC0001.JPG")}),
         true, false, false, {}, {"A7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const NewShoot::Request r = NewShoot::Request::forCard(c.media, "Acme", "Wedding", may31, NewShoot::DateStyle::iso, names);
        EXPECT_EQ(r.client, "Acme");
        EXPECT_EQ(r.shootName, "Wedding");
        EXPECT_EQ(r.style, NewShoot::DateStyle::iso);
        EXPECT_EQ(r.photo, c.photo);
        EXPECT_EQ(r.video, c.video);
        EXPECT_EQ(r.audio, c.audio);
        EXPECT_EQ(r.cameraFolders, c.cameras);
        EXPECT_EQ(r.photoCameraFolders, c.photoCameras);
        EXPECT_FALSE(r.multiDay);
    }
}

// A card's project planned on the working drive and made as previewed.
TEST_F(ShootFolders, ACardsProjectOnTheWorkingDrive) {
    makeFolders(mount, {"2025/Client work"});
    CardMedia::Camera fx3;
    fx3.body = {"FX3", QString("1")};
    fx3.files << "/card/C0001.MP4";
    // One video clip and one sound file, so the request is for video with sound.
    const CardMedia media("2025-05-31", {}, {fx3}, {"/card/ZOOM0001.WAV"});
    // The project name is empty, so its folder is the date alone, "31.05.25", with no space after
    // it.
    const NewShoot::Request request = NewShoot::Request::forCard(media, "Acme", "", may31, NewShoot::DateStyle::ddmmyy, {});
    const NewShoot::Plan p = plan(mount, request, std::nullopt);
    ASSERT_TRUE(p.canCreate()) << sentences(p.problems).join(" | ").toStdString();
    EXPECT_EQ(p.shootFolder, "2025/Client work/Acme/31.05.25");
    EXPECT_EQ(p.client.kind, NewShoot::ClientMatch::Kind::new_);
    EXPECT_EQ(p.cameraDestinations.at("FX3"), "2025/Client work/Acme/31.05.25/Footage/FX3");
    const QStringList made = create(p, request, *catalog, true);
    EXPECT_EQ(made, planPaths(p.folders, true));
    // Acme is a new client here, so its folder is among those made, unlike in the tests that start
    // with one.
    EXPECT_TRUE(made.contains("2025/Client work/Acme"));
    for (const QString& folder : made) EXPECT_TRUE(QFileInfo(mount + "/" + folder).isDir()) << folder.toStdString();
}

// A folder on this computer standing in for a drive: every level above the
// client is planned and made where missing; no kept folder is asked for first.
TEST(NewShootPlan, OnAFolderStandingInForADrive) {
    QTemporaryDir homeDir;
    QTemporaryDir catalogDir;
    Catalog catalog(catalogDir.filePath("catalog.sqlite"));
    // The home folder is set before the list is loaded and before a folder is taken into use, as
    // those steps work from it.
    ComputerFolders::setHome(homeDir.path());
    ComputerFolders::load(catalog);
    // Paths are built on the resolved home, not on the temporary path as given, so that they agree
    // with the form ComputerFolders itself uses.
    const QString home = *ComputerFolders::resolved(homeDir.path());
    // The year is there but "Client work" is not. In this layout a missing client work folder is
    // otherwise a problem; here it is planned as a folder to make.
    makeFolders(home, {"Documents/Shoots/2025"});
    const ComputerFolders::Root root = ComputerFolders::use(home + "/Documents/Shoots", catalog, true);

    const NewShoot::Request request = videoRequest("Acme", "Wedding", {"FX3"});
    const NewShoot::Plan p = plan(root.path, request, std::nullopt);
    ASSERT_TRUE(p.canCreate()) << sentences(p.problems).join(" | ").toStdString();
    // The folder's own id takes the place of a drive's id, and the project's day is recorded under
    // it.
    EXPECT_EQ(p.driveUUID, root.id);
    EXPECT_TRUE(p.makesBase);
    EXPECT_EQ(p.madeAbove, QString(""));
    // Stops the test before the list is indexed, since reading past its end would be undefined.
    ASSERT_GE(p.folders.size(), 3u);
    // The plan lists the levels from the top, including the year that exists, and not just from
    // the client down.
    EXPECT_EQ(p.folders[0], (NewShoot::Plan::Folder{"2025", true}));
    EXPECT_EQ(p.folders[1], (NewShoot::Plan::Folder{"2025/Client work", false}));
    EXPECT_EQ(p.folders[2], (NewShoot::Plan::Folder{"2025/Client work/Acme", false}));

    const QStringList made = create(p, request, catalog, true);
    EXPECT_EQ(made, planPaths(p.folders, true));
    EXPECT_EQ(made.first(), "2025/Client work");
    EXPECT_TRUE(QFileInfo(root.path + "/2025/Client work/Acme/31.05.25 Wedding/Footage/FX3").isDir());
    EXPECT_EQ(ShootDays::all(catalog, root.id).at(p.shootFolder), "2025-05-31");
}

// A layout with a plain folder inside the cameras or photos folder, and a
// camera of that name, letter case aside: one folder twice in the plan, told
// before anything is made.
TEST_F(ShootFolders, ACameraNamedAsAFolderBesideItIsAProblemOfThePlan) {
    makeFolders(mount, {"2025/Client work/Acme"});
    FolderTemplate layout = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    // Adds one plain folder beside the video cameras and one beside the photo cameras, which sit a
    // level deeper, in Photo/RAW. The push into the children comes before the loop over them,
    // since adding to a vector may move its elements and would break a loop under way.
    for (Folder& f : layout.inside) {
        if (f.role == Folder::Role::cameras) f.children.push_back(Folder("Proxies", Folder::When::video, Folder::Role::plain));
        for (Folder& c : f.children)
            if (c.role == Folder::Role::photos) c.children.push_back(Folder("Edits", Folder::When::photo, Folder::Role::plain));
    }
    // The layout is fine by itself. The clash exists only once a camera of that name is on the
    // card, so it has to be found by the plan.
    ASSERT_TRUE(layout.problems().empty()) << layout.problems().front().sentence.toStdString();
    struct Case {
        const char* what;
        NewShoot::Request request;
        QString problem;  // empty: none
    };
    const Case cases[] = {
        {"a camera of another name", videoRequest("Acme", "Wedding", {"FX3"}), {}},
        {"a camera named as the plain folder", videoRequest("Acme", "Wedding", {"proxies"}),
         "Two folders have the same name: Footage/Proxies."},
        {"a photo camera named as the plain folder",
         NewShoot::Request("Acme", "Wedding", may31, true, false, {}, NewShoot::DateStyle::ddmmyy, false, {"edits"}),
         "Two folders have the same name: Photo/RAW/Edits."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NewShoot::Plan p = plan(mount, c.request, layout);
        // The whole list is compared: one clash gives exactly one sentence, told with the layout's
        // spelling, "Proxies" and not "proxies".
        EXPECT_EQ(sentences(p.problems).join(" | "), c.problem) << planPaths(p.folders, false).join(" | ").toStdString();
        if (c.problem.isEmpty()) continue;
        ASSERT_FALSE(p.problems.empty());
        EXPECT_EQ(p.problems.front().kind, NewShoot::PlanProblemKind::sameFolders);
        // Create refuses with the same sentence that the plan showed.
        EXPECT_EQ(newShootError(p, c.request, *catalog), c.problem);
        EXPECT_EQ(foldersUnder(mount), (QStringList{"2025", "2025/Client work", "2025/Client work/Acme"}));
    }
}

// A camera's folder is checked by the name it will be made with: the camera's
// name, then the word its layout folder puts after it. A camera name that is
// fine alone but too long with that word is a problem of the plan, told before
// anything is made; the same name with no word is fine.
TEST_F(ShootFolders, ACameraFolderIsCheckedWithTheWordItsLayoutPutsAfterTheCamera) {
    makeFolders(mount, {"2025/Client work/Acme"});
    const QString longest(200, u'c');  // as long as a folder name may be
    // Makes sure the bare name passes. Otherwise the cases with a word would fail for the camera's
    // name and prove nothing about the word.
    ASSERT_FALSE(NewShoot::nameProblem(longest));
    // Builds the classic layout with a word for the video cameras, the photo cameras or neither.
    // No value means that the folder is named after the camera alone.
    auto layoutWith = [](const std::optional<QString>& videoWord, const std::optional<QString>& photoWord) {
        FolderTemplate layout = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
        // A std::function, because the lambda calls itself to reach folders at any depth and a
        // plain auto lambda can't name itself. It refers to the words by reference, which is fine
        // as it runs only inside this call.
        std::function<void(std::vector<Folder>&)> set = [&](std::vector<Folder>& list) {
            for (Folder& f : list) {
                if (f.role == Folder::Role::cameras) f.cameraWord = videoWord;
                if (f.role == Folder::Role::photos) f.cameraWord = photoWord;
                set(f.children);
            }
        };
        set(layout.inside);
        return layout;
    };
    // The same 200-letter name serves as a video camera and as a photo camera, so both roles are
    // tested against their own word.
    const NewShoot::Request video = videoRequest("Acme", "Wedding", {longest});
    const NewShoot::Request photo("Acme", "Wedding", may31, true, false, {}, NewShoot::DateStyle::ddmmyy, false, {longest});
    struct Case {
        const char* what;
        FolderTemplate layout;
        NewShoot::Request request;
        QString problem;  // empty: none
    };
    // " Clips" makes the name 206 characters long and " RAWs" makes it 205, both over the limit,
    // and the sentence shows the full name. A word of spaces counts as no word, so that name stays
    // at 200 and passes.
    const Case cases[] = {
        {"a video camera, no word", layoutWith(std::nullopt, std::nullopt), video, {}},
        {"a video camera with a word", layoutWith(QString("Clips"), std::nullopt), video,
         "Camera folder “" + longest + " Clips”: " + NewShoot::nameProblem(longest + " Clips").value_or("(fine?)")},
        {"a photo camera, a word of spaces", layoutWith(std::nullopt, QString("  ")), photo, {}},
        {"a photo camera with a word", layoutWith(std::nullopt, QString("RAWs")), photo,
         "Photo camera folder “" + longest + " RAWs”: " + NewShoot::nameProblem(longest + " RAWs").value_or("(fine?)")},
        // A camera with no name is no camera, whatever word its folder would get.
        {"a blank video camera with a word", layoutWith(QString("Clips"), std::nullopt),
         videoRequest("Acme", "Wedding", {QString(" ")}),
         "Camera folder “ ”: " + NewShoot::nameProblem(QString(" ")).value_or("(fine?)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.layout.problems().empty()) << c.layout.problems().front().sentence.toStdString();
        const NewShoot::Plan p = plan(mount, c.request, c.layout);
        // Comparing the joined list also shows that the long name is told once and brings no other
        // problem with it.
        EXPECT_EQ(sentences(p.problems).join(" | "), c.problem);
        if (c.problem.isEmpty()) continue;
        EXPECT_EQ(p.problems.front().kind, NewShoot::PlanProblemKind::badName);
        EXPECT_EQ(newShootError(p, c.request, *catalog), c.problem);
        // The tree is still the one made at the start, so the refusal came before the first
        // folder.
        EXPECT_EQ(foldersUnder(mount), (QStringList{"2025", "2025/Client work", "2025/Client work/Acme"}));
    }
}

// A camera named as a day folder makes a folder the layout has no place for.
// Create holds every folder against the layout before it makes the first, so
// it refuses with nothing made: no project folder left half made.
TEST_F(ShootFolders, AFolderOffTheLayoutRefusesBeforeAnyFolderIsMade) {
    makeFolders(mount, {"2025/Client work/Acme"});
    const QString project = "2025/Client work/Acme/31.05.25 Wedding";
    struct Case {
        const char* what;
        NewShoot::Request request;
        QString refused;
    };
    // FX3 comes before "Day 1" and fits the layout, so checking folder by folder while making them
    // would already have made the project and FX3. In the second case the refused path is the "Day
    // 1" inside the camera's folder, as a day folder within "Day 2" has no place in the layout.
    const Case cases[] = {
        {"a video camera named Day 1", videoRequest("Acme", "Wedding", {"FX3", "Day 1"}), project + "/Footage/Day 1"},
        {"a photo camera named Day 2 in a project of several days",
         NewShoot::Request("Acme", "Wedding", may31, true, false, {}, NewShoot::DateStyle::ddmmyy, false, {"Day 2"}, true),
         project + "/Photo/RAW/Day 2/Day 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const NewShoot::Plan p = plan(mount, c.request, std::nullopt);
        // The sentence names the full path on the drive, so it is clear which folder is off the
        // layout.
        EXPECT_EQ(newShootError(p, c.request, *catalog), "Refused: " + c.refused + " isn't on Work's folder setup.");
        EXPECT_EQ(foldersUnder(mount), (QStringList{"2025", "2025/Client work", "2025/Client work/Acme"}));
        // A refused project must leave no day behind in the catalog either, or it would be listed
        // there without a folder.
        EXPECT_TRUE(ShootDays::all(*catalog, uuid).empty());
    }
}
