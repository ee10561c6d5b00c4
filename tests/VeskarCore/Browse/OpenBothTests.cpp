/*
 * Checks how two windows are planned side by side: the halves of the screen, the folder and
 * selection for each window, and the notes shown when the wanted folder can't be opened. A plan is
 * made from a card check, a project or plain browsing, and OpenBoth::windows then reduces it to a
 * left and a right window. The planning tests use real temporary folders, because the planned
 * folder depends on what exists on the drive. Plans are mostly compared whole, so a field that
 * should stay empty is checked as well.
 */
#include "VeskarCore/Browse/OpenBoth.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using OpenBoth::directoryURL;

TEST(OpenBothHalves, SplitTheVisibleAreaInTopLeftCoordinates) {
    // The visible area counts y upwards from the bottom, while the results are left, top, right,
    // bottom counted down from the top of the primary screen, whose height is primary. For the
    // first case the top is 900 - (70 + 805) = 25 and the bottom 900 - 70 = 830.
    struct Case { QRectF visible; double primary; std::array<int, 4> left, right; };
    // Both halves share the rounded middle, so an odd width leaves no gap or overlap: 1441 / 2 =
    // 720.5 gives 721 to each. The third screen lies left of and higher than the primary one, so
    // its top is 900 - (200 + 1080) = -380, and negative values have to survive.
    const Case cases[] = {
        {QRectF(0, 70, 1440, 805), 900, {0, 25, 720, 830}, {720, 25, 1440, 830}},
        {QRectF(0, 70, 1441, 805), 900, {0, 25, 721, 830}, {721, 25, 1441, 830}},  // 720.5 goes up
        {QRectF(-1920, 200, 1920, 1080), 900, {-1920, -380, -960, 700}, {-960, -380, 0, 700}},
    };
    for (const Case& c : cases) {
        const OpenBoth::Halves h = OpenBoth::halves(c.visible, c.primary);
        EXPECT_EQ(h.left, c.left) << c.visible.width();
        EXPECT_EQ(h.right, c.right) << c.visible.width();
    }
}

TEST(OpenBothWindows, LargestGroupOfSelectedFilesDecidesTheLeftWindow) {
    const auto f = [](const char* p) { return QUrl::fromLocalFile(QString::fromUtf8(p)); };
    OpenBoth::Plan plan;
    // The two folders are interleaved with three files each, and B comes first, so neither input
    // order nor count can explain why A wins.
    plan.select = {f("/V/C/B/1"), f("/V/C/A/1"), f("/V/C/B/2"), f("/V/C/A/2"), f("/V/C/A/3"), f("/V/C/B/3")};
    plan.folder = directoryURL("/V/W/Clients");
    // Must have no effect while files are selected.
    plan.leftFolder = directoryURL("/ignored");
    const OpenBoth::Windows w = OpenBoth::windows(plan);
    ASSERT_TRUE(w.left);
    EXPECT_EQ(w.left->folder, directoryURL("/V/C/A"));  // equal groups: the folder that sorts first
    EXPECT_EQ(w.left->select, (std::vector<QUrl>{f("/V/C/A/1"), f("/V/C/A/2"), f("/V/C/A/3")}));
    // Counts the selected files that the left window can't show: six less the three in A.
    EXPECT_EQ(w.leftOut, 3);
    EXPECT_EQ(w.right, plan.folder);

    // B now has four files against three in A, so it wins by size and A's three are left out.
    plan.select.push_back(f("/V/C/B/4"));
    EXPECT_EQ(OpenBoth::windows(plan).left->folder, directoryURL("/V/C/B"));
    EXPECT_EQ(OpenBoth::windows(plan).leftOut, 3);
}

TEST(OpenBothWindows, WithoutSelectionTheLeftFolderOrNothing) {
    // The plan's fields are the selection, the right folder, the note and the left folder, in that
    // order.
    OpenBoth::Plan plan{{}, directoryURL("/V/W"), std::nullopt, directoryURL("/V/L")};
    EXPECT_EQ(OpenBoth::windows(plan), (OpenBoth::Windows{OpenBoth::Window{directoryURL("/V/L"), {}}, directoryURL("/V/W"), 0}));
    plan.leftFolder.reset();
    EXPECT_EQ(OpenBoth::windows(plan), (OpenBoth::Windows{std::nullopt, directoryURL("/V/W"), 0}));
}

TEST(OpenBothNearestFolder, WalksUpPastMissingEntriesFilesAndLinks) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString mount = tmp.path() + "/Work";
    ASSERT_TRUE(QDir().mkpath(mount + "/Clients/Ann"));
    // Inside really exists behind the link, so refusing it below is due to the link and not to a
    // missing folder.
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/elsewhere/Inside"));
    ASSERT_TRUE(QFile::link(tmp.path() + "/elsewhere", mount + "/Clients/Link"));
    QFile plain(mount + "/Clients/file.txt");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    // exact is true only when the whole path was found as a real folder. Empty parts don't count
    // against it, so "/Clients//Ann/" is still exact, while a path that had to be shortened is
    // not.
    struct Case { QString path; QString expect; bool exact; };
    const Case cases[] = {
        {"", mount, true},
        {"Clients/Ann", mount + "/Clients/Ann", true},
        {"/Clients//Ann/", mount + "/Clients/Ann", true},
        {"Clients/Ann/2024/Shoot", mount + "/Clients/Ann", false},
        {"Clients/Link", mount + "/Clients", false},
        // A folder reached through a link, or by climbing out, lies off the drive.
        {"Clients/Link/Inside", mount + "/Clients", false},
        {"Clients/../../elsewhere", mount + "/Clients", false},
        {"Clients/file.txt", mount + "/Clients", false},
        {"Nothing", mount, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OpenBoth::nearestFolder(mount, c.path), (OpenBoth::NearestFolder{directoryURL(c.expect), c.exact}))
            << c.path.toStdString();
    }
    // A mount that is not a folder gives the mount, never exact.
    EXPECT_EQ(OpenBoth::nearestFolder(mount + "/Clients/file.txt", ""),
              (OpenBoth::NearestFolder{directoryURL(mount + "/Clients/file.txt"), false}));
}

namespace {

// A card CARD and a working drive WORK with the projects folder Clients/Ann/2024 Wedding.
class OpenBothPlans : public ::testing::Test {
protected:
    // Lays out a drive where 2023/Jobs exists but no 2024 folder does, so the two groups, dated
    // 2024 and 2023, lead to different places.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        card = tmp.path() + "/CARD";
        work = tmp.path() + "/WORK";
        ASSERT_TRUE(QDir().mkpath(card + "/DCIM/100"));
        ASSERT_TRUE(QDir().mkpath(work + "/Clients/Ann/2024 Wedding"));
        ASSERT_TRUE(QDir().mkpath(work + "/2023/Jobs"));
        // The levels give year/Jobs/client. The projects of a year lie above the client level, so
        // 2023 leads to "2023/Jobs".
        layout.levels = {FolderTemplate::Level::year(), FolderTemplate::Level::fixed("Jobs"), FolderTemplate::Level::client()};

        check.target = "Work SSD";
        // B.MP4 is green inside a red group, and D.WAV is red but in no group. This tells
        // selecting by file from selecting by group.
        check.files = {file("DCIM/100/A.MP4", Status::red), file("DCIM/100/B.MP4", Status::green),
                       file("DCIM/100/C.JPG", Status::red), file("DCIM/100/D.WAV", Status::red)};
        video = group("2024-05-01", {"DCIM/100/A.MP4", "DCIM/100/B.MP4"}, Status::red);
        photo = group("2023-11-04", {"DCIM/100/C.JPG"}, Status::red);
        // The groups are copied here, so a test that later sets video.suggest changes only its own
        // group and must pass that one to forCard.
        check.groups = {video, photo};
    }

    static Check1Result::File file(const QString& path, Status s) {
        Check1Result::File f;
        f.path = path;
        f.status = s;
        return f;
    }
    static Check1Result::Group group(const QString& day, const QStringList& files, Status s) {
        Check1Result::Group g;
        g.day = day;
        g.files = files;
        g.status = s;
        return g;
    }
    QUrl onCard(const QString& p) const { return QUrl::fromLocalFile(card + "/" + p); }

    QTemporaryDir tmp;
    QString card, work;
    FolderTemplate layout;
    Check1Result check;
    Check1Result::Group video, photo;
};

}  // namespace

TEST_F(OpenBothPlans, CardRedFilesBesideTheSuggestedFolder) {
    video.suggest = "Clients/Ann/2024 Wedding";
    OpenBoth::Plan plan = OpenBoth::forCard(check, card, work, video, layout);
    // B.MP4 belongs to the group too but is green, so only A.MP4 is selected. The suggested folder
    // exists in full and needs no note.
    EXPECT_EQ(plan, (OpenBoth::Plan{{onCard("DCIM/100/A.MP4")}, directoryURL(work + "/Clients/Ann/2024 Wedding"), std::nullopt,
                                    std::nullopt}));

    // Two levels missing: the folder two levels up, and a note naming the wanted folder.
    video.suggest = "Clients/Ann/2024 Wedding/Cameras/A7S";
    plan = OpenBoth::forCard(check, card, work, video, layout);
    EXPECT_EQ(plan.folder, directoryURL(work + "/Clients/Ann/2024 Wedding"));
    EXPECT_EQ(plan.note, (OpenBoth::Note{OpenBoth::NoteKind::folderMissing, "A7S",
                                         QString::fromUtf8("A7S doesn't exist yet \u2014 opened the folder above it.")}));
}

TEST_F(OpenBothPlans, CardWithoutSuggestionOpensTheProjectsOfTheGroupsYear) {
    OpenBoth::Plan plan = OpenBoth::forCard(check, card, work, photo, layout);
    EXPECT_EQ(plan.select, (std::vector<QUrl>{onCard("DCIM/100/C.JPG")}));
    EXPECT_EQ(plan.folder, directoryURL(work + "/2023/Jobs"));  // 2023, not this year
    EXPECT_EQ(plan.note,
              (OpenBoth::Note{OpenBoth::NoteKind::noSuggestion, "",
                              QString::fromUtf8("No folder to suggest \u2014 make a New project or pick a folder here.")}));

    // The whole card: every red file; the first red group decides (2024: no such folder, so the drive's top).
    plan = OpenBoth::forCard(check, card, work, std::nullopt, layout);
    // Without a group, the red files are taken from the whole check in its order, which brings in
    // D.WAV.
    EXPECT_EQ(plan.select, (std::vector<QUrl>{onCard("DCIM/100/A.MP4"), onCard("DCIM/100/C.JPG"), onCard("DCIM/100/D.WAV")}));
    EXPECT_EQ(plan.folder, directoryURL(work));
    EXPECT_FALSE(plan.leftFolder);
}

TEST_F(OpenBothPlans, CardWithoutItsWorkingDriveOrWithNothingRed) {
    // The selection is kept without a working drive, so the left window can still open. The note
    // takes the drive's name from check.target.
    EXPECT_EQ(OpenBoth::forCard(check, card, std::nullopt, photo, layout),
              (OpenBoth::Plan{{onCard("DCIM/100/C.JPG")},
                              std::nullopt,
                              OpenBoth::Note{OpenBoth::NoteKind::targetUnplugged, "Work SSD",
                                             "Plug in Work SSD to open where these go."},
                              std::nullopt}));

    // Changes the files only and leaves the group's status red, which shows that the selection
    // follows each file's own status.
    for (auto& f : check.files) f.status = Status::green;
    const OpenBoth::Plan plan = OpenBoth::forCard(check, card, work, video, layout);
    EXPECT_TRUE(plan.select.empty());
    const OpenBoth::Windows w = OpenBoth::windows(plan);
    EXPECT_FALSE(w.left);
    EXPECT_EQ(w.right, directoryURL(work));  // no 2024 folder: the top of the drive
}

TEST_F(OpenBothPlans, ProjectBesideItsBackup) {
    const QString a = tmp.path() + "/Archive A", b = tmp.path() + "/Spare";
    ASSERT_TRUE(QDir().mkpath(a + "/Old/Ann"));
    ASSERT_TRUE(QDir().mkpath(b + "/Clients/Ann"));
    // Spare is listed first but has only Clients/Ann of its recorded path, while Archive A has all
    // of Old/Ann. Archive A is expected, so the order of the list doesn't decide.
    Check2Result::Project project{.path = "Clients/Ann/2024 Wedding",
                                  .sameFolderOn = {{"Spare", "Clients/Ann/2024 Wedding"}, {"Archive A", "Old/Ann"}}};
    const std::map<QString, QString> both{{"Spare", b}, {"Archive A", a}};

    OpenBoth::Plan plan = OpenBoth::forProject(project, work, both);
    // The project folder itself is the selected entry, which is why the left window opens on its
    // parent.
    EXPECT_EQ(plan, (OpenBoth::Plan{{QUrl::fromLocalFile(work + "/Clients/Ann/2024 Wedding")}, directoryURL(a + "/Old/Ann"),
                                    std::nullopt, std::nullopt}));
    const OpenBoth::Windows w = OpenBoth::windows(plan);
    EXPECT_EQ(w.left->folder, directoryURL(work + "/Clients/Ann"));  // the project selected in its parent

    // Recorded only on a drive that is not plugged in: the nearest folder on the first one by name.
    project.sameFolderOn = {{"Elsewhere", "x"}};
    plan = OpenBoth::forProject(project, work, both);
    EXPECT_EQ(plan.folder, directoryURL(a));
    EXPECT_EQ(plan.note,
              (OpenBoth::Note{OpenBoth::NoteKind::noCopyYet, "Archive A",
                              QString::fromUtf8("Archive A has no copy of this folder yet \u2014 opened the closest folder.")}));

    // An empty map means no backup is plugged in, so there is no right folder and the note names
    // no drive.
    plan = OpenBoth::forProject(project, work, {});
    EXPECT_FALSE(plan.folder);
    EXPECT_EQ(plan.note, (OpenBoth::Note{OpenBoth::NoteKind::noBackup, "", "Plug in a backup drive to open it alongside."}));
}

TEST_F(OpenBothPlans, BrowsingPutsTheYearsProjectsLeftAndTheCardRight) {
    EXPECT_EQ(OpenBoth::forBrowsing(work, layout, std::nullopt, {}, 2023),
              (OpenBoth::Plan{{}, std::nullopt, std::nullopt, directoryURL(work + "/2023/Jobs")}));
    // The clip folder has to exist, so that it loses below by its number of files and not because
    // it is missing.
    ASSERT_TRUE(QDir().mkpath(card + "/PRIVATE/M4ROOT/CLIP"));
    // The card folder holding the most of the listed files is opened: DCIM/100 has two of them and
    // CLIP one.
    EXPECT_EQ(OpenBoth::forBrowsing(work, layout, card, {"DCIM/100/A.MP4", "PRIVATE/M4ROOT/CLIP/1.MP4", "DCIM/100/C.JPG"}, 2023),
              (OpenBoth::Plan{{}, directoryURL(card + "/DCIM/100"), std::nullopt, directoryURL(work + "/2023/Jobs")}));
    // With no files to go by, the top of the card is opened.
    EXPECT_EQ(OpenBoth::forBrowsing(work, layout, card, {}, 2022).folder, directoryURL(card));
}
