/*
 * Checks how project folders are found, dated and ordered, and how the times they were last worked
 * on are stored. With a mount path, SortDownloads::shoots walks real folders in a temporary
 * directory; with no mount it picks from the catalogued paths it is handed. Both follow a
 * FolderTemplate built by the helpers below. The ShootHistory tests then cover the path-to-time
 * record, in the same map form that shoots takes for ordering, including its size limit and writes
 * from several threads.
 */
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Copy/SortDownloads.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/ShootDays.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

using Level = FolderTemplate::Level;
using NewShoot::DateStyle;

namespace {

// Midnight in local time, the value a date read from a folder name is expected to equal.
Date offeredDay(int y, int m, int d) { return Date::fromQDateTime(QDateTime(QDate(y, m, d), QTime(0, 0))); }

// Starts from the first preset so that fields not set here keep usable values. An undated layout
// sets withoutDate to true; a dated one leaves it empty.
FolderTemplate offeredLayout(std::vector<Level> levels, bool dated = true) {
    FolderTemplate t = FolderTemplate::presets().front().template_;
    t.levels = std::move(levels);
    t.date = DateStyle::ddmmyy;
    t.withoutDate = dated ? std::nullopt : std::optional<bool>(true);
    return t;
}

// Puts a project four folders deep, as in 2025/Client work/Acme/01.03.25 Launch.
const FolderTemplate clientWork = offeredLayout({Level::year(), Level::fixed("Client work"), Level::client()});

QStringList pathsOf(const std::vector<SortDownloads::Shoot>& list) {
    QStringList out;
    for (const SortDownloads::Shoot& s : list) out << s.path;
    return out;
}

struct OfferedShoots : ::testing::Test {
    QTemporaryDir drive;
    // Must stay declared after drive: members are initialised in declaration order, and this reads
    // the directory's path.
    QString mount = drive.path();
    // A failed ASSERT leaves only this helper, not the test that called it.
    void folders(const QStringList& paths) {
        for (const QString& p : paths) ASSERT_TRUE(QDir().mkpath(mount + "/" + p)) << p.toStdString();
    }
    // Creates an empty file; its parent folder must already exist.
    void file(const QString& path) {
        QFile f(mount + "/" + path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

}  // namespace

// The walk follows the layout: the drive's own letter case is kept; files,
// hidden folders and links are never projects.
TEST_F(OfferedShoots, PluggedInWalkFollowsTheLayout) {
    // Only two of these qualify. The others are hidden at the project or client level, have no
    // project inside, sit under Other instead of the fixed folder, or lack the date this layout
    // needs.
    folders({"2025/CLIENT WORK/Acme/01.03.25 Launch", "2025/CLIENT WORK/Acme/.hidden 02.03.25",
             "2025/CLIENT WORK/.Secret/03.03.25 Hidden", "2025/CLIENT WORK/Beta", "2024/CLIENT WORK/Gamma/05.05.24 Old",
             "2025/Other/Acme/04.03.25 Elsewhere", "2025/CLIENT WORK/Acme/No date here"});
    file("2025/CLIENT WORK/Beta/06.03.25 Notes.txt");
    // Following the link would offer the Launch project a second time, under Beta.
    ASSERT_TRUE(QFile::link(mount + "/2025/CLIENT WORK/Acme/01.03.25 Launch",
                            mount + "/2025/CLIENT WORK/Beta/07.03.25 Link"));
    // The catalogued Zed project is not on the drive, so with a mount given it must not appear.
    const std::vector<SortDownloads::Shoot> got = SortDownloads::shoots(mount, {"2025/Client work/Zed/09.09.25 Catalogued"}, clientWork, {}, DateStyle::ddmmyy);
    EXPECT_EQ(pathsOf(got), (QStringList{"2025/CLIENT WORK/Acme/01.03.25 Launch", "2024/CLIENT WORK/Gamma/05.05.24 Old"}));
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got[0].client, "Acme");
    EXPECT_EQ(got[0].name, "01.03.25 Launch");
    EXPECT_EQ(got[0].date, offeredDay(2025, 3, 1));
    EXPECT_EQ(got[0].worked, std::nullopt);
    EXPECT_EQ(got[0].assets(), "2025/CLIENT WORK/Acme/01.03.25 Launch/Assets");
}

// With one level a project lies two folders deep; with none it lies directly in the mount.
TEST_F(OfferedShoots, ClientsAtTheTopAndNoLevels) {
    folders({"Acme/01.03.25 Launch", "Beta/02.03.25 Demo", ".Trash/03.03.25 Bin"});
    EXPECT_EQ(pathsOf(SortDownloads::shoots(mount, {}, offeredLayout({Level::client()}), {}, DateStyle::ddmmyy)),
              (QStringList{"Beta/02.03.25 Demo", "Acme/01.03.25 Launch"}));
    QTemporaryDir flat;
    QDir().mkpath(flat.path() + "/01.03.25 Launch");
    QDir().mkpath(flat.path() + "/Not a project");
    EXPECT_EQ(pathsOf(SortDownloads::shoots(flat.path(), {}, offeredLayout({}), {}, DateStyle::ddmmyy)), QStringList{"01.03.25 Launch"});
}

// Unplugged: only catalogued paths at exactly the project depth that the layout describes.
TEST_F(OfferedShoots, UnpluggedUsesTheCataloguedFolders) {
    // The second path is one folder too short, the third one too deep, and the fourth has Other
    // where the layout fixes Client work.
    const QStringList catalogued{"2025/Client work/Acme/01.03.25 Launch", "2025/Client work/Acme",
                                 "2025/Client work/Acme/01.03.25 Launch/Assets", "2025/Other/Acme/02.03.25 Wrong",
                                 "2025/Client work/Beta/04.03.25 Demo"};
    const std::vector<SortDownloads::Shoot> got = SortDownloads::shoots(std::nullopt, catalogued, clientWork, {}, DateStyle::ddmmyy);
    EXPECT_EQ(pathsOf(got), (QStringList{"2025/Client work/Beta/04.03.25 Demo", "2025/Client work/Acme/01.03.25 Launch"}));
}

// Most recent first by the later of the name's date and the time last worked on;
// ties (no date, no time) by path, descending.
TEST_F(OfferedShoots, OrderByDateAndWorkedThenPath) {
    const FolderTemplate undated = offeredLayout({Level::client()}, false);
    const QStringList catalogued{"Acme/Alpha", "Acme/Zulu", "Acme/Mike"};
    EXPECT_EQ(pathsOf(SortDownloads::shoots(std::nullopt, catalogued, undated, {}, DateStyle::ddmmyy)),
              (QStringList{"Acme/Zulu", "Acme/Mike", "Acme/Alpha"}));
    // Alpha comes last by path, so only its work time can bring it to the front.
    const std::map<QString, Date> worked{{"Acme/Alpha", offeredDay(2025, 1, 1)}};
    EXPECT_EQ(pathsOf(SortDownloads::shoots(std::nullopt, catalogued, undated, worked, DateStyle::ddmmyy)).first(), "Acme/Alpha");

    const FolderTemplate dated = offeredLayout({Level::client()});
    const QStringList projects{"Acme/10.06.25 Later", "Acme/01.06.25 Earlier"};
    // Worked on before the later date: the date decides; after it: the work does.
    EXPECT_EQ(pathsOf(SortDownloads::shoots(std::nullopt, projects, dated, {{"Acme/01.06.25 Earlier", offeredDay(2025, 6, 5)}}, DateStyle::ddmmyy)),
              projects);
    // Earlier now counts as 11 June, the later of 1 June and 11 June, and so passes Later at 10
    // June.
    const std::vector<SortDownloads::Shoot> got =
        SortDownloads::shoots(std::nullopt, projects, dated, {{"Acme/01.06.25 Earlier", offeredDay(2025, 6, 11)}}, DateStyle::ddmmyy);
    EXPECT_EQ(pathsOf(got), (QStringList{"Acme/01.06.25 Earlier", "Acme/10.06.25 Later"}));
    EXPECT_EQ(got[0].worked, offeredDay(2025, 6, 11));
    EXPECT_EQ(got[0].recent(), offeredDay(2025, 6, 11));
    EXPECT_EQ(SortDownloads::date("2025-06-10 Later", DateStyle::iso), offeredDay(2025, 6, 10));
    EXPECT_EQ(SortDownloads::date("Later", DateStyle::iso), std::nullopt);
}

TEST(ShootHistory, TouchKeepsTheLatestTwoHundredAndReplacesUnreadableValues) {
    QTemporaryDir dir;
    // Declared after dir, so the catalog is destroyed before its directory is deleted.
    Catalog catalog(dir.filePath("catalog.sqlite"));
    // Broken JSON, an array instead of an object, and a time that is text: each reads as an empty
    // record.
    for (const char* bad : {"{", "[1]", R"({"a":"x"})"}) {
        catalog.setSetting("shoots.worked.D", QString(bad));
        EXPECT_TRUE(ShootHistory::worked(catalog, "D").empty()) << bad;
    }
    // The last unreadable value is still stored here, so this write has to replace it.
    ShootHistory::touch("P0", catalog, "D", Date::fromUnix(1000));
    EXPECT_EQ(ShootHistory::worked(catalog, "D"), (std::map<QString, Date>{{"P0", Date::fromUnix(1000)}}));
    // Adds P1 to P199 at times 1001 to 1199, which with P0 fills the record to exactly 200.
    for (int i = 1; i < 200; ++i) ShootHistory::touch(QString("P%1").arg(i), catalog, "D", Date::fromUnix(1000 + i));
    ShootHistory::touch("P0", catalog, "D", Date::fromUnix(5000));  // an existing project only moves its time
    EXPECT_EQ(ShootHistory::worked(catalog, "D").size(), 200u);
    // The 201st project pushes out the one with the oldest time. P0 moved from 1000 to 5000, so
    // that is now P1 at 1001.
    ShootHistory::touch("New", catalog, "D", Date::fromUnix(6000));
    const auto record = ShootHistory::worked(catalog, "D");
    EXPECT_EQ(record.size(), 200u);
    EXPECT_FALSE(record.contains("P1"));  // the oldest went
    EXPECT_EQ(record.at("P0"), Date::fromUnix(5000));
    EXPECT_EQ(record.at("New"), Date::fromUnix(6000));
}

// Two threads recording at once: every update is kept.
TEST(ShootHistory, ConcurrentWritersLoseNothing) {
    QTemporaryDir dir;
    Catalog catalog(dir.filePath("catalog.sqlite"));
    // A lock held inside one Catalog object would not cover this writer.
    Catalog other(dir.filePath("catalog.sqlite"));  // a second connection to the same file
    // The prefixes keep the names distinct, so three writers of 40 make 120 entries. That stays
    // below the limit of 200, so a smaller count means a lost update, not trimming.
    auto writer = [](Catalog& c, const QString& prefix) {
        for (int i = 0; i < 40; ++i) {
            ShootHistory::touch(prefix + QString::number(i), c, "D", Date::fromUnix(1000 + i));
            ShootDays::record(prefix + QString::number(i), "2025-01-01", c, "D");
        }
    };
    std::thread a(writer, std::ref(catalog), QString("a"));
    std::thread b(writer, std::ref(catalog), QString("b"));
    std::thread c(writer, std::ref(other), QString("c"));
    // All writers must finish before the counts are read, and destroying a thread that was not
    // joined ends the program.
    a.join();
    b.join();
    c.join();
    EXPECT_EQ(ShootHistory::worked(catalog, "D").size(), 120u);
    EXPECT_EQ(ShootDays::all(catalog, "D").size(), 120u);
}
