/*
 * Checks what FolderTemplate does with the folders inside a project: which ones insideFolders
 * lists for the media at hand, how settleWhen and removeInside keep `when` and the roles in step
 * after an edit, which problems a layout reports, and how it reads as chips, summary and lines.
 * The layout helper builds small trees, and the tests address folders by index in inside and
 * children, so sibling order matters. Tests share no mutable state, but within the settling and
 * removing tests each step builds on the edits before it.
 */
#include "VeskarCore/Folders/FolderTemplate.h"

#include "VeskarCore/Media/QtPrinters.h"
#include <gtest/gtest.h>

using Folder = FolderTemplate::Folder;
using Level = FolderTemplate::Level;
using When = Folder::When;
using Role = Folder::Role;
using NewShoot::DateStyle;

namespace {
const QString kArrow = QString::fromUtf8(" \u203a ");
QString quoted(const QString& s) { return QString::fromUtf8("\u201c") + s + QString::fromUtf8("\u201d"); }

// With no levels given, the project folder sits at the top, so a test sees just the effect of its
// inside folders. The date style and the project name are switched on here, which keeps the
// date-or-name problem out of the results unless a test turns both off.
FolderTemplate layout(std::vector<Folder> inside, std::vector<Level> levels = {}) {
    return FolderTemplate(std::move(levels), DateStyle::ddmmyy, true, std::move(inside), "test");
}
}  // namespace

TEST(FolderTemplateInside, FoldersForGivenMedia) {
    const FolderTemplate t = layout({Folder("Video", When::video, Role::cameras),
                                     Folder("Photos", When::photo, Role::photos, {}, "RAWs"),
                                     Folder("Sound", When::audio, Role::audio),
                                     Folder("Docs", When::always, Role::plain)});
    // Fields left unset, such as footage, take part in the comparison too, so a path reported by
    // mistake fails the test.
    FolderTemplate::Inside expected;
    // A parent comes before its children and camera folders follow their folder at once, so
    // creating them in list order works. The camera word is added after the name, giving "P1 RAWs"
    // from camera P1.
    expected.folders = {"Video", "Video/A", "Video/B", "Photos", "Photos/P1 RAWs", "Docs"};
    expected.cameraFolders = {{"A", "Video/A"}, {"B", "Video/B"}};
    expected.photos = "Photos";
    expected.photoCameraFolders = {{"P1", "Photos/P1 RAWs"}};
    // The flags stand for photo, video and audio in that order; with audio false, Sound drops out
    // while Docs stays because its `when` is always.
    EXPECT_EQ(t.insideFolders(true, true, false, {"A", "B"}, {"P1"}), expected);

    // Skipping a folder skips its subtree, whatever the `when` below.
    const FolderTemplate nested = layout(
        {Folder("Media", When::video, Role::plain, {Folder("Always", When::always, Role::plain)}),
         Folder("Shared", When::always, Role::plain,
                {Folder("Stills", When::photo, Role::photosInOne), Folder("Clips", When::always, Role::footage)})});
    // No medium is present, so Media goes and takes Always with it. Clips stays although it is a
    // footage folder: `when` decides, not the role.
    EXPECT_EQ(nested.insideFolders(false, false, false, {}, {}).folders, (QStringList{"Shared", "Shared/Clips"}));
    const auto withPhoto = nested.insideFolders(true, false, false, {}, {"P"});
    EXPECT_EQ(withPhoto.folders, (QStringList{"Shared", "Shared/Stills", "Shared/Clips"}));
    EXPECT_EQ(withPhoto.photos, "Shared/Stills");
    EXPECT_TRUE(withPhoto.photoCameraFolders.empty());  // one folder for all photos
    // The footage path is reported even with the video flag false, since the folder itself is
    // listed.
    EXPECT_EQ(withPhoto.footage, "Shared/Clips");

    // Only the first photos folder gets the photo cameras; an empty camera list leaves the map empty.
    const FolderTemplate two = layout({Folder("One", When::photo, Role::photos, {}, "  "),
                                       Folder("Two", When::photo, Role::photos), Folder("V", When::video, Role::cameras)});
    // The blank camera word of One counts as none, so the camera folder is plain "R5" with no
    // trailing space. V is still listed without any camera below it.
    const auto both = two.insideFolders(true, true, false, {}, {"R5"});
    EXPECT_EQ(both.folders, (QStringList{"One", "One/R5", "Two", "V"}));
    EXPECT_EQ(both.photos, "One");
    EXPECT_TRUE(both.cameraFolders.empty());
}

TEST(FolderTemplateInside, SettlingWhenFollowsTheRoles) {
    FolderTemplate t = layout({Folder("Mixed", When::always, Role::plain,
                                      {Folder("P", When::always, Role::photos), Folder("S", When::always, Role::audio)}),
                               Folder("Vid", When::always, Role::plain,
                                      {Folder("F", When::always, Role::footage), Folder("Empty", When::photo, Role::plain)}),
                               Folder("Free", When::always, Role::plain)});
    // Media are worked out from the roles below a folder: Mixed holds photos and audio, so it
    // stays always, while Vid holds just footage and becomes video. Empty has no role of its own
    // and takes video from Vid, losing its photo setting.
    t.settleWhen();
    EXPECT_EQ(t.inside[0].when, When::always);
    EXPECT_EQ(t.inside[0].children[0].when, When::photo);
    EXPECT_EQ(t.inside[1].when, When::video);
    EXPECT_EQ(t.inside[1].children[1].when, When::video);
    EXPECT_EQ(t.inside[2].when, When::always);

    // A free folder keeps the user's choice across an edit, unless it moves under a medium or is renamed.
    t.inside[2].when = When::audio;
    t.inside[1].children[1].when = When::audio;
    // Taken before the edit, because settleWhen needs the earlier choices to know which ones to
    // keep. Keys are lower-case paths, so Vid/Empty is found as "vid/empty".
    const auto kept = t.whenByPath();
    EXPECT_EQ(kept.at("vid/empty"), When::audio);
    t.inside.push_back(Folder("Other", When::photo, Role::plain));
    // Free is found in the map and keeps audio. Empty is in the map too, but the medium of its
    // parent wins. Other was added after the map was taken, so its photo setting falls back to
    // always.
    t.settleWhen(kept);
    EXPECT_EQ(t.inside[2].when, When::audio);
    EXPECT_EQ(t.inside[1].children[1].when, When::video);
    EXPECT_EQ(t.inside[3].when, When::always);
    t.inside[2].name = "Renamed";
    // The path is now "renamed", which the map lacks, so the choice stored under the old name no
    // longer applies.
    t.settleWhen(kept);
    EXPECT_EQ(t.inside[2].when, When::always);
    t.inside[2].when = When::audio;
    t.settleWhen({});  // an empty map keeps nothing
    EXPECT_EQ(t.inside[2].when, When::always);
}

TEST(FolderTemplateInside, RemovingHandsRolesToThePlainParent) {
    FolderTemplate t = layout({Folder("Media", When::always, Role::plain,
                                      {Folder("Raw", When::photo, Role::photos),
                                       Folder("Video", When::video, Role::plain,
                                              {Folder("Clips", When::video, Role::footage),
                                               Folder("Cams", When::video, Role::cameras)})}),
                               Folder("Sound", When::audio, Role::audio)});
    FolderTemplate unchanged = t;
    // An index path that leads to no folder must change nothing: an empty path, an index past the
    // end at either depth, a negative index, and a child of Sound, which has no children.
    for (const std::vector<int>& nowhere : {std::vector<int>{}, {5}, {0, 7}, {-1}, {1, 0}}) {
        unchanged.removeInside(nowhere);
        EXPECT_EQ(unchanged, t);
    }
    // Media is plain, so it takes over the photos role and photos keep a destination. It also gets
    // the camera word "RAWs", although Raw was given none here.
    t.removeInside({0, 0});  // the only photos folder
    EXPECT_EQ(t.inside[0].role, Role::photos);
    EXPECT_EQ(t.inside[0].cameraWord, "RAWs");
    EXPECT_EQ(t.inside[0].when, When::always);  // photos and video below it
    // The first removal moved Video up to index 0, so the same path now means another folder.
    t.removeInside({0, 0});  // Video held both footage and cameras
    EXPECT_EQ(t.inside[0].role, Role::photos);  // not plain: keeps its role
    // Media can hold one role and already has photos, so the camera role goes with Video. With
    // just photos left, settling turns Media from always to photo.
    EXPECT_EQ(t.camerasPath(), std::nullopt);
    EXPECT_EQ(t.inside[0].when, When::photo);

    FolderTemplate v = layout({Folder("Box", When::always, Role::plain,
                                      {Folder("Group", When::video, Role::plain,
                                              {Folder("Clips", When::video, Role::footage),
                                               Folder("Cams", When::video, Role::cameras)})}),
                               Folder("Photos", When::photo, Role::photos)});
    // Group is plain, but the roles below it count as well. Box can take one of the two and gets
    // cameras, although the footage folder comes first in the tree.
    v.removeInside({0, 0});
    EXPECT_EQ(v.inside[0].role, Role::cameras);
    EXPECT_TRUE(v.inside[0].children.empty());

    FolderTemplate top = layout({Folder("Photos", When::photo, Role::photos)});
    // A top-level folder has no parent to hand its role to, so the role is lost and problems()
    // reports that no media folder is left.
    top.removeInside({0});
    EXPECT_TRUE(top.inside.empty());
    EXPECT_EQ(top.problems(), (std::vector<LayoutProblem>{{LayoutProblemKind::noMediaFolder, "",
                                                            "Pick a folder for the video or the photos."}}));
}

TEST(FolderTemplateInside, EveryProblemSentence) {
    const Folder photos("Photos", When::photo, Role::photos);
    using enum LayoutProblemKind;
    // A case that leaves out kinds expects none, which suits the layouts without problems.
    struct Case { const char* what; FolderTemplate layout; QStringList problems; std::vector<LayoutProblemKind> kinds; };
    // Starts from a layout that has no problems, so whatever is reported comes from the change.
    auto with = [&](auto change) {
        FolderTemplate t = layout({photos});
        change(t);
        return t;
    };
    // Each row expects the full list in order, so side effects count. Two client levels give two
    // problems, because the second client is also a level below the first that isn't a fixed name.
    // Three siblings Raw, raw and RAW give one problem, not one per pair, and equal names at
    // different depths give none. Roles are counted through the whole tree: photosInOne with a
    // photos folder inside it makes two photo folders. An empty downloads name is accepted, while
    // "assets" clashes with an inside folder "Assets" regardless of case.
    const Case cases[] = {
        {"fine", layout({photos}), {}},
        {"two clients", layout({photos}, {Level::client(), Level::client()}),
         {"Only one client level.", "Below the client, only fixed folder names."}, {twoClientLevels, levelBelowClient}},
        {"year below client", layout({photos}, {Level::client(), Level::year()}),
         {"Below the client, only fixed folder names."}, {levelBelowClient}},
        {"fixed names", layout({photos}, {Level::fixed("Clients/"), Level::fixed(".cache"), Level::fixed(" ")}),
         {quoted("Clients/") + ": can't contain / or :", quoted(".cache") + ": can't start with a dot",
          quoted(" ") + ": can't be empty"}, {badName, badName, badName}},
        {"long inside name", layout({photos, Folder(QString(201, u'x'), When::always, Role::plain)}),
         {quoted(QString(201, u'x')) + ": is too long"}, {badName}},
        {"same names", layout({Folder("Raw", When::photo, Role::photos), Folder("raw", When::always, Role::plain),
                               Folder("RAW", When::always, Role::plain)}),
         {"Two folders with the same name."}, {sameNames}},
        {"same names in different groups",
         layout({Folder("Raw", When::photo, Role::photos, {Folder("raw", When::always, Role::plain)})}), {}},
        {"nested group", layout({Folder("A", When::always, Role::plain, {photos, Folder("b:", When::always, Role::plain)})}),
         {quoted("b:") + ": can't contain / or :"}, {badName}},
        {"camera word", layout({Folder("Photos", When::photo, Role::photos, {}, "a/b")}),
         {"The word after the camera name in Photos: can't contain / or :"}, {badCameraWord}},
        {"blank camera word", layout({Folder("Photos", When::photo, Role::photos, {}, " \t")}), {}},
        {"downloads clash", with([](FolderTemplate& t) { t.downloads = "assets"; t.inside.push_back(Folder("Assets", When::always, Role::plain)); }),
         {"Two folders with the same name."}, {sameNames}},
        {"downloads name", with([](FolderTemplate& t) { t.downloads = ".cache"; }), {quoted(".cache") + ": can't start with a dot"}, {badName}},
        {"empty downloads", with([](FolderTemplate& t) { t.downloads = ""; }), {}},
        {"no media folder", layout({Folder("Docs", When::always, Role::plain)}), {"Pick a folder for the video or the photos."}, {noMediaFolder}},
        {"two video", layout({Folder("A", When::video, Role::cameras), Folder("B", When::video, Role::footage)}),
         {"Only one folder can hold the video."}, {twoVideoFolders}},
        {"two photos", layout({Folder("A", When::photo, Role::photosInOne, {photos})}), {"Only one folder can hold the photos."}, {twoPhotoFolders}},
        {"two audio", layout({photos, Folder("A", When::audio, Role::audio, {Folder("B", When::audio, Role::audio)})}),
         {"Only one folder can hold the audio."}, {twoAudioFolders}},
        {"no date nor name", with([](FolderTemplate& t) { t.withoutDate = true; t.shootName = false; }),
         {"The project folder needs a date, a project name, or both."}, {noDateOrName}},
        {"no date but a name", with([](FolderTemplate& t) { t.withoutDate = true; }), {}},
    };
    for (const Case& c : cases) {
        const auto found = c.layout.problems();
        // Sentences and kinds are compared separately, since different names can share a kind:
        // three bad names give three sentences and badName three times.
        EXPECT_EQ(sentences(found), c.problems) << c.what;
        std::vector<LayoutProblemKind> kinds;
        for (const LayoutProblem& p : found) kinds.push_back(p.kind);
        EXPECT_EQ(kinds, c.kinds) << c.what;
    }
}

TEST(FolderTemplateInside, ChipsSummaryAndInsideLines) {
    const FolderTemplate classic = FolderTemplate::classic(DateStyle::ddmmyy);
    // The flag is false just for the fixed name, which appears as it is on disk; the other chips
    // stand for text that varies.
    const std::vector<FolderTemplate::Chip> chips{
        {"Year", true}, {"Client work", false}, {"Client name", true}, {"DD.MM.YY Project name", true}};
    EXPECT_EQ(classic.chips(), chips);
    // The summary ends in the shorter "Project" where the last chip says "Project name".
    EXPECT_EQ(classic.summary(), "Year" + kArrow + "Client work" + kArrow + "Client name" + kArrow + "DD.MM.YY Project");
    EXPECT_EQ(layout({}).summary(), "DD.MM.YY Project");

    FolderTemplate t = classic;
    // An empty label is used as it stands and doesn't fall back to "Client", so the chip keeps the
    // leading space of " name".
    t.clientLabel = "";
    t.nameFirst = true;
    t.separator = "_";
    EXPECT_EQ(t.chips()[2].text, " name");
    EXPECT_EQ(t.shootChip(), "Project name_DD.MM.YY");
    // A hyphen isn't an accepted separator, so the chip shows a space, as it does with none set.
    t.separator = "-";
    EXPECT_EQ(t.shootChip(), "Project name DD.MM.YY");
    t.withoutDate = true;
    t.shootName = false;
    EXPECT_EQ(t.shootChip(), "");

    const FolderTemplate lines = layout({Folder("Video", When::video, Role::cameras),
                                         Folder("Photos", When::photo, Role::photos, {}, " RAWs "),
                                         Folder("Edit", When::video, Role::plain,
                                                {Folder("Project files", When::video, Role::plain,
                                                        {Folder("Deep", When::video, Role::plain)}),
                                                 Folder("Exports", When::video, Role::plain)})});
    // A line goes two levels down: Deep, inside Project files, is left out. Siblings are joined by
    // commas, and the camera word is trimmed before it follows "Camera".
    EXPECT_EQ(lines.insideLines(), (QStringList{"Video" + kArrow + "Camera", "Photos" + kArrow + "Camera RAWs",
                                                "Edit" + kArrow + "Project files, Exports"}));
}

TEST(FolderTemplateStorage, DownloadsFolder) {
    struct Case { std::optional<QString> downloads; const char* folder; bool shows; };
    // Unset and empty differ: both name the folder "Assets", but an empty string hides it. A blank
    // or invalid name falls back to "Assets" and stays shown, while a valid name keeps its outer
    // spaces.
    const Case cases[] = {
        {std::nullopt, "Assets", true}, {"", "Assets", false},         {"   ", "Assets", true},
        {"Music/Sound", "Assets", true}, {".cache", "Assets", true},  {" Sound ", " Sound ", true},
    };
    for (const Case& c : cases) {
        FolderTemplate t = FolderTemplate::classic(DateStyle::ddmmyy);
        t.downloads = c.downloads;
        EXPECT_EQ(t.downloadsFolder(), c.folder);
        EXPECT_EQ(t.showsDownloads(), c.shows);
    }
}
