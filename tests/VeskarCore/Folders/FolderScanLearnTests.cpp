/*
 * Checks how a folder template is drawn from a list of projects held in memory, without reading a
 * drive. learnShoot builds the projects, FolderScan::learn turns them into a template with counts,
 * examples and a mismatch sentence, and FolderScan::follows tests one project against a template.
 * Votes are weighted by each project's date against the fixed kLearnNow, so results do not shift
 * with the day the tests run. Small lists are chosen so that one project more or less would cross
 * a threshold.
 */
#include "VeskarCore/Folders/FolderScan.h"

#include <QDate>
#include "Support/Printers.h"
#include <gtest/gtest.h>

using FolderScan::Shoot;
using Folder = FolderTemplate::Folder;
using Level = FolderTemplate::Level;
using When = Folder::When;
using Role = Folder::Role;
using NewShoot::DateStyle;

namespace {
Date learnDay(int y, int m, int d) { return Date::fromQDateTime(QDate(y, m, d).startOfDay()); }
const Date kLearnNow = Date::fromQDateTime(QDateTime(QDate(2025, 6, 15), QTime(12, 0)));
const Date kRecent = learnDay(2025, 3, 1);  // weight 2
const Date kLearnOld = learnDay(2023, 3, 1);     // weight 1

// Nothing is parsed from the path here: date, style, hasName and dated must be set by hand to
// agree with the name. The date alone decides the weight, so "2024-01-01 A" with kLearnOld still
// weighs 1. The children are the names of the subfolders directly inside the project.
Shoot learnShoot(const QString& path, Date date, QStringList children = {}, DateStyle style = DateStyle::iso,
            bool hasName = true, bool dated = true) {
    return Shoot{path, date, style, hasName, std::move(children), dated};
}
}  // namespace

TEST(FolderScanLearn, NothingToLearnFrom) {
    const auto r = FolderScan::learn({}, kLearnNow);
    // With no projects there is no template at all, so template_ must be checked before it is
    // used; usePresets is still true.
    EXPECT_FALSE(r.template_);
    EXPECT_TRUE(r.usePresets);
    EXPECT_TRUE(r.years.isEmpty());
    EXPECT_EQ(r.matching, 0);
    EXPECT_EQ(r.clients, 0);
    EXPECT_FALSE(r.mismatch);
    EXPECT_FALSE(r.exampleClient);
    EXPECT_FALSE(r.exampleShootName);
}

TEST(FolderScanLearn, LevelsFromThePaths) {
    {  // year and client
        const auto r = FolderScan::learn({learnShoot("2023/Acme/2023-01-05 Shoot", kLearnOld), learnShoot("2024/Beta/2024-01-05 Shoot", kLearnOld)}, kLearnNow);
        ASSERT_TRUE(r.template_);
        EXPECT_EQ(r.template_->levels, (std::vector<Level>{Level::year(), Level::client()}));
        EXPECT_EQ(r.clients, 2);
        EXPECT_EQ(r.years, (QStringList{"2023", "2024"}));
        EXPECT_TRUE(r.usePresets);  // fewer than three projects
        EXPECT_EQ(r.template_->source, "Learned from the drive");
    }
    {  // one folder holding every project is fixed, not a client
        // Acme holds 2 of 2 projects, so it becomes part of the fixed path and must not be counted
        // or offered as a client.
        const auto r = FolderScan::learn({learnShoot("Acme/2024-01-01 A", kLearnOld), learnShoot("Acme/2024-02-02 B", kLearnOld)}, kLearnNow);
        EXPECT_EQ(r.template_->levels, std::vector<Level>{Level::fixed("Acme")});
        EXPECT_EQ(r.clients, 0);
        EXPECT_FALSE(r.exampleClient);
    }
    {  // written forms counted together; the commoner spelling names the level
        // "Clients" and "clients" pool to 3 of 3 projects, and the spelling seen twice wins over
        // the one seen once. Matching ignores case as well, so all three follow, which is also
        // enough projects to do without presets.
        const auto r = FolderScan::learn({learnShoot("Clients/X/2024-01-01 A", kLearnOld), learnShoot("Clients/Y/2024-01-02 B", kLearnOld),
                                          learnShoot("clients/Z/2024-01-03 C", kLearnOld)}, kLearnNow);
        EXPECT_EQ(r.template_->levels, (std::vector<Level>{Level::fixed("Clients"), Level::client()}));
        EXPECT_EQ(r.matching, 3);
        EXPECT_FALSE(r.usePresets);
    }
    {  // a recent project weighs twice
        // By plain count Work and Jobs tie at 1 each. By weight Work has 2 of 3, so it names the
        // level.
        const auto r = FolderScan::learn({learnShoot("Work/A/2025-03-01 S", kRecent), learnShoot("Jobs/B/2023-03-01 T", kLearnOld)}, kLearnNow);
        EXPECT_EQ(r.template_->levels, (std::vector<Level>{Level::fixed("Work"), Level::client()}));
    }
    {  // one year holding most projects, beside another folder: still a year level, never a folder named 2024
        const auto r = FolderScan::learn({learnShoot("2024/Acme/2024-01-01 A", kLearnOld), learnShoot("2024/Beta/2024-02-01 B", kLearnOld),
                                          learnShoot("2024/Acme/2024-03-01 C", kLearnOld), learnShoot("2024/Cato/2024-04-01 D", kLearnOld),
                                          learnShoot("Archive/Old/2019-05-01 E", kLearnOld)}, kLearnNow);
        ASSERT_TRUE(r.template_);
        EXPECT_EQ(r.template_->levels, (std::vector<Level>{Level::year(), Level::client()}));
        EXPECT_EQ(r.matching, 4);
        // The level stands for whatever year is asked for: 2026 appears in none of the paths. A
        // fixed "2024" would file new projects under an old year.
        EXPECT_EQ(r.template_->base(2026), "2026");
    }
    {  // years holding most projects straight inside them, beside one other folder: a year level, not years taken for clients
        // The years hold 4 of 5 projects, and three different years could pass for three clients.
        // The client count of 0 and the empty example client rule that reading out.
        const auto r = FolderScan::learn({learnShoot("2023/2023-01-01 A", kLearnOld), learnShoot("2024/2024-02-01 B", kLearnOld),
                                          learnShoot("2024/2024-03-01 C", kLearnOld), learnShoot("2025/2025-01-01 D", kRecent),
                                          learnShoot("Archive/2019-05-01 E", kLearnOld)}, kLearnNow);
        ASSERT_TRUE(r.template_);
        EXPECT_EQ(r.template_->levels, std::vector<Level>{Level::year()});
        EXPECT_EQ(r.matching, 4);
        EXPECT_EQ(r.clients, 0);
        EXPECT_FALSE(r.exampleClient);
        EXPECT_EQ(r.mismatch, "1 older project is set up differently. They stay as they are.");
    }
    {  // at the top: no levels; years below 1990 are no years
        // One project lies at the top and one a folder down, with equal weight, and the expected
        // template has no levels.
        const auto r = FolderScan::learn({learnShoot("2024-01-01 A", kLearnOld), learnShoot("1989/2024-01-01 B", kLearnOld)}, kLearnNow);
        EXPECT_TRUE(r.template_->levels.empty());
        EXPECT_TRUE(r.years.isEmpty());
    }
}

TEST(FolderScanLearn, PresetsUnlessMoreThanSixtyPercentFollow) {
    // Exactly 60 percent is enough: with 6 of 10 following the learned template is used, with 5 of
    // 10 the presets are. Each Odd folder occurs in 1 of 10 projects, too rare to be learned, so
    // its project counts as not following.
    for (int following : {6, 5}) {
        std::vector<Shoot> shoots;
        for (int i = 0; i < 10; ++i)
            shoots.push_back(learnShoot(QString("2024-01-%1 P").arg(i + 10), kLearnOld,
                                   i < following ? QStringList{} : QStringList{QString("Odd %1").arg(i)}));
        const auto r = FolderScan::learn(shoots, kLearnNow);
        EXPECT_EQ(r.matching, following);
        EXPECT_EQ(r.usePresets, following == 5);
    }
}

TEST(FolderScanLearn, DateStyleAndNames) {
    // Equal weight of iso and compact: iso wins the tie.
    auto r = FolderScan::learn({learnShoot("2024-05-01 A", kLearnOld), learnShoot("240502 B", kLearnOld, {}, DateStyle::compact)}, kLearnNow);
    EXPECT_EQ(r.template_->date, DateStyle::iso);
    EXPECT_TRUE(r.template_->shootName);
    // An empty withoutDate means that names carry a date; it is set to true only in the undated
    // case below.
    EXPECT_EQ(r.template_->withoutDate, std::nullopt);

    // Less than half the weight dated: names without dates.
    r = FolderScan::learn({learnShoot("Acme Launch", kLearnOld, {}, DateStyle::ddmmyy, true, false),
                           learnShoot("Beta Party", kLearnOld, {}, DateStyle::ddmmyy, true, false),
                           learnShoot("2024-05-01", kLearnOld, {}, DateStyle::iso, false)}, kLearnNow);
    EXPECT_TRUE(r.template_->shootName);
    EXPECT_EQ(r.template_->withoutDate, true);
    // Two of the three projects carry ddmmyy, but they are undated, so their style has no vote.
    // The single dated project decides for iso.
    EXPECT_EQ(r.template_->date, DateStyle::iso);

    // Mostly bare dates: no project name.
    r = FolderScan::learn({learnShoot("2024-05-01", kLearnOld, {}, DateStyle::iso, false), learnShoot("2024-05-02", kLearnOld, {}, DateStyle::iso, false),
                           learnShoot("2024-05-03 A", kLearnOld)}, kLearnNow);
    // Only 1 of 3 projects has a name after its date.
    EXPECT_FALSE(r.template_->shootName);
}

TEST(FolderScanLearn, ExampleShootNames) {
    struct Case { Shoot newest; std::optional<QString> name; };
    const Case cases[] = {
        {learnShoot("2024-05-01 Wedding", learnDay(2024, 5, 1)), "Wedding"},
        {learnShoot("240501_Wedding", learnDay(2024, 5, 1), {}, DateStyle::compact), "_Wedding"},
        {learnShoot("2024-05-01", learnDay(2024, 5, 1), {}, DateStyle::iso, false), std::nullopt},
        {learnShoot("Wedding Day", learnDay(2024, 5, 1), {}, DateStyle::ddmmyy, true, false), "Wedding Day"},
    };
    for (const Case& c : cases) {
        // The older project has a usable name, so the bare date case shows that the example comes
        // from the newest project alone, with no falling back to "Older". The compact case keeps
        // its underscore: "240501_Wedding" gives "_Wedding".
        const auto r = FolderScan::learn({learnShoot("2020-01-01 Older", learnDay(2020, 1, 1)), c.newest}, kLearnNow);
        EXPECT_EQ(r.exampleShootName, c.name) << c.newest.path.toStdString();
    }
}

TEST(FolderScanLearn, InsideFolders) {
    // Camera-like names are neither learned nor held against a project.
    const QStringList cameraLike{"A Cam", "DJI_0001", "Drone", "A7SIII clips", "gopro 2", "FX6 B", "fx6"};
    std::vector<Shoot> shoots{learnShoot("2024-01-01 A", kLearnOld, QStringList{"Footage"} + cameraLike)};
    for (int i = 2; i <= 6; ++i) shoots.push_back(learnShoot(QString("2024-01-0%1 P").arg(i), kLearnOld, {"footage"}));
    shoots.push_back(learnShoot("2024-01-07 Q", kLearnOld, {"Footage", "Notes"}));  // 1 of 7 is under a fifth
    auto r = FolderScan::learn(shoots, kLearnNow);
    // Lower case "footage" wins the spelling 5 to 2. None of the seven camera-like names may show
    // up beside it.
    EXPECT_EQ(r.template_->inside, std::vector<Folder>{Folder("footage", When::video, Role::cameras)});
    EXPECT_EQ(r.matching, 6);
    // All seven projects share one date, so a project as old as the matching ones is still called
    // older.
    EXPECT_EQ(r.mismatch, "1 older project has an extra Notes folder. They stay as they are.");
    for (const QString& n : cameraLike) EXPECT_TRUE(FolderScan::looksLikeCameraFolder(n)) << n.toStdString();
    for (const char* n : {"Footage", "Selects", "Camera roll"}) EXPECT_FALSE(FolderScan::looksLikeCameraFolder(n)) << n;

    // Photos sorts before RAW: its child RAW takes the photos, the top-level RAW becomes plain.
    shoots.clear();
    for (int i = 1; i <= 6; ++i)
        shoots.push_back(learnShoot(QString("2024-01-0%1 P").arg(i), kLearnOld, {"Photos", "RAW", "Sound", "Zeta", "Edit"}));
    shoots[0].children << "Rare";  // 1 of 6: under a fifth
    r = FolderScan::learn(shoots, kLearnNow);
    // The folders are grouped as photo, video, audio, then always, whatever order the children
    // came in. RAW and Exports inside Photos are added by learn; no project lists them there.
    const std::vector<Folder> expected{
        Folder("Photos", When::photo, Role::plain,
               {Folder("RAW", When::photo, Role::photos), Folder("Exports", When::photo, Role::plain)}),
        Folder("RAW", When::photo, Role::plain),
        Folder("Edit", When::video, Role::plain),
        Folder("Sound", When::audio, Role::audio),
        Folder("Zeta", When::always, Role::plain),
    };
    EXPECT_EQ(r.template_->inside, expected);
    // Only the project with Rare fails. The others still follow although their children say
    // nothing of the RAW and Exports inside Photos.
    EXPECT_EQ(r.matching, 5);
}

TEST(FolderScanLearn, MismatchSentences) {
    struct Case { const char* what; std::vector<Shoot> shoots; std::optional<QString> sentence; };
    // Each project gets its own client folder, M1, M2 and so on, so the learned level is a client.
    // Keep n at 9 or below: the number also fills the last digit of the day.
    auto matching = [](int n, Date date) {
        std::vector<Shoot> out;
        for (int i = 0; i < n; ++i) out.push_back(learnShoot(QString("M%1/2025-01-0%1 P").arg(i + 1), date, {"Footage"}));
        return out;
    };
    auto plus = [](std::vector<Shoot> a, std::vector<Shoot> b) { a.insert(a.end(), b.begin(), b.end()); return a; };
    // The matching projects are recent so that the odd folders stay too rare to learn: in the
    // second case Selects has weight 2 of 15, under a fifth, though by plain count it would be 2
    // of 9. An extra folder is named once half of the differing projects have it, as with 2 of 4;
    // 1 of 4 gives the general sentence. "Older" is dropped when the differing projects are dated
    // after the matching ones.
    const Case cases[] = {
        {"all follow", matching(3, kRecent), std::nullopt},
        {"older with an extra folder",
         plus(matching(6, kRecent), {learnShoot("O1/2023-01-01 A", kLearnOld, {"Footage", "Selects"}), learnShoot("O2/2023-01-02 B", kLearnOld, {"Selects"}),
                                     learnShoot("O3/2023-01-03 C", kLearnOld, {"Footage", "Misc"})}),
         "3 older projects have an extra Selects folder. They stay as they are."},
        {"four with two extras",
         plus(matching(8, kRecent), {learnShoot("O1/2023-01-01 A", kLearnOld, {"Selects"}), learnShoot("O2/2023-01-02 B", kLearnOld, {"Selects"}),
                                     learnShoot("O3/2023-01-03 C", kLearnOld, {"X"}), learnShoot("O4/2023-01-04 D", kLearnOld, {"Y"})}),
         "4 older projects have an extra Selects folder. They stay as they are."},
        {"four with one extra",
         plus(matching(8, kRecent), {learnShoot("O1/2023-01-01 A", kLearnOld, {"Selects"}), learnShoot("O2/2023-01-02 B", kLearnOld, {"W"}),
                                     learnShoot("O3/2023-01-03 C", kLearnOld, {"X"}), learnShoot("O4/2023-01-04 D", kLearnOld, {"Y"})}),
         "4 older projects are set up differently. They stay as they are."},
        {"newer ones differ",
         plus(matching(9, kRecent), {learnShoot("N1/2025-05-01 A", learnDay(2025, 5, 1), {"Extra"}), learnShoot("N2/2025-05-02 B", learnDay(2025, 5, 2), {"Extra"})}),
         "2 projects have an extra Extra folder. They stay as they are."},
        // Project folders at another depth than the template's levels.
        {"one at the top", plus(matching(4, kRecent), {learnShoot("2025-05-01 Loose", learnDay(2025, 5, 1))}),
         "1 project is set up differently. They stay as they are."},
    };
    for (const Case& c : cases) EXPECT_EQ(FolderScan::learn(c.shoots, kLearnNow).mismatch, c.sentence) << c.what;

    // A template that no project follows: every project counts as older.
    std::vector<Shoot> none;
    // Footage is in all six projects and is learned. Each U folder is in just one of six, so it is
    // left out and makes its own project differ.
    for (int i = 1; i <= 6; ++i) none.push_back(learnShoot(QString("2024-01-0%1 P").arg(i), kLearnOld, {"Footage", QString("U%1").arg(i)}));
    const auto r = FolderScan::learn(none, kLearnNow);
    ASSERT_TRUE(r.template_);
    EXPECT_EQ(r.matching, 0);
    EXPECT_EQ(r.mismatch, "6 older projects are set up differently. They stay as they are.");
    EXPECT_TRUE(r.usePresets);
}

TEST(FolderScanLearn, FollowsChecksLevelsAndTopInsideFolders) {
    // The cases rely on the classic levels being a year, the fixed "Client work" and a client,
    // with RAW inside Photo and not at the top.
    const FolderTemplate classic = FolderTemplate::classic(DateStyle::iso);
    struct Case { Shoot s; bool follows; };
    const Case cases[] = {
        {learnShoot("2024/client WORK/Acme/2024-01-01 A", kLearnOld, {"photo", "FOOTAGE", "A Cam"}), true},
        {learnShoot("2024/Client work/Acme/2024-01-01 A", kLearnOld, {"RAW"}), false},  // only top-level inside names count
        {learnShoot("1989/Client work/Acme/2024-01-01 A", kLearnOld), false},
        {learnShoot("2024/Client work/2024-01-01 A", kLearnOld), false},
        {learnShoot("2024/Client work/Acme/x/2024-01-01 A", kLearnOld), false},
        {learnShoot("/2024//Client work/Acme/2024-01-01 A/", kLearnOld), true},
    };
    // Case, camera-like folders and surplus slashes make no difference, and a project may lack
    // some of the template's folders. The number of levels must fit exactly: one too few or one
    // too many fails, and so does 1989 in the place of the year.
    for (const Case& c : cases) EXPECT_EQ(FolderScan::follows(c.s, classic), c.follows) << c.s.path.toStdString();
}
