// The edits of a project's inside folders, headless, from small layouts.
#include "VeskarModel/InsideEdits.h"

#include <gtest/gtest.h>

namespace {

using namespace InsideEdits;
using When = Folder::When;
using Role = Folder::Role;

// Gives gtest a std::string, which it prints as readable text when a comparison fails.
std::string s(const QString& t) { return t.toStdString(); }

// An absent downloads name and an empty one are different states here. Left out, the name is
// nullopt and the layout still counts as having a downloads folder under the default name;
// QString() says that it has none.
FolderTemplate layout(std::vector<Folder> inside, std::optional<QString> downloads = std::nullopt) {
    FolderTemplate t;
    t.inside = std::move(inside);
    t.downloads = std::move(downloads);
    return t;
}

// The children are taken as given: a child keeps the when it was built with, whatever the parent's
// is, so a test must set both where both matter.
Folder plain(const QString& name, When when = When::always, std::vector<Folder> children = {}) {
    return Folder(name, when, Role::plain, std::move(children));
}

// "Video" (per camera) and "Photo" (per camera, RAWs), with "Exports" made always.
FolderTemplate simple() {
    // The tests address these folders by position: Video is {0}, Photo {1} and Exports {2}. Photo
    // alone carries a camera word, and no folder holds audio, which the chip and media note cases
    // rely on.
    return layout({Folder("Video", When::video, Role::cameras), Folder("Photo", When::photo, Role::photos, {}, "RAWs"),
                   plain("Exports")});
}

QStringList names(const FolderTemplate& t) {
    QStringList out;
    // The path's length gives the depth: {1} has one step and gets no mark, {1, 0} has two and
    // comes out as ">Edit". Expected lists therefore check order and nesting together. The
    // downloads folder is not among the rows.
    for (const Row& r : rows(t)) out << QString(static_cast<qsizetype>(r.path.size()) - 1, u'>') + r.folder.name;
    return out;
}

TEST(InsideEdits, FreeNamesIgnoreLetterCaseAndOnlyCountTheTopLevel) {
    struct Case {
        std::vector<Folder> inside;
        QString base, expected;
    };
    // The base itself is tried first and numbering starts at 2. With "PROJECT" and "project 2"
    // both taken, the result is "Project 3"; with just "Project 2" taken, plain "Project" is still
    // free.
    const Case cases[] = {
        {{}, "Project", "Project"},
        {{plain("project")}, "Project", "Project 2"},
        {{plain("PROJECT"), plain("project 2")}, "Project", "Project 3"},
        {{plain("Project 2")}, "Project", "Project"},
        // A nested folder of that name does not take it.
        {{plain("Edit", When::always, {plain("Project")})}, "Project", "Project"},
    };
    for (const Case& c : cases) EXPECT_EQ(s(freeName(layout(c.inside), c.base)), s(c.expected));
    // The downloads folder does not count either.
    EXPECT_EQ(s(freeName(layout({}, "Assets"), "Assets")), "Assets");
}

TEST(InsideEdits, ChipsAddTheirFoldersUnderFreeNamesAndKeepTheirWhen) {
    FolderTemplate t = layout({});
    // Each chip works on the result of the one before, so the second "Project" sees the first and
    // becomes "Project 2". Starting each from the empty layout would never produce a clash.
    for (Chip c : {Chip::projectFiles, Chip::projectFiles, Chip::emptyFolder, Chip::emptyFolder, Chip::exports})
        t = addChip(t, c);
    EXPECT_EQ(names(t), QStringList({"Project", "Project 2", "New folder", "New folder 2", "Exports"}));
    // "Project files" is made only for cards with video, also after settling.
    EXPECT_EQ(t.inside[0].when, When::video);
    EXPECT_EQ(t.inside[1].when, When::video);
    EXPECT_EQ(t.inside[4].when, When::always);

    // "Video" takes its name as it is, even beside a plain "Video".
    t = addChip(layout({plain("Video")}), Chip::video);
    EXPECT_EQ(names(t), QStringList({"Video", "Video"}));
    // Both folders are called "Video", so the name cannot tell them apart. The role at index 1
    // shows that the chip's folder was appended after the plain one.
    EXPECT_EQ(t.inside[1].role, Role::cameras);
    t = addChip(layout({}), Chip::photo);
    EXPECT_EQ(t.inside[0].role, Role::photos);
    EXPECT_EQ(t.inside[0].cameraWord, std::optional<QString>("RAWs"));
}

TEST(InsideEdits, ChipsAreEnabledOnlyWhileTheirRoleIsMissing) {
    struct Case {
        FolderTemplate t;
        bool video, photo, audio, assets;
    };
    // A chip's role counts as present in either of its forms and at any depth: footage turns off
    // the video chip as cameras does, and a nested photosInOne turns off the photo chip. The
    // assets chip is enabled just in the last case, where the downloads name is present but empty;
    // an absent name leaves it disabled.
    const Case cases[] = {
        {layout({}), true, true, true, false},
        {simple(), false, false, true, false},
        {layout({Folder("Clips", When::video, Role::footage)}), false, true, true, false},
        {layout({plain("A", When::always, {Folder("P", When::photo, Role::photosInOne)})}), true, false, true, false},
        {layout({Folder("Sound", When::audio, Role::audio)}, "Assets"), true, true, false, false},
        {layout({}, QString()), true, true, true, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chipEnabled(c.t, Chip::video), c.video);
        EXPECT_EQ(chipEnabled(c.t, Chip::photo), c.photo);
        EXPECT_EQ(chipEnabled(c.t, Chip::audio), c.audio);
        EXPECT_EQ(chipEnabled(c.t, Chip::assets), c.assets);
        // These chips add plain folders, which hold no role that could already be taken, so they
        // stay enabled however often they are used.
        for (Chip always : {Chip::projectFiles, Chip::exports, Chip::emptyFolder}) EXPECT_TRUE(chipEnabled(c.t, always));
    }
    // A disabled chip adds nothing.
    EXPECT_EQ(addChip(simple(), Chip::video), simple());
}

TEST(InsideEdits, MenuOptionsPerRow) {
    // The paths used below: Deliverables {0}, Edit {1} with Cuts {1, 0}, Photo {2} with RAWs {2,
    // 0}, and Video {3} with Proxies inside.
    const FolderTemplate t = layout({plain("Deliverables"), plain("Edit", When::always, {plain("Cuts")}),
                                     plain("Photo", When::photo, {Folder("RAWs", When::photo, Role::photos)}),
                                     Folder("Video", When::video, Role::cameras, {plain("Proxies")})});
    using H = Holds;
    // The order counts as well as the content, since whole vectors are compared. The full menu has
    // downloads between audio and empty.
    const std::vector<H> noDownloads{H::video, H::photo, H::audio, H::empty};
    EXPECT_EQ(menu(t, {0}), std::optional(std::vector<H>{H::video, H::photo, H::audio, H::downloads, H::empty}));
    EXPECT_EQ(menu(t, {1}), std::optional(noDownloads)) << "a folder with children is never the downloads folder";
    EXPECT_EQ(menu(t, {1, 0}), std::optional(noDownloads)) << "nor a nested one";
    EXPECT_EQ(menu(t, {2}), std::nullopt) << "a plain folder holding a photo folder has no menu";
    EXPECT_EQ(menu(t, {2, 0}), std::optional(noDownloads));
    // Children alone do not take the menu away. Video holds media itself and has a plain child,
    // while the folder at {2} is plain and has the photos below it.
    EXPECT_EQ(menu(t, {3}), std::optional(noDownloads));
    // A path that names no folder gives the same nullopt as a folder without a menu, so a caller
    // cannot tell the two apart by the result.
    EXPECT_EQ(menu(t, {9}), std::nullopt);
}

TEST(InsideEdits, SettlingKeepsTheWhenOfNewRenamedAndEditedFolders) {
    // A plain "Project" made only for video keeps that when it is renamed, with its children.
    FolderTemplate t = layout({Folder("Photo", When::photo, Role::photos, {plain("Selects", When::photo)}, "RAWs"),
                               plain("Project", When::video, {plain("Edit", When::video)})});
    // Edits return a new layout and leave their argument as it was, so the later calls on t all
    // start from the layout above, not from the renamed one.
    FolderTemplate r = renameFolder(t, {1}, "Resolve");
    EXPECT_EQ(r.inside[1].name, "Resolve");
    EXPECT_EQ(r.inside[1].when, When::video);
    EXPECT_EQ(r.inside[1].children[0].when, When::video);
    // "Photo" becomes "Stills": it and the folder inside it keep their when.
    r = renameFolder(t, {0}, "Stills");
    EXPECT_EQ(r.inside[0].when, When::photo);
    EXPECT_EQ(r.inside[0].children[0].when, When::photo);
    // A rename that only changes the case keeps everything.
    EXPECT_EQ(renameFolder(t, {1}, "PROJECT").inside[1].when, When::video);

    // A folder added inside a photo folder is made only for photos.
    r = addInside(t, {0});
    // An assertion that stops the test, because the next lines index children[1], which would be
    // out of range if nothing had been added.
    ASSERT_EQ(r.inside[0].children.size(), 2u);
    EXPECT_EQ(r.inside[0].children[1].name, "New folder");
    EXPECT_EQ(r.inside[0].children[1].when, When::photo);
    // Editing one folder leaves the others' when alone.
    r = setCameraWord(t, "Raw", {0});
    EXPECT_EQ(r.inside[0].cameraWord, std::optional<QString>("Raw"));
    EXPECT_EQ(r.inside[1].when, When::video);
    r = moveFolder(t, {1}, true);
    // True moves towards the front. Project goes from index 1 to 0 and takes Edit along, so index
    // 0 in the next check is Project, no longer Photo.
    EXPECT_EQ(names(r), QStringList({"Project", ">Edit", "Photo", ">Selects"}));
    EXPECT_EQ(r.inside[0].when, When::video);
    // An empty camera word is stored as empty, not absent.
    EXPECT_EQ(setCameraWord(t, "", {0}).inside[0].cameraWord, std::optional<QString>(""));
}

TEST(InsideEdits, HoldsAndTheCameraSwitchKeepTheCameraWord) {
    const FolderTemplate t = simple();
    // The switch goes between two roles of the same medium: photos and photosInOne here, cameras
    // and footage for Video. The word "RAWs" has to survive the off state, or switching back on
    // would lose what the user had typed.
    FolderTemplate r = setCameraFolders(t, false, {1});
    EXPECT_EQ(r.inside[1].role, Role::photosInOne);
    r = setCameraFolders(r, true, {1});
    EXPECT_EQ(r.inside[1].role, Role::photos);
    EXPECT_EQ(r.inside[1].cameraWord, std::optional<QString>("RAWs"));
    EXPECT_EQ(setCameraFolders(t, false, {0}).inside[0].role, Role::footage);
    EXPECT_EQ(setCameraFolders(t, false, {2}), t) << "a plain folder has no camera switch";

    r = setHolds(t, Holds::empty, {1});
    EXPECT_EQ(r.inside[1].role, Role::plain);
    EXPECT_EQ(r.inside[1].cameraWord, std::optional<QString>("RAWs"));
    // Exports starts as a plain folder made always. Choosing photos changes its when along with
    // its role, so that it is made just for cards with photos.
    r = setHolds(t, Holds::photo, {2});
    EXPECT_EQ(r.inside[2].role, Role::photos);
    EXPECT_EQ(r.inside[2].when, When::photo);
    EXPECT_EQ(r.inside[2].cameraWord, std::optional<QString>("RAWs")) << "a folder without a word gets RAWs";
    EXPECT_EQ(r.inside[1].role, Role::photos) << "the first photo folder keeps the photos";
    // Starts from t again, not from the layout where Exports already holds photos, so the when
    // seen below comes from this one choice.
    r = setHolds(t, Holds::audio, {2});
    EXPECT_EQ(r.inside[2].role, Role::audio);
    EXPECT_EQ(r.inside[2].when, When::audio);
}

TEST(InsideEdits, RemovingPassesRolesToThePlainParent) {
    struct Case {
        FolderTemplate t;
        Path at;
        Role parentRole;
        std::optional<QString> parentWord;
    };
    // In each case the removed folder is the single child of the plain folder at index 0, so the
    // checks can read the parent there. In the first case the camera word moves up together with
    // the role; the parent would otherwise hold photos without their word.
    const Case cases[] = {
        {layout({plain("Photo", When::always, {Folder("RAWs", When::photo, Role::photos, {}, "RAWs")})}), {0, 0},
         Role::photos, "RAWs"},
        {layout({plain("Photo", When::always, {Folder("All", When::photo, Role::photosInOne)})}), {0, 0},
         Role::photosInOne, std::nullopt},
        {layout({plain("Media", When::always, {Folder("Clips", When::video, Role::footage)})}), {0, 0}, Role::footage,
         std::nullopt},
        // The audio is not passed on.
        {layout({plain("Media", When::always, {Folder("Sound", When::audio, Role::audio)})}), {0, 0}, Role::plain,
         std::nullopt},
        // Nor is a role another folder still holds.
        {layout({plain("Photo", When::always, {Folder("RAWs", When::photo, Role::photos)}),
                 Folder("More", When::photo, Role::photos)}),
         {0, 0}, Role::plain, std::nullopt},
    };
    for (const Case& c : cases) {
        const FolderTemplate r = removeFolder(c.t, c.at);
        EXPECT_TRUE(r.inside[0].children.empty());
        EXPECT_EQ(r.inside[0].role, c.parentRole) << s(r.inside[0].name);
        EXPECT_EQ(r.inside[0].cameraWord, c.parentWord);
    }
    EXPECT_EQ(removeFolder(simple(), {7}), simple());
}

TEST(InsideEdits, TheDownloadsFolderComesAndGoes) {
    // A top-level folder becomes the downloads folder, replacing the old one.
    FolderTemplate t = layout({plain("Video"), plain("Deliverables")}, "Assets");
    // Deliverables leaves the tree and its name becomes the downloads name. The old "Assets" is
    // dropped, not turned back into an ordinary folder, which is why Video is the one row left.
    FolderTemplate r = setHolds(t, Holds::downloads, {1});
    EXPECT_EQ(names(r), QStringList({"Video"}));
    EXPECT_EQ(r.downloads, std::optional<QString>("Deliverables"));
    EXPECT_EQ(makeDownloads(layout({plain("A", When::always, {plain("B")})}), {0, 0}),
              layout({plain("A", When::always, {plain("B")})}))
        << "only a top-level folder";

    // It turns into an ordinary folder holding audio, and the layout has none.
    r = setDownloadsHolds(r, Holds::audio);
    EXPECT_EQ(names(r), QStringList({"Video", "Deliverables"}));
    EXPECT_EQ(r.inside[1].role, Role::audio);
    // Audio brings no camera word with it, whereas turning the downloads folder into a photo
    // folder, as checked below, fills in "RAWs".
    EXPECT_EQ(r.inside[1].cameraWord, std::nullopt);
    // The name has to be empty, not absent: an absent name stands for the default "Assets", so the
    // downloads folder would come back beside the folder it had just become.
    EXPECT_EQ(r.downloads, std::optional<QString>(""));
    EXPECT_FALSE(hasDownloadsRow(r));
    EXPECT_EQ(setDownloadsHolds(t, Holds::photo).inside.back().cameraWord, std::optional<QString>("RAWs"));
    EXPECT_EQ(setDownloadsHolds(t, Holds::downloads), t);
    // An absent name makes a folder under the default name.
    EXPECT_EQ(setDownloadsHolds(layout({}), Holds::empty).inside.back().name, "Assets");

    // Added again: under a free name beside a top-level "assets".
    r = addDownloads(layout({plain("assets")}, QString()));
    // The default name goes through the same check for free names as other folders: "assets" takes
    // "Assets" despite the letter case, so the number 2 is added.
    EXPECT_EQ(r.downloads, std::optional<QString>("Assets 2"));
    EXPECT_TRUE(hasDownloadsRow(r));
    EXPECT_EQ(removeDownloads(r).downloads, std::optional<QString>(""));
}

TEST(InsideEdits, AnEmptyDownloadsNameIsNeverWritten) {
    const FolderTemplate t = layout({}, "Deliverables");
    // An empty name would mean that there is no downloads folder, so clearing the text leaves the
    // old name standing instead of removing the folder.
    EXPECT_EQ(renameDownloads(t, ""), t);
    EXPECT_EQ(renameDownloads(t, " Stills ").downloads, std::optional<QString>(" Stills ")) << "stored as typed";
    // The absent name stays absent and is not turned into an empty one, so the default folder
    // remains.
    EXPECT_EQ(renameDownloads(layout({}), "").downloads, std::nullopt);
}

TEST(InsideEdits, PathsThatNameNoFolderChangeNothing) {
    const FolderTemplate t = simple();
    // The ways a path can miss: no step at all, one past the last of the three folders, a negative
    // index, a child of the childless Video, and a longer path that already fails at its second
    // step.
    for (const Path& at : {Path{}, Path{3}, Path{-1}, Path{0, 0}, Path{2, 5, 1}}) {
        EXPECT_EQ(renameFolder(t, at, "X"), t);
        EXPECT_EQ(setHolds(t, Holds::audio, at), t);
        EXPECT_EQ(setCameraWord(t, "B", at), t);
        EXPECT_EQ(addInside(t, at), t);
        EXPECT_EQ(moveFolder(t, at, false), t);
        EXPECT_EQ(removeFolder(t, at), t);
    }
    // Moves stop at the ends; a third-level folder takes nothing inside.
    EXPECT_EQ(moveFolder(t, {0}, true), t);
    EXPECT_EQ(moveFolder(t, {2}, false), t);
    const FolderTemplate deep = layout({plain("A", When::always, {plain("B", When::always, {plain("C")})})});
    // The limit goes by the path's length. Three steps is the deepest level, while {0, 0} below
    // still accepts a folder, which becomes the third level.
    EXPECT_FALSE(canAddInside({0, 0, 0}));
    EXPECT_EQ(addInside(deep, {0, 0, 0}), deep);
    EXPECT_NE(addInside(deep, {0, 0}), deep);
}

TEST(InsideEdits, MissingMediaNote) {
    using Tone = MediaNote::Tone;
    struct Case {
        FolderTemplate t;
        std::optional<MediaNote> note;
    };
    const Folder audio("Audio", When::audio, Role::audio);
    // The two flags say that video and that photos are missing, in that order: Video with audio
    // gives false, true. Missing audio alone gives the grey tone with both flags off. A layout
    // with none of the three gets no note, like one that has them all.
    const Case cases[] = {
        {layout({}), std::nullopt},
        {layout({plain("Exports")}), std::nullopt},  // all three missing
        {simple(), MediaNote{Tone::grey, false, false}},
        {layout({simple().inside[0], simple().inside[1], audio}), std::nullopt},
        {layout({simple().inside[0], audio}), MediaNote{Tone::amber, false, true}},
        {layout({simple().inside[1], audio}), MediaNote{Tone::amber, true, false}},
        {layout({audio}), MediaNote{Tone::amber, true, true}},
    };
    // The encoded layout is printed on failure, since the loop's cases have no names to tell them
    // apart.
    for (const Case& c : cases) EXPECT_EQ(missingMedia(c.t), c.note) << s(c.t.encoded());
}

}  // namespace
