#include "ShootTestDrive.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/MediaRules.h"
#include "VeskarCore/Media/Metadata.h"
#include "VeskarCore/Media/ReadOnlyFileMedia.h"
#include "VeskarCore/Shoots/AddToShootAssign.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"
#include "VeskarCore/Shoots/AddToShootPlan.h"
#include "VeskarCore/Folders/ProjectDays.h"
#include "VeskarCore/Shoots/NewShootCreate.h"
#include "VeskarCore/Shoots/ShootDays.h"
#include "VeskarCore/Folders/ShootError.h"
#include "Support/ProblemPrinter.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

using ShootTest::foldersUnder;
using ShootTest::makeFile;
using ShootTest::makeFolders;

namespace {

const QString shootPath = "2025/Client work/Acme/31.05.25 Wedding";
const AddToShoot::Shoot wedding{"Acme", "31.05.25 Wedding", shootPath};
const QHash<QString, QString> shootNames{{"FX3", "FX3"}, {"A7 IV", "A7"}};

CardMedia::Camera camera(const QString& model, const QString& file) {
    CardMedia::Camera c;
    c.body = {model, std::nullopt};
    c.files << "/card/" + file;
    c.clips.push_back(*CameraBody::clipNumber(file));
    return c;
}

using AddingToAProject = ShootTest::WorkingDrive;

QString addToShootError(const AddToShoot::Plan& p, const CardMedia& media, Catalog& catalog) {
    try {
        AddToShoot::create(p, media, {}, {}, shootNames, catalog, true);
    } catch (const NewShoot::ShootError& e) {
        return e.description;
    }
    return "(no error)";
}

}  // namespace

TEST_F(AddingToAProject, PlanPreviewAndCreateOnTheProjectsSecondDay) {
    makeFolders(mount, {shootPath + "/Footage/FX3"});
    makeFile(mount + "/" + shootPath + "/Footage/FX3/C0010.MP4");
    const CardMedia media("2025-06-01", {}, {camera("FX3", "C0011.MP4"), camera("A7 IV", "C0001.MP4")}, {});
    const FolderTemplate layout = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);

    const AddToShoot::Plan first = AddToShoot::plan(mount, wedding, media, {}, {}, shootNames, layout, QString("2025-05-31"), std::nullopt);
    ASSERT_TRUE(first.canAdd()) << sentences(first.problems).join(" | ").toStdString();
    EXPECT_EQ(first.driveUUID, uuid);
    EXPECT_EQ(first.clientWork, "2025/Client work");
    EXPECT_EQ(first.footageFolder, shootPath + "/Footage");
    EXPECT_EQ(first.existingCameras, QStringList{"FX3"});
    EXPECT_FALSE(first.dayFolder.has_value());
    EXPECT_EQ(AddToShoot::preview(first), "Acme › 31.05.25 Wedding\n"
                              "  FX3 → FX3  — same camera — clip numbers carry on from C0010  [1 file]\n"
                              "  A7 IV → A7 (new folder)  — first A7 IV in this project  [1 file]\n"
                              "  Would create 1 empty folder:\n"
                              "    + Footage/A7")
        << preview(first).toStdString();
    EXPECT_EQ(first.destinations.at("/card/C0011.MP4"), shootPath + "/Footage/FX3");

    // The next day gets day folders.
    const AddToShoot::Plan second = AddToShoot::plan(mount, wedding, media, {}, {}, shootNames, layout, QString("2025-06-01"), std::nullopt);
    ASSERT_TRUE(second.canAdd());
    EXPECT_EQ(second.dayFolder, QString("Day 2"));
    EXPECT_EQ(second.create, (QStringList{shootPath + "/Footage/A7",
                                          shootPath + "/Footage/FX3/Day 2", shootPath + "/Footage/A7/Day 2"}))
        << second.create.join(" | ").toStdString();
    EXPECT_EQ(Json(second).get<AddToShoot::Plan>(), second);
    // A preview whose folder list no longer matches the drive is refused, and nothing is made.
    AddToShoot::Plan stale = second;
    stale.create.removeLast();
    EXPECT_EQ(addToShootError(stale, media, *catalog), "Not created: the project changed. Check the preview and try again.");
    EXPECT_FALSE(QFileInfo::exists(mount + "/" + shootPath + "/Footage/A7"));

    const QStringList made = AddToShoot::create(second, media, {}, {}, shootNames, *catalog, true);
    EXPECT_EQ(made, second.create);
    for (const QString& p : second.create) EXPECT_TRUE(QFileInfo(mount + "/" + p).isDir()) << p.toStdString();
    EXPECT_EQ(ProjectDays::known(*catalog, uuid, shootPath).at("2025-06-01"), 2);
    // Again: the new, empty A7 folder cannot tell this body apart, so the user is asked first.
    EXPECT_EQ(addToShootError(second, media, *catalog),
              "Is this the same A7 as the one in A7? Veskar can't tell: A7 has no clips to compare with.");
}

// The plan made again at create must be the previewed one throughout, not only
// its list of folders to make; otherwise nothing is made.
TEST_F(AddingToAProject, AChangeOnTheWaySinceThePreviewRefusesAndMakesNothing) {
    struct Case {
        const char* what;
        std::function<void(const QString& footage)> change;
    };
    const Case cases[] = {
        // Each leaves the folders to make as they were.
        {"camera folder renamed", [](const QString& f) { ASSERT_TRUE(QDir(f).rename("FX3", "fx3")); }},
        {"camera folder removed", [](const QString& f) { ASSERT_TRUE(QDir(f).rmdir("B")); }},
        {"folder made on the way", [](const QString& f) { ASSERT_TRUE(QDir(f).mkdir("C")); }},
    };
    const CardMedia media("2025-05-31", {}, {camera("FX3", "C0011.MP4"), camera("A7 IV", "C0001.MP4")}, {});
    const FolderTemplate layout = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    const QString footage = mount + "/" + shootPath + "/Footage";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(mount + "/2025").removeRecursively());
        makeFolders(mount, {shootPath + "/Footage/FX3", shootPath + "/Footage/B"});
        makeFile(footage + "/FX3/C0010.MP4");
        const AddToShoot::Plan p = AddToShoot::plan(mount, wedding, media, {}, {}, shootNames, layout, std::nullopt, std::nullopt);
        ASSERT_TRUE(p.canAdd()) << sentences(p.problems).join(" | ").toStdString();
        c.change(footage);
        const QStringList before = foldersUnder(mount);
        EXPECT_EQ(addToShootError(Json(p).get<AddToShoot::Plan>(), media, *catalog),
                  "Not created: the project changed. Check the preview and try again.");
        EXPECT_EQ(foldersUnder(mount), before);
    }
    // Nothing changed: the kept plan goes through.
    const AddToShoot::Plan p = AddToShoot::plan(mount, wedding, media, {}, {}, shootNames, layout, std::nullopt, std::nullopt);
    ASSERT_TRUE(p.canAdd()) << sentences(p.problems).join(" | ").toStdString();
    EXPECT_EQ(AddToShoot::create(Json(p).get<AddToShoot::Plan>(), media, {}, {}, shootNames, *catalog, true), p.create);
}

TEST_F(AddingToAProject, ProblemsOfAProjectThatIsGoneOrEmptyCard) {
    const FolderTemplate layout = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    const AddToShoot::Plan p = AddToShoot::plan(mount, wedding, CardMedia("2025-05-31", {}, {}, {}), {}, {}, shootNames, layout, std::nullopt,
                        std::nullopt);
    EXPECT_EQ(p.problems, (std::vector<NewShoot::PlanProblem>{
                              {NewShoot::PlanProblemKind::projectGone, "31.05.25 Wedding",
                               "31.05.25 Wedding isn't on the drive any more."},
                              {NewShoot::PlanProblemKind::nothingToFile, "", "Nothing on this card needs adding."}}));
    const AddToShoot::Plan wrong = AddToShoot::plan(mount, {"Acme", "Wedding", "2025/Acme/Wedding"}, CardMedia("2025-05-31", {}, {}, {"/c/a.wav"}),
                            {}, {}, shootNames, layout, std::nullopt, std::nullopt);
    ASSERT_GE(wrong.problems.size(), 2u);
    EXPECT_EQ(wrong.problems[1].kind, NewShoot::PlanProblemKind::notAProject);
    EXPECT_EQ(wrong.problems[1].sentence, "2025/Acme/Wedding isn't a project folder in this drive's folder setup (" +
                                     layout.summary() + ").");
    EXPECT_EQ(AddToShoot::preview(AddToShoot::Plan{.shoot = wedding}), "Acme › 31.05.25 Wedding\n  Nothing new to create.");
}

// The plan takes only folders for camera folders, so a link or a file where a
// new camera's folder goes shows only at create: it stops there before the
// card's other camera folders are made, not after, leaving no half-filed
// project whose new, empty folders the next try asks about.
TEST_F(AddingToAProject, ANameTakenByANonFolderStopsBeforeAnyFolderIsMade) {
    const QString footage = mount + "/" + shootPath + "/Footage";
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a link to a folder", [&] { ASSERT_TRUE(QFile::link(mount + "/2025", footage + "/A7")); }},
        {"a file", [&] { makeFile(footage + "/a7"); }},
    };
    const CardMedia media("2025-05-31", {}, {camera("FX3", "C0011.MP4"), camera("A7 IV", "C0001.MP4")}, {});
    const FolderTemplate layout = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    for (const auto& [what, plant] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(QDir(mount + "/2025").removeRecursively());
        makeFolders(mount, {shootPath + "/Footage"});
        plant();
        const AddToShoot::Plan p = AddToShoot::plan(mount, wedding, media, {}, {}, shootNames, layout, std::nullopt, std::nullopt);
        ASSERT_TRUE(p.canAdd()) << sentences(p.problems).join(" | ").toStdString();
        ASSERT_EQ(p.create, (QStringList{shootPath + "/Footage/FX3", shootPath + "/Footage/A7"}));
        EXPECT_EQ(addToShootError(p, media, *catalog).toStdString(),
                  ("Stopped: " + shootPath + "/Footage/A7 already exists. Made so far: 0 empty folder(s).").toStdString());
        EXPECT_FALSE(QFileInfo::exists(footage + "/FX3"));
    }
}

// A project without its footage folder gets the layout's other video folders
// too; one whose name begins with the footage folder's is no part of it.
TEST_F(AddingToAProject, AMissingFootageFolderBringsTheLayoutsOtherVideoFolders) {
    FolderTemplate layout = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    ASSERT_EQ(layout.inside[2].name, "Project");
    layout.inside[2].name = "Footage Edits";
    makeFolders(mount, {shootPath + "/Photo"});
    const CardMedia media("2025-05-31", {}, {camera("FX3", "C0011.MP4")}, {});
    const AddToShoot::Plan p = AddToShoot::plan(mount, wedding, media, {}, {}, shootNames, layout, std::nullopt, std::nullopt);
    ASSERT_TRUE(p.canAdd()) << sentences(p.problems).join(" | ").toStdString();
    EXPECT_EQ(p.create.join(" | ").toStdString(),
              QStringList({shootPath + "/Footage", shootPath + "/Footage/FX3", shootPath + "/Footage Edits"})
                  .join(" | ")
                  .toStdString());
}

// The sound of a card without cameras gets a folder beside the cameras' named
// as the user names the sound: a name no folder can have is a problem of the
// plan, as a camera's is, not a folder the making stops at.
TEST_F(AddingToAProject, TheSoundFoldersNameIsCheckedAsACamerasIs) {
    makeFolders(mount, {shootPath + "/Footage/FX3"});
    const CardMedia media("2025-05-31", {}, {}, {"/card/ZOOM0001.WAV"});
    const FolderTemplate layout = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    const AddToShoot::Plan p = AddToShoot::plan(mount, wedding, media, {}, {}, {{"Audio", "Sound/Zoom"}}, layout,
                                                std::nullopt, std::nullopt);
    EXPECT_EQ(sentences(p.problems).join(" | ").toStdString(), "Camera folder “Sound/Zoom”: can't contain / or :");
    const AddToShoot::Plan fine = AddToShoot::plan(mount, wedding, media, {}, {}, {{"Audio", "Zoom"}}, layout,
                                                   std::nullopt, std::nullopt);
    EXPECT_TRUE(fine.canAdd()) << sentences(fine.problems).join(" | ").toStdString();
    EXPECT_EQ(fine.create, QStringList{shootPath + "/Footage/Zoom"});
}

// A new day of a project takes a number no day folder of the project has yet,
// wherever that folder is: beside another camera's clips, among the photos, or
// made on another computer whose catalog recorded it.
TEST_F(AddingToAProject, ANewDayNeverTakesTheNumberOfAnotherDayFolder) {
    struct Case {
        const char* what;
        QStringList folders;  // inside the project
        QString cameraFolder;  // where the card's FX3 clips are matched
        QString dayFolder;
    };
    const Case cases[] = {
        {"nothing else", {"Footage/FX3"}, "Footage/FX3", "Day 2"},
        {"the photos' Day 2", {"Footage/FX3", "Photo/RAW/R5/Day 2"}, "Footage/FX3", "Day 3"},
        {"another camera's Day 3, cameras in the project folder", {"FX3", "A7/Day 2", "A7/Day 3"}, "FX3", "Day 4"},
        {"the sound's Day 2 beside the footage", {"Footage/FX3", "Audio/Day 2"}, "Footage/FX3", "Day 3"},
    };
    const FolderTemplate layout = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    const CardMedia media("2025-06-03", {}, {camera("FX3", "C0011.MP4")}, {});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(QDir(mount + "/2025").removeRecursively());
        for (const QString& f : c.folders) makeFolders(mount, {shootPath + "/" + f});
        makeFile(mount + "/" + shootPath + "/" + c.cameraFolder + "/C0010.MP4");
        const AddToShoot::Plan p = AddToShoot::plan(mount, wedding, media, {}, {}, shootNames, layout,
                                                    QString("2025-06-03"), AddToShoot::Days{QString("2025-05-31"), {}});
        ASSERT_TRUE(p.canAdd()) << sentences(p.problems).join(" | ").toStdString();
        EXPECT_EQ(p.dayFolder, c.dayFolder);
        EXPECT_EQ(p.destinations.at("/card/C0011.MP4"), shootPath + "/" + c.cameraFolder + "/" + c.dayFolder);
    }
}

// The camera folder a body went to earlier in the project takes it back, by
// the memory kept in the catalog, as long as the folder keeps its name.
TEST_F(AddingToAProject, RememberedCameraFoldersTakeABodyBack) {
    makeFolders(mount, {shootPath + "/Footage/FX3 A", shootPath + "/Footage/FX3 B"});
    CardMedia::Camera fx3 = camera("FX3", "C0011.MP4");
    fx3.body.serial = "4711";
    const CardMedia media("2025-05-31", {}, {fx3}, {});
    const FolderTemplate layout = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    const auto planned = [&] {
        return AddToShoot::plan(mount, wedding, media, AddToShoot::remembered(*catalog, uuid, shootPath), {}, shootNames, layout, std::nullopt,
                    std::nullopt);
    };
    AddToShoot::remember({{"FX3|4711", "fx3 b"}}, *catalog, uuid, shootPath);
    AddToShoot::Plan p = planned();
    ASSERT_TRUE(p.canAdd()) << sentences(p.problems).join(" | ").toStdString();
    ASSERT_EQ(p.cameras.size(), 1u);
    EXPECT_EQ(p.destinations.at("/card/C0011.MP4"), shootPath + "/Footage/FX3 B");
    EXPECT_EQ(p.cameras[0].reason, "this camera went to FX3 B earlier in this project");
    EXPECT_TRUE(p.create.isEmpty());

    // Another body of the model, or the folder renamed: the memory plays no part.
    ASSERT_TRUE(QDir(mount + "/" + shootPath + "/Footage").rename("FX3 B", "FX3 old"));
    p = planned();
    ASSERT_EQ(p.cameras.size(), 1u);
    EXPECT_NE(p.cameras[0].reason, "this camera went to FX3 B earlier in this project");
    EXPECT_NE(p.destinations.at("/card/C0011.MP4"), shootPath + "/Footage/FX3 old");

    // A new project's camera folders are remembered per camera.
    EXPECT_EQ(NewShoot::rememberedFolder("FX3|4711", *catalog), std::nullopt);
    NewShoot::remember("FX3 B", "FX3|4711", *catalog);
    NewShoot::remember("A7", "A7 IV", *catalog);
    EXPECT_EQ(NewShoot::rememberedFolder("FX3|4711", *catalog), QString("FX3 B"));
    EXPECT_EQ(catalog->setting("cameraFolder.A7 IV"), QString("A7"));
}

// Projects of the card's day found with what the catalog knows of the drive:
// the day in the name, counted files shot that day, or the day it was made.
TEST_F(AddingToAProject, SameDayProjectsByCataloguedFiles) {
    FolderTemplate layout({FolderTemplate::Level::year(), FolderTemplate::Level::client()}, NewShoot::DateStyle::iso,
                          true, {}, "test");
    layout.setUsesDate(false);
    makeFolders(mount, {"2025/Acme/2025-05-31 Wedding", "2025/Acme/Shot that day", "2025/Acme/Shot the day before",
                        "2025/Beta/Only a sidecar", "2025/Beta/Made that day", "2025/Beta/Undated"});
    const auto file = [&](const QString& path, const QDateTime& taken, bool counts) {
        FileRecord r;
        r.drive = uuid;
        r.path = path;
        r.size = 1000;
        r.mtimeNs = 0;
        r.kind = MediaRules::kind(path);
        r.counts = counts;
        r.capture = Date::fromQDateTime(taken);
        catalog->upsertFile(r);
    };
    const QDateTime evening(QDate(2025, 5, 31), QTime(21, 30));
    file("2025/Acme/Shot that day/C0001.MP4", evening, true);
    file("2025/Acme/Shot the day before/C0002.MP4", evening.addDays(-1), true);
    file("2025/Beta/Only a sidecar/C0003.XML", evening, false);
    ShootDays::record("2025/Beta/Made that day", "2025-05-31", *catalog, uuid);

    QStringList found;
    for (const AddToShoot::Shoot& s : AddToShoot::sameDay(mount, "2025-05-31", NewShoot::DateStyle::iso, layout, *catalog, uuid))
        found << s.client + ":" + s.path;
    EXPECT_EQ(found, (QStringList{"Acme:2025/Acme/2025-05-31 Wedding", "Acme:2025/Acme/Shot that day",
                                  "Beta:2025/Beta/Made that day"}));
    EXPECT_TRUE(AddToShoot::sameDay(mount, "2025-5-31", NewShoot::DateStyle::iso, layout, *catalog, uuid).empty());
}

// One camera body's raw and JPEG (the camera's own files, shot on two days): a
// new project made for the raw names the body's photo folder, and adding the
// JPEG to that project puts it in the same folder, before anything is copied.
TEST_F(AddingToAProject, OneBodysRawAndJpegShareTheirPhotoFolder) {
    QTemporaryDir card;
    ASSERT_TRUE(card.isValid());
    const QString fixtures = QStringLiteral(VESKAR_TEST_FIXTURES "/camera/");
    const QStringList paths{"DCIM/100CANON/CRW_0001.CRW", "DCIM/100CANON/IMG_0008.JPG"};
    makeFolders(card.path(), {"DCIM/100CANON"});
    ASSERT_TRUE(QFile::copy(fixtures + "CanonRaw.crw", card.filePath(paths[0])));
    ASSERT_TRUE(QFile::copy(fixtures + "Canon.jpg", card.filePath(paths[1])));
    Check1Result check;
    std::vector<Check1Result::Group> days;
    for (const QString& p : paths) {
        const auto info = ReadOnlyFile::imageInfo(card.filePath(p));
        ASSERT_TRUE(info && info->dateOriginal) << p.toStdString();
        Check1Result::File f;
        f.path = p;
        f.kind = MediaKind::photo;
        f.capture = *info->dateOriginal;
        f.camera = Metadata::describe(p, card.path(), f.capture, f.kind, {}, {}).camera;
        f.day = Metadata::dayKey(f.capture);
        check.files.push_back(f);
        Check1Result::Group g;
        g.day = f.day;
        g.camera = f.camera;
        g.kind = f.kind;
        g.files << p;
        days.push_back(g);
    }
    ASSERT_NE(days[0].day, days[1].day);
    const CardMedia raw = CardMedia::from(check, {days[0]}, card.path());
    const CardMedia jpeg = CardMedia::from(check, {days[1]}, card.path());
    ASSERT_EQ(raw.photoCameras.size(), 1u);
    ASSERT_EQ(jpeg.photoCameras.size(), 1u);
    EXPECT_EQ(raw.photoCameras[0].body, jpeg.photoCameras[0].body) << "one body, whichever file tells it";

    const FolderTemplate layout = FolderTemplate::presets().front().template_;
    makeFolders(mount, {"Clients"});
    const NewShoot::Request request =
        NewShoot::Request::forCard(raw, "Acme", "Rebel", check.files[0].capture, NewShoot::DateStyle::iso, {});
    const NewShoot::Plan made = NewShoot::plan(mount, request, layout);
    ASSERT_TRUE(made.canCreate()) << sentences(made.problems).join(" | ").toStdString();
    NewShoot::create(made, request, *catalog, true);
    ASSERT_EQ(request.photoCameraFolders.size(), 1);
    AddToShoot::remember({{AddToShoot::photoKeyPrefix + raw.photoCameras[0].body.key(), request.photoCameraFolders[0]}},
                         *catalog, uuid, made.shootFolder);

    const AddToShoot::Shoot shoot{"Acme", QFileInfo(made.shootFolder).fileName(), made.shootFolder};
    const AddToShoot::Plan added =
        AddToShoot::plan(mount, shoot, jpeg, AddToShoot::remembered(*catalog, uuid, made.shootFolder), {}, {}, layout,
                         std::nullopt, std::nullopt);
    ASSERT_TRUE(made.photoDestinations.contains(request.photoCameraFolders[0]));
    const QString folder = QFileInfo(made.photoDestinations.at(request.photoCameraFolders[0])).fileName();
    EXPECT_TRUE(folder.endsWith(" RAWs")) << folder.toStdString();
    ASSERT_EQ(added.photoCameras.size(), 1u);
    EXPECT_EQ(added.photoCameras[0].folder, folder);
    EXPECT_FALSE(added.photoCameras[0].isNew);
    EXPECT_FALSE(added.photoCameras[0].question.has_value());
}
