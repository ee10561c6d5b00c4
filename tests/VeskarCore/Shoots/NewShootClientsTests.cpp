/*
 * Checks how the client and project folders of a layout are found, both on a drive and in a plain
 * list of catalogued paths. The tests build small folder trees in a temporary directory, so the
 * expected lists show which entries count, how they are ordered and whose spelling wins. A
 * FolderTemplate decides where clients sit, and the same typed name can give an existing client,
 * one from an earlier year or a new one. Project lookups build on that client match and add a day,
 * taken from the folder name or from recorded days.
 */
#include "ShootTestDrive.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/NewShootClients.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using ShootTest::makeFile;
using ShootTest::makeFolders;

namespace {

// Puts clients in a "Client work" folder below the year, as in 2025/Client work/Acme, with
// projects named like "31.05.25 Wedding".
const FolderTemplate clientsClassic = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);

// A layout whose only level is the client: client folders lie at the very top of the drive and
// their parent is the empty path.
FolderTemplate clientsFirst() {
    return FolderTemplate({FolderTemplate::Level::client()}, NewShoot::DateStyle::iso, true, {}, "test");
}

// Keeps the order of the entries, so comparing the result checks the sorting as well as the
// content.
QStringList names(const std::vector<NewShoot::ClientEntry>& entries) {
    QStringList out;
    for (const auto& e : entries) out << e.name;
    return out;
}

}  // namespace

TEST(NewShootClients, ClientsByYearOnADriveAndFromCataloguedPaths) {
    QTemporaryDir drive;
    const QString root = drive.path();
    // Acme and ACME differ only in letter case and must come out as one client with two years. The
    // dot folder must not show up as a client.
    makeFolders(root, {"2025/Client work/Acme", "2024/Client work/ACME", "2024/Client work/Beta",
                       "2024/Client work/.hidden", "1899/Client work/Old"});
    makeFile(root + "/2024/Client work/notes.txt");
    makeFile(root + "/2023");  // a file named like a year is not followed
    // If the link were followed, 2026 would appear as a fourth parent and Acme would gain a third
    // year.
    ASSERT_TRUE(QFile::link(root + "/2025", root + "/2026"));  // nor a link

    const auto parents = NewShoot::clientParents(root, clientsClassic);
    std::vector<NewShoot::ClientParent> expected{{"2025/Client work", "2025"}, {"2024/Client work", "2024"},
                                       {"1899/Client work", "1899"}};
    EXPECT_EQ(parents, expected);  // newest year first; 1899 is a year here too

    const auto found = NewShoot::clients(root, clientsClassic);
    // The merged client takes its spelling from the newest year: "Acme" of 2025, not "ACME" of
    // 2024.
    ASSERT_EQ(names(found), (QStringList{"Acme", "Beta", "Old"}));
    EXPECT_EQ(found[0].years, (QStringList{"2025", "2024"}));
    EXPECT_EQ(found[1].years, (QStringList{"2024"}));

    // Here the paths alone decide. The year, the client work folder, a project below Beta, the dot
    // folder and a folder outside the client work level add no client of their own, which leaves
    // Acme and Beta.
    const auto fromCatalog = NewShoot::clientsFromFolders(
        {"2025", "2025/Client work", "2025/Client work/Acme", "2024/Client work/ACME", "2024/Client work/Beta",
         "2024/Client work/Beta/31.05.24 Shoot", "2024/Client work/.hidden", "2024/Elsewhere/Gamma"},
        clientsClassic);
    ASSERT_EQ(names(fromCatalog), (QStringList{"Acme", "Beta"}));
    EXPECT_EQ(fromCatalog[0].years, (QStringList{"2025", "2024"}));
}

TEST(NewShootClients, TypedClientNamesAndTheirHints) {
    QTemporaryDir drive;
    const QString root = drive.path();
    makeFolders(root, {"2025/Client work/Acme", "2024/Client work/ACME", "2024/Client work/Beta"});
    struct Case {
        QString typed;
        NewShoot::ClientMatch::Kind kind;
        QString name;
        std::optional<QString> fromYear, parent;
        QString hint;
    };
    // "acme" matches the folder already in 2025. "beta " is trimmed and found only in 2024, so it
    // is made anew in 2025 with the old spelling. "Gamma" is in neither year.
    for (const Case& c : {
             Case{"acme", NewShoot::ClientMatch::Kind::existing, "Acme", {}, {}, "Adds to existing Acme folder"},
             Case{"beta ", NewShoot::ClientMatch::Kind::earlierYear, "Beta", "2024", "2025 › Client work",
                  "Creates Beta in 2025 › Client work, spelled as in 2024"},
             Case{"Gamma", NewShoot::ClientMatch::Kind::new_, "Gamma", {}, {}, "Creates a new client folder"},
         }) {
        const NewShoot::ClientMatch m = NewShoot::resolveClient(c.typed, root, 2025, clientsClassic);
        EXPECT_EQ(m.kind, c.kind) << c.typed.toStdString();
        EXPECT_EQ(m.name, c.name);
        EXPECT_EQ(m.fromYear, c.fromYear);
        EXPECT_EQ(m.parent, c.parent);
        EXPECT_EQ(m.hint(), c.hint);
        // The match must survive a trip through JSON unchanged, unset optionals included.
        Json j = m;
        EXPECT_EQ(j.get<NewShoot::ClientMatch>(), m);
    }
    // Unset fromYear and parent are left out of the JSON instead of being written as null, and
    // new_ is written as "new".
    EXPECT_EQ((Json(NewShoot::resolveClient("Gamma", root, 2025, clientsClassic))).dump(),
              R"({"name":"Gamma","kind":"new","thisYear":"2025"})");

    makeFolders(root, {"System", "Zeta"});
    const NewShoot::ClientMatch top = NewShoot::resolveClient("Gamma", root, 2025, clientsFirst());
    // An empty path is a real answer here, the top of the drive, and differs from having no parent
    // at all.
    EXPECT_EQ(top.parent, QString(""));
    EXPECT_EQ(top.hint(), "Makes a new folder “Gamma” on the top of the drive");
    const QStringList atTop = names(NewShoot::clients(root, clientsFirst()));
    EXPECT_TRUE(atTop.contains("Zeta"));
    EXPECT_FALSE(atTop.contains("System"));  // kept for the system at the top of a drive
}

TEST(NewShootClients, MatchingTypedText) {
    const std::vector<NewShoot::ClientEntry> entries{{"Mace Studio", {}}, {"Acme", {}}, {"Ac", {}}, {"Café", {}}};
    // Names that start with the text come before names that merely contain it, so Mace Studio
    // moves from first to last.
    EXPECT_EQ(names(NewShoot::matches(QString("ac"), entries)), (QStringList{"Ac", "Acme", "Mace Studio"}));
    // Text of nothing but spaces filters nothing and leaves the given order alone.
    EXPECT_EQ(names(NewShoot::matches(QString("  "), entries)), names(entries));
    EXPECT_EQ(names(NewShoot::matches(QString("é"), entries)), (QStringList{"Café"}));
    // Letter case is ignored but accents count: "e" does not find "é".
    EXPECT_TRUE(NewShoot::matches(QString("e"), std::vector<NewShoot::ClientEntry>{{"Café", {}}}).empty());
    const std::vector<NewShoot::ProjectEntry> projects{{"Zed ac", "a", {}}, {"Acme", "b", {}}};
    EXPECT_EQ(NewShoot::matches(QString("AC"), projects), projects);  // projects keep their order
}

TEST(NewShootClients, ProjectsOfAClientAndYear) {
    QTemporaryDir drive;
    const QString root = drive.path();
    makeFolders(root, {"2025/Client work/Acme/31.05.25 B", "2025/Client work/Acme/02.04.25 Z",
                       "2025/Client work/Acme/31.05.25 a", "2025/Client work/Acme/Undated"});
    makeFile(root + "/2025/Client work/Acme/31.05.25 file");
    const std::map<QString, QString> none;
    // The client name is trimmed and matched whatever its case. Newest day comes first, and
    // projects of one day are sorted by name without regard to case, so "a" precedes "B". The file
    // with a fitting name is left out.
    auto listed = NewShoot::projects(root, clientsClassic, " acme", 2025, none);
    QStringList order;
    for (const auto& p : listed) order << p.name;
    // A name without a date does not fit this layout.
    ASSERT_EQ(order, (QStringList{"31.05.25 a", "31.05.25 B", "02.04.25 Z"}));
    EXPECT_EQ(listed[0].path, "2025/Client work/Acme/31.05.25 a");
    EXPECT_EQ(listed[0].day, QString("2025-05-31"));
    // A blank or unknown client gives an empty list, not an error.
    EXPECT_TRUE(NewShoot::projects(root, clientsClassic, "", 2025, none).empty());
    EXPECT_TRUE(NewShoot::projects(root, clientsClassic, "Nobody", 2025, none).empty());
    // Levels the drive spells in another letter case still lead to the projects.
    makeFolders(root, {"2026/client WORK/Acme/31.05.26 W"});
    listed = NewShoot::projects(root, clientsClassic, "Acme", 2026, none);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].path, "2026/client WORK/Acme/31.05.26 W");

    // Without a year level a project belongs to a year only by its day.
    FolderTemplate noYear({FolderTemplate::Level::fixed("Clients"), FolderTemplate::Level::client()}, NewShoot::DateStyle::iso,
                          true, {}, "test");
    // Project names now carry no date, so the day can come only from the recorded map below.
    // "Never recorded" has no entry there and belongs to no year asked for.
    noYear.setUsesDate(false);
    makeFolders(root, {"Clients/Beta/Launch", "Clients/Beta/Party", "Clients/Beta/Never recorded"});
    const std::map<QString, QString> recorded{{"Clients/Beta/Party", "2025-01-10"},
                                              {"Clients/Beta/Launch", "2024-12-01"}};
    auto of = [&](int year) {
        QStringList out;
        for (const auto& p : NewShoot::projects(root, noYear, "Beta", year, recorded)) out << p.name;
        return out;
    };
    EXPECT_EQ(of(2024), (QStringList{"Launch"}));
    EXPECT_EQ(of(2025), (QStringList{"Party"}));
}

// A project of the year before runs on into a day when its latest day (its
// own, or a later recorded day of it) is that day or the day before: a
// project of several days begun on 31 December takes a card of 1 January.
TEST(NewShootClients, ProjectsOfTheYearBeforeThatRunOnIntoTheDay) {
    QTemporaryDir drive;
    const QString root = drive.path();
    makeFolders(root, {"2026/Client work/Acme/31.12.26 Gala", "2026/Client work/Acme/30.12.26 Dinner",
                       "2026/Client work/Acme/29.12.26 Tour", "2027/Client work/Acme/01.01.27 Brunch"});
    const std::map<QString, QString> recorded;
    // Dinner is missing here on purpose of the case: its own day, 30 December, then counts as its
    // latest.
    const std::map<QString, std::map<QString, int64_t>> days{
        {"2026/Client work/Acme/31.12.26 Gala", {{"2026-12-31", 1}}},
        {"2026/Client work/Acme/29.12.26 Tour", {{"2026-12-29", 1}, {"2026-12-30", 2}, {"2027-01-01", 3}}}};
    // On 1 January Gala ended the day before and Tour has a recorded day on the date itself, while
    // Dinner ended two days earlier. On 2 January Tour alone is still within a day. Brunch is a
    // project of 2027 itself, so it is not listed. A day not written as year-month-day gives an
    // empty list.
    const struct {
        const char* day;
        QStringList running;
    } cases[] = {
        {"2027-01-01", {"31.12.26 Gala", "29.12.26 Tour"}},
        {"2027-01-02", {"29.12.26 Tour"}},
        {"2027-01-03", {}},
        {"2026-12-31", {}},  // the year before that holds none of these
        {"1.1.2027", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.day);
        QStringList names;
        for (const auto& p : NewShoot::projectsRunningInto(root, clientsClassic, "acme", c.day, recorded, days))
            names << p.name;
        EXPECT_EQ(names, c.running);
    }
    EXPECT_TRUE(NewShoot::projectsRunningInto(root, clientsClassic, "Nobody", "2027-01-01", recorded, days).empty());
}
