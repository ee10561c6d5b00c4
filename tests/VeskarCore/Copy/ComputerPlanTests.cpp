#include "CopyFixture.h"
#include "PlanFixture.h"
#include "Common/ByteCount.h"
#include "VeskarCore/Copy/Plans.h"

namespace {

const double kPlanNow = 1'700'000'000.5;  // the planner's "now", seconds since 1970
const double kPlanOld = kPlanNow - 3600;

struct ComputerPlan : ::testing::Test {
    PlanDrive drive;
    QTemporaryDir home;
    QString downloads = home.path() + "/Downloads";
    QString assets = drive.project + "/Assets";

    void SetUp() override {
        if (!drive.skip.isEmpty()) GTEST_SKIP() << drive.skip;
        QDir().mkpath(downloads);
    }
    VerifiedCopy::Plan plan(const QStringList& names, const QString& to) {
        QStringList paths;
        for (const QString& n : names) paths << downloads + "/" + n;
        return VerifiedCopy::planFromComputer(paths, downloads, {downloads}, to, drive.uuid, drive.mount, drive.catalog, Date::fromUnix(kPlanNow));
    }
    static QStringList names(const std::vector<VerifiedCopy::Item>& items) { return column(items, &VerifiedCopy::Item::name); }
};

}  // namespace

TEST_F(ComputerPlan, PlansPlainFilesIntoTheAssetsFolder) {
    writePlanFile(downloads + "/brief.pdf", "12345", kPlanOld);
    writePlanFile(downloads + "/logo.png", "abc", kPlanOld);
    const VerifiedCopy::Plan p = plan({"brief.pdf", "logo.png"}, assets);

    EXPECT_TRUE(p.problems.empty()) << p.problemTexts().join('|');
    EXPECT_TRUE(p.canCopy());
    ASSERT_EQ(p.items.size(), 2u);
    const VerifiedCopy::Item& first = p.items[0];
    EXPECT_EQ(first.source, "brief.pdf");
    EXPECT_EQ(first.name, "brief.pdf");
    EXPECT_EQ(first.folder, assets);
    EXPECT_EQ(first.size, 5);
    EXPECT_EQ(first.mtimeNs, 1'699'996'400'500'000'000);
    EXPECT_EQ(first.fileID, ReadOnlyFile::info(downloads + "/brief.pdf")->fileID);
    EXPECT_FALSE(first.hash);
    EXPECT_FALSE(first.xmlFor);
    EXPECT_EQ(p.bytes, 8);
    EXPECT_GT(p.free, 0);
    EXPECT_EQ(p.source, VerifiedCopy::Source(VerifiedCopy::FolderSource{"Downloads", downloads}));
    EXPECT_EQ(p.sourceUUID(), "");
    EXPECT_EQ(p.sourceMount(), downloads);
    EXPECT_EQ(p.target, (VerifiedCopy::Drive{"Work", drive.uuid, drive.mount}));
}

// Every file that can't go gets its own sentence, in file order; names taken
// in the folder, or earlier in the plan, are clashes whatever their letter case.
TEST_F(ComputerPlan, EachBadFileSaysWhyAndTakenNamesClash) {
    writePlanFile(downloads + "/ok.jpg", "x", kPlanOld);
    writePlanFile(downloads + "/Clip.MOV.CRDownload", "x", kPlanOld);
    writePlanFile(downloads + "/.secret", "x", kPlanOld);
    writePlanFile(downloads + "/sub/inner.jpg", "x", kPlanOld);
    writePlanFile(downloads + "/almost.jpg", "x", kPlanNow - 2.9);
    writePlanFile(downloads + "/settled.jpg", "x", kPlanNow - 3);
    writePlanFile(downloads + "/future.jpg", "x", kPlanNow + 60);
    writePlanFile(downloads + "/Taken.JPG", "x", kPlanOld);
    writePlanFile(drive.mount + "/" + assets + "/taken.jpg", "y");
    QDir().mkpath(downloads + "/folder.jpg");
    QFile::link(downloads + "/ok.jpg", downloads + "/link.jpg");

    const VerifiedCopy::Plan p = plan({"ok.jpg", "Clip.MOV.CRDownload", ".secret", "sub/inner.jpg", "almost.jpg", "settled.jpg",
                         "future.jpg", "Taken.JPG", "gone.jpg", "folder.jpg", "link.jpg", "OK.jpg", "./ok.jpg"},
                        assets);
    EXPECT_EQ(p.problemTexts(), (QStringList{
                              "Clip.MOV.CRDownload is still downloading.",
                              ".secret isn't directly in Downloads.",
                              "inner.jpg isn't directly in Downloads.",
                              "almost.jpg is still being written. Try again in a moment.",
                              "future.jpg is still being written. Try again in a moment.",
                              "gone.jpg isn't a plain file (or isn't there any more).",
                              "folder.jpg isn't a plain file (or isn't there any more).",
                              "link.jpg isn't a plain file (or isn't there any more).",
                              "OK.jpg isn't a plain file (or isn't there any more).",
                          }));
    using K = VerifiedCopy::PlanProblem::Kind;
    EXPECT_EQ(problemKinds(p), (std::vector<K>{K::stillDownloading, K::notDirectlyInFolder, K::notDirectlyInFolder,
                                               K::stillBeingWritten, K::stillBeingWritten, K::notAPlainFile,
                                               K::notAPlainFile, K::notAPlainFile, K::notAPlainFile}));
    EXPECT_EQ(p.problems[0].details.path, downloads + "/Clip.MOV.CRDownload");
    EXPECT_EQ(names(p.items), (QStringList{"ok.jpg", "settled.jpg"}));
    EXPECT_EQ(names(p.clashes), (QStringList{"Taken.JPG", "ok.jpg"}));
    EXPECT_EQ(p.bytes, 2);
    EXPECT_FALSE(p.canCopy());
}

// A file dated hours ahead of the clock had its date set when it was made (an
// archive unpacked, made where the day is further on): it is no write in
// progress, and is copied rather than refused until its date has come.
TEST_F(ComputerPlan, AFileDatedFarAheadIsNoWriteInProgress) {
    writePlanFile(downloads + "/unpacked.cube", "LUT", kPlanNow + 3 * 3600);
    const VerifiedCopy::Plan p = plan({"unpacked.cube"}, assets);
    EXPECT_TRUE(p.problems.empty()) << p.problemTexts().join('|').toStdString();
    EXPECT_EQ(names(p.items), QStringList{"unpacked.cube"});
}

TEST_F(ComputerPlan, UnfinishedDownloadExtensions) {
    for (const char* ext : {"crdownload", "download", "part", "partial", "opdownload", "tmp", "TMP", "Part"}) {
        const QString name = QString("file.") + ext;
        writePlanFile(downloads + "/" + name, "x", kPlanOld);
        EXPECT_EQ(plan({name}, assets).problemTexts(), QStringList{name + " is still downloading."});
    }
    writePlanFile(downloads + "/tmp", "x", kPlanOld);  // no extension at all
    EXPECT_TRUE(plan({"tmp"}, assets).problems.empty());
}

// A browser that downloads a file again under the name it had (the first one
// deleted since it was ticked) keeps a placeholder of that name beside the
// unfinished file that is still growing: the placeholder is not the download.
TEST_F(ComputerPlan, AFileBesideItsUnfinishedCompanionIsStillDownloading) {
    writePlanFile(downloads + "/song.mp3", "", kPlanOld);
    writePlanFile(downloads + "/song.mp3.part", "the first half", kPlanOld);
    writePlanFile(downloads + "/Clip.mov", "x", kPlanOld);
    writePlanFile(downloads + "/clip.mov.crdownload", "x", kPlanOld);  // another name's companion
    const VerifiedCopy::Plan p = plan({"song.mp3", "Clip.mov"}, assets);
    EXPECT_EQ(p.problemTexts(), QStringList{"song.mp3 is still downloading."});
    EXPECT_EQ(problemKinds(p), std::vector<VerifiedCopy::PlanProblem::Kind>{VerifiedCopy::PlanProblem::Kind::stillDownloading});
    EXPECT_EQ(names(p.items), QStringList{"Clip.mov"});
}

TEST_F(ComputerPlan, RefusedSourcesDrivesAndFolders) {
    writePlanFile(downloads + "/a.jpg", "x", kPlanOld);
    const QString a = downloads + "/a.jpg";
    const Date now = Date::fromUnix(kPlanNow);

    // Not one of the allowed folders: the other checks still run.
    VerifiedCopy::Plan p = VerifiedCopy::planFromComputer({a}, downloads, {home.path() + "/Documents"}, assets, drive.uuid, drive.mount, drive.catalog, now);
    EXPECT_EQ(p.problemTexts(), QStringList{"Veskar only copies from your Downloads, Documents or Desktop."});
    EXPECT_EQ(p.items.size(), 1u);

    // Not a folder of the project layout's Assets kind, or not there.
    for (const QString& to : QStringList{drive.project + "/Footage", drive.project, drive.project + "/Assets/Deeper",
                              "2024/Client work/Acme/01.01.24 Gone/Assets"})
        EXPECT_EQ(plan({"a.jpg"}, to).problemTexts(), QStringList{to + " isn't a project's Assets folder on Work."});
    // Letter case of the Assets folder's name does not matter to the rule; the folder must exist.
    EXPECT_EQ(plan({"a.jpg"}, drive.project + "/assets").problemTexts(),
              QStringList{drive.project + "/assets isn't a project's Assets folder on Work."});

    // A drive the catalog doesn't know, and one that isn't mounted where the plan says.
    p = VerifiedCopy::planFromComputer({a}, downloads, {downloads}, assets, "NOPE", drive.mount, drive.catalog, now);
    EXPECT_EQ(p.problemTexts(), QStringList{"The drive isn't plugged in as your working drive."});
    EXPECT_EQ(p.target.name, "");
    p = VerifiedCopy::planFromComputer({a}, downloads, {downloads}, "Elsewhere/Assets", "NOPE", drive.mount, drive.catalog, now);
    EXPECT_EQ(p.problemTexts().value(1), "Elsewhere/Assets isn't a project's Assets folder on the drive.");
    p = VerifiedCopy::planFromComputer({a}, downloads, {downloads}, assets, drive.uuid, drive.mount + "/2025", drive.catalog, now);
    EXPECT_EQ(p.problemTexts().value(0), "Work isn't plugged in as your working drive.");
    EXPECT_EQ(p.free, 0);
}

// A working drive without a name is named by the folder it was last mounted
// at, as the checks name it, in the plan's target and its sentences; one never
// mounted by what it is.
TEST_F(ComputerPlan, ANamelessDriveByItsFolder) {
    writePlanFile(downloads + "/a.jpg", "x", kPlanOld);
    const QString a = downloads + "/a.jpg";
    const Date now = Date::fromUnix(kPlanNow);
    DriveRecord nameless = *drive.catalog.drive(drive.uuid);
    nameless.name.clear();
    struct Case {
        QString lastMount, name, opening;
    };
    for (const Case& c : {Case{"/media/someone/NO NAME/", "NO NAME", "NO NAME"},
                          Case{"", "your working drive", "Your working drive"}}) {
        SCOPED_TRACE(c.name.toStdString());
        nameless.lastMount = c.lastMount;
        drive.catalog.upsertDrive(nameless);
        VerifiedCopy::Plan p = plan({"a.jpg"}, assets);
        EXPECT_TRUE(p.problems.empty()) << p.problemTexts().join('|');
        EXPECT_EQ(p.target, (VerifiedCopy::Drive{c.name, drive.uuid, drive.mount}));
        EXPECT_EQ(plan({"a.jpg"}, drive.project).problemTexts(),
                  QStringList{drive.project + " isn't a project's Assets folder on " + c.name + "."});
        p = VerifiedCopy::planFromComputer({a}, downloads, {downloads}, assets, drive.uuid, drive.mount + "/2025", drive.catalog, now);
        ASSERT_FALSE(p.problems.empty());
        EXPECT_EQ(p.problems.front().details.drive, c.name);
        EXPECT_EQ(p.problemTexts().value(0), c.opening + " isn't plugged in as your working drive.");
    }
}

// Exactly the files plus the spare fit; one byte more does not.
TEST_F(ComputerPlan, SpareSpaceBoundary) {
    const int64_t free = drive.free();
    for (const int64_t extra : {0, 1}) {
        const QString name = QString("big%1.mov").arg(extra);
        writePlanFile(downloads + "/" + name, {}, kPlanOld, free - VerifiedCopy::spare + extra);  // sparse: takes no room
        const VerifiedCopy::Plan p = plan({name}, assets);
        ASSERT_EQ(p.free, free) << "the working volume changed under the test";
        if (extra == 0) {
            EXPECT_TRUE(p.problems.empty()) << p.problemTexts().join('|');
        } else {
            EXPECT_EQ(p.problemTexts(), QStringList{"Not enough space on Work: these files need " + ByteCount::fileStyle(p.bytes) +
                                              " plus 100 MB to spare, and it has " + ByteCount::fileStyle(free) +
                                              " free. Nothing was copied."});
        }
    }
    EXPECT_TRUE(plan({}, assets).problems.empty());  // an empty plan never lacks space
}
