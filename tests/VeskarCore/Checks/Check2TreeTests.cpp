/*
 * Flat lists of projects with slash-separated paths are turned into trees here, and the nodes that
 * come back are checked for order, status, reason, drives and date. The helpers build a result
 * from a few projects, hand it to the tree builder and reduce one level of nodes to its names, so
 * that a single comparison covers both which nodes exist and their order. Later checks index into
 * levels whose names were compared first. Folders that are no project themselves appear as nodes
 * too, with values drawn from what lies below them.
 */
#include "VeskarCore/Checks/Check2Tree.h"

#include <gtest/gtest.h>

namespace {

// Builds a project from its path alone, the other values being optional. The name is the last path
// part, so "Client work/Bakery/Launch" is named "Launch"; an empty path stands for the top level
// and gets a fixed name. Drives go into both lists unsorted and with duplicates kept, which leaves
// sorting and merging to the tree.
Check2Result::Project treeProject(const QString& path, Status status = Status::green, QStringList backedUpTo = {},
                              std::optional<double> changed = std::nullopt, std::optional<QString> why = std::nullopt) {
    Check2Result::Project p;
    p.path = path;
    p.name = path.isEmpty() ? QString("(top level)") : path.section('/', -1);
    p.status = status;
    p.files = 1;
    p.backedUpTo = backedUpTo;
    p.partlyOn = backedUpTo;
    // Without a number the date stays unset, which the folder sums must tell apart from an early
    // date.
    if (changed) p.lastChanged = Date::fromReference(*changed);
    p.why = why;
    return p;
}

std::vector<Check2Node> treeOf(std::vector<Check2Result::Project> projects) {
    Check2Result r;
    r.projects = std::move(projects);
    return Check2Tree::tree(r);
}

QStringList treeNames(const std::vector<Check2Node>& nodes) {
    QStringList out;
    for (const Check2Node& n : nodes) out << n.name;
    return out;
}

// Missing children read as an empty list, so a wrong leaf fails the comparison instead of
// dereferencing an empty optional.
QStringList treeNames(const std::optional<std::vector<Check2Node>>& nodes) { return nodes ? treeNames(*nodes) : QStringList(); }

}  // namespace

TEST(Check2Tree, EmptyAndOnlyTheTopLevel) {
    EXPECT_TRUE(treeOf({}).empty());
    // The drives come unsorted and with "B" twice; the node must list each once, in order.
    const auto top = treeProject("", Status::grey, {"B", "A", "B"}, 5.0, QString("Veskar hasn't read this yet."));
    const auto nodes = treeOf({top});
    ASSERT_EQ(nodes.size(), 1u);
    const Check2Node& n = nodes[0];
    EXPECT_EQ(n.path, "");
    EXPECT_EQ(n.name, "(top level)");
    EXPECT_EQ(n.status, Status::grey);
    EXPECT_EQ(n.why, "Veskar hasn't read this yet.");
    EXPECT_EQ(n.lastChanged, Date::fromReference(5.0));
    EXPECT_EQ(n.backedUpTo, (QStringList{"A", "B"}));
    // The project is carried unchanged, its own drive list still B, A, B, although the node's list
    // is tidied.
    EXPECT_EQ(n.project, top);
    EXPECT_FALSE(n.children);
}

TEST(Check2Tree, YearsFirstNewestFirstThenNamesCaseBlind) {
    const auto nodes = treeOf({
        treeProject("2023/Spring catalog"),
        treeProject("Client work/Bakery/Launch", Status::red, {}, std::nullopt, QString("2 new files")),
        treeProject("2024/Harbour wedding"),
        treeProject("assets"),
        treeProject("2024 Archive"),
        treeProject("24"),
        treeProject("20245"),
        treeProject("\uFF12\uFF10\uFF12\uFF14"),  // full-width digits: not a year
        treeProject("", Status::red, {}, std::nullopt, std::nullopt),
    });
    // Only names of exactly four ASCII digits lead, newest first. The rest compare character by
    // character: "2024 Archive" precedes "20245" because a space sorts before "5", and "24"
    // follows both because "4" sorts after "0". The top level closes the list although "(" would
    // sort before the digits.
    EXPECT_EQ(treeNames(nodes), (QStringList{"2024", "2023", "2024 Archive", "20245", "24", "assets", "Client work",
                                         "\uFF12\uFF10\uFF12\uFF14", "(top level)"}));
    const Check2Node& client = nodes[6];
    // No project has the path "Client work", so this node exists just to hold what is below it.
    EXPECT_FALSE(client.project);
    ASSERT_EQ(treeNames(client.children), QStringList{"Bakery"});
    const Check2Node& bakery = (*client.children)[0];
    EXPECT_EQ(bakery.path, "Client work/Bakery");
    EXPECT_FALSE(bakery.project);
    ASSERT_EQ(treeNames(bakery.children), QStringList{"Launch"});
    EXPECT_EQ((*bakery.children)[0].project->path, "Client work/Bakery/Launch");
    EXPECT_FALSE((*bakery.children)[0].children);
    EXPECT_EQ(client.status, Status::red);
    // A folder's reason is a count made by the tree; the leaf's "2 new files" is not passed up.
    EXPECT_EQ(client.why, "1 not backed up");
    // The top-level entry keeps its own status, red without a why.
    EXPECT_EQ(nodes.back().status, Status::red);
    EXPECT_FALSE(nodes.back().why);
    EXPECT_FALSE(nodes.back().children);

    // Comparing case would put "Banana" first, since capitals have lower codes than small letters.
    const auto siblings = treeOf({treeProject("x/cherry"), treeProject("x/Banana"), treeProject("x/apple")});
    EXPECT_EQ(treeNames(siblings[0].children), (QStringList{"apple", "Banana", "cherry"}));
}

TEST(Check2Tree, FoldersSumUpWhatIsBelow) {
    const auto nodes = treeOf({
        treeProject("Clients/Acme/One", Status::red, {"Vault"}, 10.0, QString("1 new file")),
        treeProject("Clients/Acme/Two", Status::red, {"Attic", "Vault"}, 30.0, QString("3 new files")),
        treeProject("Clients/Acme/Three", Status::green, {"Vault"}),
        treeProject("Clients/Calm/Grey", Status::grey, {}, 20.0),
        treeProject("Clients/Calm/Fine", Status::green, {}, std::nullopt, QString("ignored on green")),
        treeProject("Undated/Only", Status::green),
    });
    ASSERT_EQ(treeNames(nodes), (QStringList{"Clients", "Undated"}));
    const Check2Node& clients = nodes[0];
    EXPECT_EQ(treeNames(clients.children), (QStringList{"Acme", "Calm"}));
    const Check2Node& acme = (*clients.children)[0];
    EXPECT_EQ(acme.status, Status::red);
    // One and Two are red and Three is green, hence 2.
    EXPECT_EQ(acme.why, "2 not backed up");
    EXPECT_EQ(acme.backedUpTo, (QStringList{"Attic", "Vault"}));
    // The latest date below wins, 30 over 10, and the undated project takes no part.
    EXPECT_EQ(acme.lastChanged, Date::fromReference(30.0));
    const Check2Node& calm = (*clients.children)[1];
    // Grey below a folder does not colour it: grey and green together give green.
    EXPECT_EQ(calm.status, Status::green);
    EXPECT_FALSE(calm.why);
    // The grey project still supplies the date, as the other one has none.
    EXPECT_EQ(calm.lastChanged, Date::fromReference(20.0));
    // A grey project shows green; a green project's own why is not shown.
    EXPECT_EQ((*calm.children)[1].name, "Grey");
    EXPECT_EQ((*calm.children)[1].status, Status::green);
    EXPECT_FALSE((*calm.children)[0].why);
    // The count is of red direct children, not of red projects at any depth: Acme holds two but
    // counts once here.
    EXPECT_EQ(clients.why, "1 not backed up");
    EXPECT_EQ(clients.backedUpTo, (QStringList{"Attic", "Vault"}));
    EXPECT_EQ(clients.lastChanged, Date::fromReference(30.0));
    EXPECT_FALSE(nodes[1].lastChanged);
}

TEST(Check2Tree, AProjectInsideAProject) {
    auto nodes = treeOf({treeProject("Clients/Bakery", Status::green, {"Vault"}, std::nullopt, QString("own")),
                         treeProject("Clients/Bakery/Launch", Status::red, {}, std::nullopt, QString("4 new files"))});
    const Check2Node& bakery = (*nodes[0].children)[0];
    EXPECT_EQ(bakery.project->path, "Clients/Bakery");
    EXPECT_EQ(treeNames(bakery.children), QStringList{"Launch"});
    // The project itself is green, but a red project nested in it turns the node red.
    EXPECT_EQ(bakery.status, Status::red);
    EXPECT_EQ(bakery.why, "own");  // its own project's why, not the count

    // The assignment destroys the nodes that the reference above points into, so the checks below
    // index the new tree afresh.
    nodes = treeOf({treeProject("Clients/Bakery", Status::red), treeProject("Clients/Bakery/Launch", Status::red)});
    // With no reason of its own the red project falls back to the count, which covers Launch but
    // not the project itself: 1, not 2.
    EXPECT_EQ((*nodes[0].children)[0].why, "1 not backed up");
    // A red leaf without a why has none.
    EXPECT_FALSE((*(*nodes[0].children)[0].children)[0].why);
}

// Names order by code points, as the backup check's own lists do: a character
// beyond the basic plane (an emoji, written as two UTF-16 units starting
// 0xD8xx) comes after one near the plane's end (a full-width letter, U+FF21).
TEST(Check2Tree, NamesAndDrivesOrderByCodePoints) {
    const QString fullWidth = QString::fromUtf8("\uFF21 shoots"), emoji = QString::fromUtf8("\U0001F3AC shoots");
    // The emoji entries come first in the input, so keeping the input order would not pass.
    const auto nodes = treeOf({treeProject(emoji + "/B", Status::green, {emoji}),
                               treeProject(fullWidth + "/A", Status::green, {fullWidth}),
                               treeProject("x/" + emoji, Status::green, {emoji}),
                               treeProject("x/" + fullWidth, Status::green, {fullWidth})});
    EXPECT_EQ(treeNames(nodes), (QStringList{"x", fullWidth, emoji}));
    EXPECT_EQ(treeNames(nodes[0].children), (QStringList{fullWidth, emoji}));
    // The folder's merged drive list follows the same order as the node names.
    EXPECT_EQ(nodes[0].backedUpTo, (QStringList{fullWidth, emoji}));

    // A composed and a decomposed accent are two folders; they keep one order whatever order they come in.
    const QString composed = QString::fromUtf8("x/Caf\u00e9"), decomposed = QString::fromUtf8("x/Cafe\u0301");
    const auto one = treeOf({treeProject(composed), treeProject(decomposed)});
    const auto other = treeOf({treeProject(decomposed), treeProject(composed)});
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(other.size(), 1u);
    // Both spellings look alike on screen, but merging them would hide one of two real folders.
    ASSERT_EQ(treeNames(one[0].children).size(), 2);
    EXPECT_EQ(treeNames(one[0].children), treeNames(other[0].children));
    // After "Caf" the decomposed form goes on with a plain "e", U+0065, which is below U+00E9.
    EXPECT_EQ(treeNames(one[0].children).first(), QString::fromUtf8("Cafe\u0301"));
}
