#include "ShootTestDrive.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/AddToShootPlan.h"
#include "VeskarCore/Folders/ProjectDays.h"
#include "VeskarCore/Shoots/ShootDays.h"
#include "VeskarCore/Folders/ShootError.h"

#include <gtest/gtest.h>

using namespace AddToShoot;
using ShootTest::foldersUnder;
using ShootTest::makeFile;
using ShootTest::makeFolders;

namespace {

const QString shootPath = "2025/Client work/Acme/31.05.25 Wedding";
const Shoot wedding{"Acme", "31.05.25 Wedding", shootPath};
const QHash<QString, QString> names{{"FX3", "FX3"}, {"A7 IV", "A7"}};

CardMedia::Camera camera(const QString& model, const QString& file) {
    CardMedia::Camera c;
    c.body = {model, std::nullopt};
    c.files << "/card/" + file;
    c.clips.push_back(*CameraBody::clipNumber(file));
    return c;
}

using AddingToAProject = ShootTest::WorkingDrive;

QString createError(const Plan& p, const CardMedia& media, Catalog& catalog) {
    try {
        create(p, media, {}, {}, names, catalog, true);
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

    const Plan first = plan(mount, wedding, media, {}, {}, names, layout, QString("2025-05-31"), std::nullopt);
    ASSERT_TRUE(first.canAdd()) << first.problems.join(" | ").toStdString();
    EXPECT_EQ(first.driveUUID, uuid);
    EXPECT_EQ(first.clientWork, "2025/Client work");
    EXPECT_EQ(first.footageFolder, shootPath + "/Footage");
    EXPECT_EQ(first.existingCameras, QStringList{"FX3"});
    EXPECT_FALSE(first.dayFolder.has_value());
    EXPECT_EQ(preview(first), "Acme › 31.05.25 Wedding\n"
                              "  FX3 → FX3  — same camera — clip numbers carry on from C0010  [1 file]\n"
                              "  A7 IV → A7 (new folder)  — first A7 IV in this project  [1 file]\n"
                              "  Would create 1 empty folder:\n"
                              "    + Footage/A7")
        << preview(first).toStdString();
    EXPECT_EQ(first.destinations.at("/card/C0011.MP4"), shootPath + "/Footage/FX3");

    // The next day gets day folders.
    const Plan second = plan(mount, wedding, media, {}, {}, names, layout, QString("2025-06-01"), std::nullopt);
    ASSERT_TRUE(second.canAdd());
    EXPECT_EQ(second.dayFolder, QString("Day 2"));
    EXPECT_EQ(second.create, (QStringList{shootPath + "/Footage/A7",
                                          shootPath + "/Footage/FX3/Day 2", shootPath + "/Footage/A7/Day 2"}))
        << second.create.join(" | ").toStdString();
    EXPECT_EQ(Json(second).get<Plan>(), second);
    // A preview whose folder list no longer matches the drive is refused, and nothing is made.
    Plan stale = second;
    stale.create.removeLast();
    EXPECT_EQ(createError(stale, media, *catalog), "Not created: the project changed. Check the preview and try again.");
    EXPECT_FALSE(QFileInfo::exists(mount + "/" + shootPath + "/Footage/A7"));

    const QStringList made = create(second, media, {}, {}, names, *catalog, true);
    EXPECT_EQ(made, second.create);
    for (const QString& p : second.create) EXPECT_TRUE(QFileInfo(mount + "/" + p).isDir()) << p.toStdString();
    EXPECT_EQ(ProjectDays::known(*catalog, uuid, shootPath).at("2025-06-01"), 2);
    // Again: the new, empty A7 folder cannot tell this body apart, so the user is asked first.
    EXPECT_EQ(createError(second, media, *catalog),
              "Is this the same A7 as the one in A7? Veskar can't tell: A7 has no clips to compare with.");
}

TEST_F(AddingToAProject, ProblemsOfAProjectThatIsGoneOrEmptyCard) {
    const FolderTemplate layout = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    const Plan p = plan(mount, wedding, CardMedia("2025-05-31", {}, {}, {}), {}, {}, names, layout, std::nullopt,
                        std::nullopt);
    EXPECT_EQ(p.problems, (QStringList{"31.05.25 Wedding isn't on the drive any more.",
                                       "Nothing on this card needs adding."}));
    const Plan wrong = plan(mount, {"Acme", "Wedding", "2025/Acme/Wedding"}, CardMedia("2025-05-31", {}, {}, {"/c/a.wav"}),
                            {}, {}, names, layout, std::nullopt, std::nullopt);
    ASSERT_GE(wrong.problems.size(), 2);
    EXPECT_EQ(wrong.problems[1], "2025/Acme/Wedding isn't a project folder in this drive's folder setup (" +
                                     layout.summary() + ").");
    EXPECT_EQ(preview(Plan{.shoot = wedding}), "Acme › 31.05.25 Wedding\n  Nothing new to create.");
}
