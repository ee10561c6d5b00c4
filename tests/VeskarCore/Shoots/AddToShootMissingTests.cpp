/*
 * Checks how a destination folder inside a project is judged against what is on the drive, and how
 * its missing folders are made again. AddToShoot::state returns a case and, when folders are
 * missing, the exact list to make; createMissing takes that same list back and refuses it once the
 * drive no longer agrees. Tests that only judge use a temporary directory or plain path lists,
 * while those that write run on the working drive fixture with its mount, uuid and catalog.
 */
#include "ShootTestDrive.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using ShootTest::foldersUnder;
using ShootTest::makeFile;
using ShootTest::makeFolders;
using Case = AddToShoot::DestinationState::Case;

namespace {

const FolderTemplate classic = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
// Relative to the drive's root: year, Client work, client, then the project, whose 31.05.25 is in
// the ddmmyy style of the layout above.
const QString shoot = "2025/Client work/Acme/31.05.25 Wedding";

using MissingDestinations = ShootTest::WorkingDrive;

// Turns a refusal into its sentence so it can be compared as text. Only ShootError is caught:
// another exception type still fails the test, and a call that goes through gives "(no error)".
QString missingError(const AddToShoot::MissingFolders& m, const QString& mount, const QString& uuid, Catalog& catalog,
                     bool confirmed = true) {
    try {
        AddToShoot::createMissing(m, mount, uuid, catalog, confirmed);
    } catch (const NewShoot::ShootError& e) {
        return e.description;
    }
    return "(no error)";
}

}  // namespace

TEST(DestinationStates, WhatIsMissingOfADestination) {
    // A plain directory is enough here, since state asks for neither uuid nor catalog.
    QTemporaryDir dir;
    const QString root = dir.path();
    makeFolders(root, {shoot + "/Footage"});
    makeFile(root + "/" + shoot + "/Footage/file");
    struct Row {
        QString destination;
        AddToShoot::DestinationState expected;
    };
    // A missing case holds the project, the destination and the folders to make, parents first:
    // with only Footage there, Footage/FX3/Day 2 needs FX3, then FX3/Day 2. A file in the
    // destination's place is missing too, but with nothing to make.
    for (const Row& r : {
             Row{shoot + "/Footage", {Case::exists, {}}},
             Row{shoot + "/Footage/FX3/Day 2", {Case::missing, {shoot, shoot + "/Footage/FX3/Day 2",
                                                                {shoot + "/Footage/FX3", shoot + "/Footage/FX3/Day 2"}}}},
             Row{shoot + "/Footage/file", {Case::missing, {shoot, shoot + "/Footage/file", {}}}},
             Row{"2025/Client work/Acme/31.05.25 Gone/Footage", {Case::shootGone, {}}},
             Row{"2025/Client work/Beta", {Case::outsideClientWork, {}}},
             Row{"2025/Client work/Acme/../Acme/Footage", {Case::outsideClientWork, {}}},
         }) {
        const AddToShoot::DestinationState s = AddToShoot::state(r.destination, root, classic, {});
        EXPECT_EQ(s, r.expected) << r.destination.toStdString();
    }
    // The label names just the folders still to be made, so it shrinks from "FX3 › Day 2" to "Day
    // 2" once FX3 is there.
    const auto two = AddToShoot::state(shoot + "/Footage/FX3/Day 2", root, classic, {}).missing;
    EXPECT_EQ(two.label(), "FX3 › Day 2");
    EXPECT_EQ(two.shootName(), "31.05.25 Wedding");
    makeFolders(root, {shoot + "/Footage/FX3"});
    EXPECT_EQ(AddToShoot::state(shoot + "/Footage/FX3/Day 2", root, classic, {}).missing.label(), "Day 2");
}

TEST(DestinationStates, ProjectsWithoutADateNeedARecordOrALayoutFolder) {
    FolderTemplate undated = classic;
    undated.setUsesDate(false);
    EXPECT_TRUE(AddToShoot::looksLikeProject("2025/Client work/Acme/31.05.25 Wedding", classic, {}, {}));
    // Without a date in the name, Misc needs other evidence: a subfolder named like one of the
    // layout's, in any letter case, or a record, found here under the path in lower case.
    EXPECT_FALSE(AddToShoot::looksLikeProject("2025/Client work/Acme/Misc", undated, {}, {"Old stuff"}));
    EXPECT_TRUE(AddToShoot::looksLikeProject("2025/Client work/Acme/Misc", undated, {}, {"footage"}));
    EXPECT_TRUE(AddToShoot::looksLikeProject("2025/Client work/Acme/Misc", undated, {{"2025/client work/acme/misc", "x"}}, {}));
    const QStringList paths{"2025/Client work/Acme/Misc", "2025/Client work/Acme/Misc/Photo/RAW",
                            "2025/Client work/Acme/Miscellany/Footage"};
    // Leaves Misc itself and Miscellany/Footage. Miscellany merely begins with the same letters,
    // so its Footage must not count for Misc.
    EXPECT_FALSE(AddToShoot::looksLikeProjectInPaths("2025/Client work/Acme/Misc", undated, {}, paths.mid(0, 1) << paths[2]));
    EXPECT_TRUE(AddToShoot::looksLikeProjectInPaths("2025/Client work/Acme/MISC", undated, {},
                                        paths + QStringList{"2025/Client work/Acme/Misc/Photo"}));
}

TEST_F(MissingDestinations, MakesTheMissingFoldersAgainOnlyAsShown) {
    makeFolders(mount, {shoot + "/Footage"});
    const AddToShoot::DestinationState s = AddToShoot::state(shoot + "/Footage/FX3/Day 2", mount, classic, {});
    ASSERT_EQ(s.state, Case::missing);
    // This refusal must leave the drive untouched, or the next call with the same list would be
    // refused as changed.
    EXPECT_EQ(missingError(s.missing, mount, uuid, *catalog, false), "Not created: the user hasn't confirmed.");
    EXPECT_EQ(AddToShoot::createMissing(s.missing, mount, uuid, *catalog, true), s.missing.create);
    EXPECT_TRUE(QFileInfo(mount + "/" + shoot + "/Footage/FX3/Day 2").isDir());
    // Made since: the shown list no longer holds.
    EXPECT_EQ(missingError(s.missing, mount, uuid, *catalog),
              "Not created: the project changed. Check again and try again.");
}

TEST_F(MissingDestinations, PerFolderStepsStopWithWhatWasMade) {
    // The lower-case raw is deliberate: asking for Photo/RAW below must find it as already there.
    makeFolders(mount, {shoot + "/Footage", shoot + "/Photo/raw"});
    struct Row {
        QStringList paths;
        QString error;
        int made;
    };
    // Paths are taken in order and earlier folders stay: A is made before B/C stops for want of B,
    // and D and E before the path with .. is refused.
    for (const Row& r : {
             Row{{shoot + "/A", shoot + "/B/C"}, "Stopped: " + shoot + "/B isn't there. Made so far: 1.", 1},
             Row{{shoot + "/Photo/RAW"},
                 "Stopped: " + shoot + "/Photo/RAW already exists. Made so far: 0 empty folder(s).", 0},
             Row{{shoot + "/D", shoot + "/E", shoot + "/../Other"},
                 "Refused: " + shoot + "/../Other is outside " + shoot + ".", 2},
             Row{{"2025/Client work/Acme/Other"}, "Refused: 2025/Client work/Acme/Other is outside " + shoot + ".", 0},
         }) {
        // Counted anew for each row, because folders made by earlier rows are still on the drive.
        const QStringList before = foldersUnder(mount);
        QString error;
        try {
            AddToShoot::makeInsideProject(r.paths, mount, shoot, "2025/Client work");
        } catch (const NewShoot::ShootError& e) {
            error = e.description;
        }
        EXPECT_EQ(error, r.error);
        EXPECT_EQ(foldersUnder(mount).size() - before.size(), static_cast<qsizetype>(r.made)) << r.error.toStdString();
    }
}

TEST_F(MissingDestinations, RememberedCameraFoldersPerProject) {
    EXPECT_TRUE(AddToShoot::remembered(*catalog, uuid, shoot).empty());
    AddToShoot::remember({{"FX3|123", "FX3 A"}, {"photo|R5", "R5"}}, *catalog, uuid, shoot);
    // A second call merges by key: FX3|123 gets the new name while photo|R5 is kept.
    AddToShoot::remember({{"FX3|123", "FX3 B"}}, *catalog, uuid, shoot);
    const std::map<QString, QString> expected{{"FX3|123", "FX3 B"}, {"photo|R5", "R5"}};
    EXPECT_EQ(AddToShoot::remembered(*catalog, uuid, shoot), expected);
    EXPECT_TRUE(AddToShoot::remembered(*catalog, uuid, shoot + " 2").empty());
    // Valid JSON of the wrong shape, a list instead of key and name pairs, reads as nothing
    // remembered rather than as an error.
    catalog->setSetting("shootCameras." + uuid + "." + shoot, QString("[1]"));
    EXPECT_TRUE(AddToShoot::remembered(*catalog, uuid, shoot).empty());
}

// The working drive mounted read-only: told as that, where it read as another
// drive ("folders can only be made on your working drive"); nothing is made.
TEST_F(MissingDestinations, AReadOnlyWorkingDriveIsToldAsThat) {
    makeFolders(mount, {shoot + "/Footage"});
    // Judged while the drive is still writable, so the refusal below comes from the remount alone.
    const AddToShoot::DestinationState s = AddToShoot::state(shoot + "/Footage/FX3", mount, classic, {});
    ASSERT_EQ(s.state, Case::missing);
    ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,ro", mount}), 0);
    const QString error = missingError(s.missing, mount, uuid, *catalog);
    // Writable again before the result is checked, as the last call has to make folders.
    ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,rw", mount}), 0);
    EXPECT_TRUE(error.startsWith("Veskar can't write to Work: it's mounted read-only")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(mount + "/" + shoot + "/Footage/FX3"));
    // The same list still goes through, which shows the refused attempt changed nothing in the
    // project.
    EXPECT_EQ(AddToShoot::createMissing(s.missing, mount, uuid, *catalog, true), s.missing.create);
}
