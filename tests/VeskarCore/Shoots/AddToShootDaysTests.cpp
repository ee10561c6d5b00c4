#include "ShootTestDrive.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/AddToShootDays.h"
#include "VeskarCore/Folders/ProjectDays.h"
#include "VeskarCore/Shoots/ShootDays.h"

#include <QTemporaryDir>
#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <optional>
#include <string>

using ShootTest::makeFile;
using ShootTest::makeFolders;
using NewShoot::DateStyle;

TEST(ProjectDayFolder, ChoosesTheDayFolderOfAFilingDay) {
    using Known = std::map<QString, int64_t>;
    struct Case {
        std::optional<QString> filing, first;
        Known known;
        int64_t highest;
        std::optional<QString> folder;
    };
    const QString d1 = "2025-05-31", d2 = "2025-06-01";
    for (const Case& c : {
             Case{d1, d1, {}, 0, std::nullopt},                    // the first day goes straight in
             Case{d2, d1, {}, 0, QString("Day 2")},                // the next day is Day 2
             Case{d2, d1, {}, 3, QString("Day 4")},                // a Day 3 on disk is never reused
             Case{d2, d1, {{d2, 2}}, 5, QString("Day 2")},         // a recorded day keeps its number
             Case{d1, d1, {{d1, 1}}, 0, QString("Day 1")},         // a multi-day project's first day
             Case{"2025-06-02", d1, {{d2, 7}}, 3, QString("Day 8")},
             Case{d2, std::nullopt, {{d2, 2}}, 0, std::nullopt},   // first day unknown
             Case{std::nullopt, d1, {}, 0, std::nullopt},
         })
        EXPECT_EQ(ProjectDays::folder(c.filing, c.first, c.known, c.highest), c.folder)
            << c.filing.value_or("-").toStdString() << " highest " << c.highest;
}

TEST(ProjectDayFolder, DaysOfAProjectFromTheRecordOrItsName) {
    QTemporaryDir dir;
    Catalog catalog(dir.filePath("catalog.sqlite"));
    const FolderTemplate classic = FolderTemplate::classic(DateStyle::ddmmyy);
    const AddToShoot::Shoot dated{"Acme", "31.05.25 Wedding", "2025/Client work/Acme/31.05.25 Wedding"};
    const AddToShoot::Shoot undated{"Acme", "Launch", "2025/Client work/Acme/Launch"};
    EXPECT_EQ(AddToShoot::days(dated, catalog, "D", classic), (AddToShoot::Days{QString("2025-05-31"), {}}));
    EXPECT_EQ(AddToShoot::days(undated, catalog, "D", classic), (AddToShoot::Days{std::nullopt, {}}));
    ShootDays::record(undated.path, "2025-04-02", catalog, "D");
    ProjectDays::Record numbers;
    ProjectDays::put(numbers, undated.path, "2025-04-03", 2);
    catalog.setSetting("shoots.days.D", ProjectDays::encode(numbers));
    EXPECT_EQ(AddToShoot::days(undated, catalog, "D", classic), (AddToShoot::Days{QString("2025-04-02"), {{"2025-04-03", 2}}}));
}

TEST(ProjectsOfADay, ByNameByWhatWasShotAndByRecord) {
    QTemporaryDir dir;
    const QString root = dir.path();
    // Project names without a date fit this layout, so undated folders can be asked about.
    FolderTemplate layout({FolderTemplate::Level::year(), FolderTemplate::Level::client()}, DateStyle::iso, true, {},
                          "test");
    layout.setUsesDate(false);
    makeFolders(root, {"2025/Acme/Wedding 2025-05-31", "2025/Acme/2025-05-31-Party", "2025/Acme/31.05.25_Beach",
                       "2025/Beta/Undated", "2025/Beta/Other", "2025/Beta/Made", "2024/Acme/2025-05-31 Wrong year"});
    makeFile(root + "/2025/Acme/2025-05-31 file");
    const std::map<QString, QString> recorded{{"2025/Beta/Made", "2025-05-31"},
                                              {"2025/Beta/Gone", "2025-05-31"},
                                              {"2025/Beta/Other", "2025-05-30"}};
    QStringList asked;
    const auto found = AddToShoot::shoots(root, "2025-05-31", DateStyle::iso, layout, recorded, [&](const QString& path) {
        asked << path;
        return path == "2025/Beta/Undated";
    });
    QStringList got;
    for (const AddToShoot::Shoot& s : found) got << s.client + ":" + s.path;
    EXPECT_EQ(got, (QStringList{"Acme:2025/Acme/31.05.25_Beach", "Acme:2025/Acme/Wedding 2025-05-31",
                                "Beta:2025/Beta/Undated", "Beta:2025/Beta/Made"}));
    // Folders named with the day cost no catalog query, nor do other years' folders.
    EXPECT_FALSE(asked.contains("2025/Acme/Wedding 2025-05-31"));
    EXPECT_TRUE(asked.contains("2025/Acme/2025-05-31-Party"));  // a hyphen does not set the day apart
    EXPECT_TRUE(std::none_of(asked.begin(), asked.end(), [](const QString& p) { return p.startsWith("2024"); }));

    EXPECT_EQ(AddToShoot::shoots(root, "2025-05-31", DateStyle::iso, layout, {}).size(), 2u);  // without the test, by name only
    EXPECT_TRUE(AddToShoot::shoots(root, "31.05.2025", DateStyle::iso, layout, recorded).empty());
}

namespace {
// Sets the local time zone for the test's life, then puts the previous one back.
class LocalZone {
public:
    explicit LocalZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~LocalZone() {
        if (previous_) ::setenv("TZ", previous_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> previous_;
};
}  // namespace

// Samoa skipped 30 December 2011 whole: the day has no local midnight, so no
// folder name reads as it and no project is of it (never 1 January 1970).
TEST(ProjectsOfADay, ADayTheZoneSkipsWholeIsNoDayOfAnyFolder) {
    const LocalZone samoa("Pacific/Apia");
    EXPECT_EQ(NewShoot::readDate("30.12.11", DateStyle::ddmmyy), std::nullopt);
    const auto next = NewShoot::readDate("31.12.11", DateStyle::ddmmyy);
    ASSERT_TRUE(next);
    EXPECT_EQ(NewShoot::folderName(*next, "Party", DateStyle::ddmmyy), "31.12.11 Party");

    QTemporaryDir dir;
    const QString root = dir.path();
    makeFolders(root, {"2011/Client work/Acme/01.01.70 Party", "2011/Client work/Acme/31.12.11 Party"});
    const FolderTemplate classic = FolderTemplate::classic(DateStyle::ddmmyy);
    EXPECT_TRUE(AddToShoot::shoots(root, "2011-12-30", DateStyle::ddmmyy, classic, {}).empty());
    EXPECT_EQ(AddToShoot::shoots(root, "2011-12-31", DateStyle::ddmmyy, classic, {}),
              (std::vector<AddToShoot::Shoot>{{"Acme", "31.12.11 Party", "2011/Client work/Acme/31.12.11 Party"}}));
}

// A fixed level below the client (Clients › client › Projects) that the drive
// spells in another letter case: the projects of the day in it are found by
// their names, at the path the drive has, and once even when also recorded.
TEST(ProjectsOfADay, AFixedLevelBelowTheClientIsTakenAsTheDriveSpellsIt) {
    QTemporaryDir dir;
    const QString root = dir.path();
    const FolderTemplate layout({FolderTemplate::Level::fixed("Clients"), FolderTemplate::Level::client(),
                                 FolderTemplate::Level::fixed("Projects")},
                                DateStyle::iso, true, {}, "test");
    makeFolders(root, {"clients/Acme/projects/2025-05-31 Wedding", "clients/Beta/PROJECTS/2025-05-31 Party"});
    const auto paths = [&](const std::map<QString, QString>& recorded) {
        QStringList out;
        for (const AddToShoot::Shoot& s : AddToShoot::shoots(root, "2025-05-31", DateStyle::iso, layout, recorded))
            out << s.client + ":" + s.name + ":" + s.path;
        return out;
    };
    const QStringList expected{"Acme:2025-05-31 Wedding:clients/Acme/projects/2025-05-31 Wedding",
                               "Beta:2025-05-31 Party:clients/Beta/PROJECTS/2025-05-31 Party"};
    EXPECT_EQ(paths({}), expected);
    EXPECT_EQ(paths({{"clients/Acme/projects/2025-05-31 Wedding", "2025-05-31"}}), expected);
}
