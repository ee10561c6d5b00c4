// The pieces the shoot sheets share, offscreen with real keys and clicks: the
// folder tree's depth, colours, status and counts; the client and project
// fields' suggestions, limits, new-name rows, keys and picks; day labels.
#include "Application.h"

#include "VeskarUI/ShootSheets/ClientField.h"
#include "VeskarUI/ShootSheets/FolderTree.h"
#include "VeskarUI/ShootSheets/ProjectField.h"
#include "VeskarUI/ShootSheets/ShootTexts.h"
#include "VeskarUI/Kit/Look.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixture for the widget tests below. Qt needs its application object before the first widget is
// built, so SetUp creates it ahead of each test body.
class ShootPieces : public ::testing::Test {
protected:
    void SetUp() override { ensureApplication(); }
};

// Each character typed as a key press that carries it, letters outside ASCII
// (a combining accent, say) as a keyboard's input sends them.
void typeInto(QLineEdit* edit, const QString& text) {
    for (const QChar c : text) QTest::sendKeyEvent(QTest::Click, edit, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// The visible menu rows as plain strings, with "+" before a row that offers a new name. A hidden
// menu and a visible one without rows both give an empty list, so a test that must tell them apart
// has to ask the field or menu as well.
QStringList rowTexts(const SuggestField& field) {
    QStringList out;
    if (!field.menu()->isVisible()) return out;
    for (const SuggestionMenu::Row& r : field.menu()->rows()) out << (r.existing ? r.text : "+" + r.text);
    return out;
}

// ---- Folder tree ----

TEST_F(ShootPieces, TreeDepthCountsPiecesBelowTheBase) {
    // Depth is the number of path pieces below the base, less one: Acme/2025/Wedding has three
    // pieces and gives 2, and the base itself gives -1. Empty pieces do not count, so
    // "Acme//2025/" gives 1 and a slash at the end of the base changes nothing. With an empty base
    // the whole path counts.
    struct Case {
        QString base, path;
        int depth;
    } cases[] = {
        {"/media/Work/Clients", "/media/Work/Clients/Acme", 0},
        {"/media/Work/Clients", "/media/Work/Clients/Acme/2025/Wedding", 2},
        {"/media/Work/Clients", "/media/Work/Clients", -1},
        {"/media/Work/Clients/", "/media/Work/Clients/Acme//2025/", 1},
        {"", "Clients/Acme", 1},
    };
    for (const Case& c : cases) EXPECT_EQ(FolderTree::depth(c.base, c.path), c.depth) << c.path.toStdString();
}

TEST_F(ShootPieces, TreeDrawsEachLineWithItsIndentNameStatusAndCount) {
    FolderTree tree;
    const QString base = "/media/Work/Clients";
    // After the path and an optional name shown in place of the last path piece, the flags mean,
    // in order: the folder exists, the line is a placeholder (italic, no status), and the line is
    // the emphasised new folder (semibold). The last value is the file count, if there is one.
    tree.setLines(base, {
                            {base, std::nullopt, true, false, false, std::nullopt},
                            {base + "/Acme", std::nullopt, true, false, false, std::nullopt},
                            {base + "/Acme/2025/Wedding", std::nullopt, false, false, true, std::nullopt},
                            {base + "/Acme/2025/Wedding/Video", std::nullopt, false, false, false, 12},
                            {base + "/Acme/2025/Wedding/Photo", std::nullopt, true, false, false, 1},
                            {base + "/New", QString("Client name"), false, true, false, std::nullopt},
                            {base + "/Zero", std::nullopt, false, false, false, 0},
                        });
    tree.show();
    // Direct children only, in the order they were added, so that rows[i] can be compared with
    // line i.
    const QList<QWidget*> rows = tree.findChildren<QWidget*>("treeLine", Qt::FindDirectChildrenOnly);
    ASSERT_EQ(rows.size(), 7);
    struct Seen {
        int indent;
        QString name;
        FolderTree::Tone tone;
        bool semibold, italic;
        QString status, count;
    };
    // The indent is 16 for each level of depth: Wedding at depth 2 gets 32, its subfolders at
    // depth 3 get 48. The base at depth -1 is held at 0, level with its direct children. A count
    // above zero makes the name blue and semibold even for a folder that exists, as Photo shows; a
    // count of 0 gives neither the blue nor a count label.
    const Seen want[] = {
        {0, "Clients", FolderTree::Tone::secondary, false, false, "already there", ""},
        {0, "Acme", FolderTree::Tone::secondary, false, false, "already there", ""},
        {32, "Wedding", FolderTree::Tone::primary, true, false, "new", ""},
        {48, "Video", FolderTree::Tone::blue, true, false, "new", "12 files go here"},
        {48, "Photo", FolderTree::Tone::blue, true, false, "already there", "1 file goes here"},
        {0, "Client name", FolderTree::Tone::secondary, false, true, "", ""},
        {0, "Zero", FolderTree::Tone::primary, false, false, "new", ""},
    };
    // The size check above stops the test on any other number of rows, which keeps want[i] within
    // its seven entries.
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(want[i].name.toStdString());
        QWidget* row = rows[i];
        EXPECT_EQ(row->property("indent").toInt(), want[i].indent);
        auto* name = row->findChild<QLabel*>("treeName");
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->text(), want[i].name);
        EXPECT_EQ(FolderTree::Tone(name->property("tone").toInt()), want[i].tone);
        EXPECT_EQ(name->font().weight() == QFont::DemiBold, want[i].semibold);
        EXPECT_EQ(name->font().italic(), want[i].italic);
        auto* status = row->findChild<QLabel*>("treeStatus");
        // A row may have no status label at all, and that reads as empty text here, the same as a
        // label with nothing in it. The count below is treated alike.
        EXPECT_EQ(status ? status->text() : QString(), want[i].status);
        auto* count = row->findChild<QLabel*>("treeCount");
        EXPECT_EQ(count ? count->text() : QString(), want[i].count);
    }
    tree.setLines(base, {});
    // Widgets dropped with deleteLater remain children until deferred deletes are delivered. No
    // event loop runs here, so they are delivered by hand before the rows are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(tree.findChildren<QWidget*>("treeLine", Qt::FindDirectChildrenOnly).isEmpty());
}

// The desktop turning dark while the tree shows (nothing else changes, so the
// tree is not drawn again for new lines): its names, statuses and counts take
// the dark palette's colours, not the light ones they were first drawn in.
TEST_F(ShootPieces, TreeTakesTheColoursOfADesktopTurningDark) {
    // A palette derived from one base colour, with the text and highlight colours set explicitly
    // so that the light and dark versions differ clearly in both.
    const auto scheme = [](bool dark) {
        QPalette p(dark ? QColor(30, 30, 30) : QColor(236, 236, 236));
        p.setColor(QPalette::WindowText, dark ? QColor(235, 235, 235) : QColor(20, 20, 20));
        p.setColor(QPalette::Highlight, dark ? QColor(10, 132, 255) : QColor(0, 122, 255));
        return p;
    };
    QWidget holder;
    holder.setPalette(scheme(false));
    // The tree belongs to the holder, which deletes it and passes its palette down to it. Changing
    // the holder's palette therefore reaches the tree the way a desktop change would, without a
    // new call to setLines.
    auto* tree = new FolderTree(&holder);
    tree->setLines("/w", {{"/w/Acme", std::nullopt, true, false, false, std::nullopt},
                          {"/w/Acme/Party", std::nullopt, false, false, true, std::nullopt},
                          {"/w/Acme/Party/Video", std::nullopt, false, false, false, 3}});
    holder.show();
    const QPalette dark = scheme(true);
    holder.setPalette(dark);
    // The text colour a label would draw with, alpha included, so two inks that differ only in
    // opacity do not compare equal. A missing row or label gives "none", which fails the
    // comparison instead of dereferencing null.
    const auto ink = [&](const char* name, int row) {
        const QList<QWidget*> rows = tree->findChildren<QWidget*>("treeLine", Qt::FindDirectChildrenOnly);
        const QLabel* label = rows.value(row) ? rows[row]->findChild<QLabel*>(name) : nullptr;
        return label ? label->palette().color(QPalette::WindowText).name(QColor::HexArgb).toStdString() : "none";
    };
    const auto want = [](const QColor& c) { return c.name(QColor::HexArgb).toStdString(); };
    // The wanted colours are computed by Look from the same dark palette, so the test holds for
    // whatever shades Look picks. What it checks is which ink each label uses.
    EXPECT_EQ(ink("treeName", 0), want(Look::ink(dark, Look::secondary)));
    EXPECT_EQ(ink("treeStatus", 0), want(Look::ink(dark, Look::tertiary)));
    EXPECT_EQ(ink("treeName", 1), want(Look::ink(dark))) << "a new folder's name, dark on dark";
    EXPECT_EQ(ink("treeStatus", 1), want(Look::systemBlue(dark)));
    EXPECT_EQ(ink("treeName", 2), want(Look::systemBlue(dark)));
    EXPECT_EQ(ink("treeCount", 2), want(Look::systemBlue(dark)));
}

// ---- Client field ----

std::vector<NewShoot::ClientEntry> clients(const QStringList& names) {
    // Every client gets the same two years, so rows in these tests differ by name alone.
    std::vector<NewShoot::ClientEntry> out;
    for (const QString& n : names) out.push_back({n, {"2025", "2024"}});
    return out;
}

// Matching ignores case and ranks equal names before those that begin with the text, then those
// that contain it: "acme" turns Bacme, acme studio, Acme into the reverse order. At most six
// clients show, so "a" drops Gal and Hal, and the new-name row comes on top of the six. That row
// uses the trimmed text and is left out when the text is blank or equals a known client.
TEST_F(ShootPieces, ClientSuggestionsRankLimitAndOfferANewName) {
    struct Case {
        const char* what;
        QStringList clients;
        QString typed;
        QStringList rows;
    } cases[] = {
        {"equal, begins, contains; no new row", {"Bacme", "acme studio", "Acme"}, "acme",
         {"Acme", "acme studio", "Bacme"}},
        {"six of eight, then the new row", {"Ada", "Bea", "Cal", "Dan", "Eva", "Fay", "Gal", "Hal"}, "a",
         {"Ada", "Bea", "Cal", "Dan", "Eva", "Fay", "+New client: a"}},
        {"no clients: the trimmed name", {}, "Zed ", {"+New client: Zed"}},
        {"only spaces: nothing", {"Acme"}, "   ", {}},
        {"typed decomposed (as pasted from a Mac's file name): the same client, no new row", {"Caf\u00e9"},
         "Cafe\u0301", {"Caf\u00e9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ClientField field("Client name", false);
        field.setClients(clients(c.clients));
        field.show();
        field.edit()->setFocus();
        typeInto(field.edit(), c.typed);
        EXPECT_EQ(rowTexts(field), c.rows);
        // Checked apart from the rows, because the case of spaces expects an empty list and
        // rowTexts would give the same for a closed menu.
        EXPECT_EQ(field.isOpen(), true) << "typing opens the menu, even one with nothing to show";
    }
}

TEST_F(ShootPieces, ClientKeysMoveTheHighlightPickAndClose) {
    ClientField field("Client name", false);
    field.setClients(clients({"Acme", "Acme Studio", "Bacme"}));
    QStringList heard;
    QObject::connect(&field, &SuggestField::textChanged, [&](const QString& t) { heard << t; });
    field.show();
    field.edit()->setFocus();
    QTest::keyClicks(field.edit(), "acm");
    ASSERT_EQ(rowTexts(field), (QStringList{"Acme", "Acme Studio", "Bacme", "+New client: acm"}));
    // Typing leaves the highlight on row 0, so this press has nowhere to go.
    QTest::keyClick(field.edit(), Qt::Key_Up);
    EXPECT_EQ(field.highlight(), 0) << "up stops at the first row";
    // Five presses from row 0 would reach 5 without a limit; the four rows end at index 3, the
    // new-name row.
    for (int i = 0; i < 5; ++i) QTest::keyClick(field.edit(), Qt::Key_Down);
    EXPECT_EQ(field.highlight(), 3) << "down stops at the last row";
    // One step up from index 3 lands on index 2, Bacme, which Return then picks.
    QTest::keyClick(field.edit(), Qt::Key_Up);
    QTest::keyClick(field.edit(), Qt::Key_Return);
    EXPECT_EQ(field.text(), "Bacme");
    EXPECT_FALSE(field.isOpen());
    EXPECT_FALSE(field.menu()->isVisible()) << "the pick's own change does not open the menu again";
    EXPECT_EQ(heard.last(), "Bacme");

    // Return with the menu closed picks nothing, even with a highlight in range.
    QTest::keyClick(field.edit(), Qt::Key_Return);
    EXPECT_EQ(field.text(), "Bacme");
    // Escape closes an open menu; the text stays.
    QTest::keyClick(field.edit(), Qt::Key_Backspace);
    EXPECT_TRUE(field.menu()->isVisible());
    QTest::keyClick(field.edit(), Qt::Key_Escape);
    EXPECT_FALSE(field.menu()->isVisible());
    EXPECT_EQ(field.text(), "Bacm");
}

TEST_F(ShootPieces, AClickOnARowPicksItAndAShrunkListIgnoresAStaleHighlight) {
    ClientField field("Client name", false);
    field.setClients(clients({"Acme", "Acme Studio"}));
    field.show();
    field.edit()->setFocus();
    QTest::keyClicks(field.edit(), "ac");
    QTest::keyClick(field.edit(), Qt::Key_Down);
    QTest::keyClick(field.edit(), Qt::Key_Down);
    ASSERT_EQ(field.highlight(), 2);
    // The list shrinks under the highlight: Return does nothing until it is back in range.
    field.setClients(clients({"Acme"}));
    // Two rows are left, Acme and the new-name row, so index 2 now points past the end. The menu
    // is resized at once to fit them, so that the click below meets the new geometry.
    field.menu()->adjustSize();
    QTest::keyClick(field.edit(), Qt::Key_Return);
    EXPECT_EQ(field.text(), "ac");
    // The click goes straight to the menu at the centre of row 0 and does not depend on the
    // highlight, which is still out of range.
    QTest::mouseClick(field.menu(), Qt::LeftButton, {}, field.menu()->rowCentre(0));
    EXPECT_EQ(field.text(), "Acme");
    EXPECT_FALSE(field.menu()->isVisible());
}

// A client whose folders go back many years, in a field as wide as the
// sheet's client column: its name stays readable beside its years, which are
// cut with "…" rather than running over the name and off the row's left.
TEST_F(ShootPieces, AClientOfManyYearsKeepsItsNameReadableInTheMenu) {
    ClientField field("Client name", false);
    QStringList years;
    // Fourteen years, newest first, far more than fit beside the name at the width set below.
    for (int y = 2024; y >= 2011; --y) years << QString::number(y);
    field.setClients({{"Northwind Productions", years}});
    field.setFixedWidth(244);
    field.show();
    field.edit()->setFocus();
    QTest::keyClicks(field.edit(), "north");
    ASSERT_TRUE(field.menu()->isVisible());
    // Forces the pending layout now, so the places read next belong to the fixed width.
    field.layout()->activate();
    const SuggestionMenu::Place at = field.menu()->place(0);
    // Just the beginnings are compared, since where the text is cut depends on the font.
    EXPECT_TRUE(at.shownText.startsWith("North")) << at.shownText.toStdString();
    EXPECT_TRUE(at.shownTrailing.startsWith("2024, 2023")) << at.shownTrailing.toStdString();
    EXPECT_GT(at.trailing.left(), at.text.right()) << "the years run over the name";
    EXPECT_GE(at.text.left(), 0);
    EXPECT_LE(at.trailing.right(), field.menu()->width());
}

// ---- Project field ----

std::vector<NewShoot::ProjectEntry> projects(const QStringList& names) {
    std::vector<NewShoot::ProjectEntry> out;
    for (const QString& n : names) out.push_back({n, "Clients/Acme/" + n, std::nullopt});
    return out;
}

// Unlike clients, projects are not ranked: "Wedding" stays ahead of the equal "wed". The search
// for an equal name covers the whole list, not just the six rows shown, so the seventh project
// still suppresses the new-name row. With no projects at all there is no menu, where the client
// field would offer a new name.
TEST_F(ShootPieces, ProjectSuggestionsKeepTheCallersOrder) {
    struct Case {
        const char* what;
        QStringList projects;
        QString typed;
        QStringList rows;
    } cases[] = {
        {"the seventh equals the text but is not shown: no new row",
         {"wed 1", "wed 2", "wed 3", "wed 4", "wed 5", "wed 6", "Wed"}, "wed",
         {"wed 1", "wed 2", "wed 3", "wed 4", "wed 5", "wed 6"}},
        {"caller's order, an equal name: no new row", {"Wedding", "wed"}, "Wed", {"Wedding", "wed"}},
        {"a new name", {"Wedding"}, "Party", {"+New project: Party"}},
        {"no projects: never a menu", {}, "Party", {}},
        {"typed decomposed: the same project, no new row", {"Caf\u00e9"}, "Cafe\u0301", {"Caf\u00e9"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ProjectField field({}, false);
        field.setProjects(projects(c.projects), "Acme, 2025");
        field.show();
        field.edit()->setFocus();
        typeInto(field.edit(), c.typed);
        EXPECT_EQ(rowTexts(field), c.rows);
    }
}

TEST_F(ShootPieces, FocusListsTheProjectsUnderTheHeadingAndAPickGoesToTheCaller) {
    std::vector<NewShoot::ProjectEntry> picked;
    ProjectField field([&](const NewShoot::ProjectEntry& p) { picked.push_back(p); }, false);
    std::vector<NewShoot::ProjectEntry> list = projects({"Launch", "Party", "Wedding"});
    // The row labels are relative to the current date, so the day is taken from the clock. Launch
    // keeps no day, and the third entry has one that cannot be parsed; both must end up without a
    // label.
    list[1].day = QDate::currentDate().toString("yyyy-MM-dd");
    list[2].day = "not a day";
    field.setProjects(list, "Acme, 2025");
    field.show();
    field.activateWindow();
    // Keyboard focus takes effect in an active window, so the test waits for that before relying
    // on focus to open the menu.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&field));
    EXPECT_TRUE(field.pickLine()->isVisibleTo(&field));
    field.edit()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(field.menu()->isVisible()) << "focusing the field opens its menu";
    EXPECT_EQ(field.menu()->heading(), "Acme, 2025");
    EXPECT_EQ(rowTexts(field), (QStringList{"Launch", "Party", "Wedding"}));
    EXPECT_EQ(field.menu()->rows()[0].trailing, "");
    EXPECT_EQ(field.menu()->rows()[1].trailing, "today");
    EXPECT_EQ(field.menu()->rows()[2].trailing, "") << "a day that does not read gives no label";

    // One step from row 0 to Party. The pick is handed to the callback as a whole entry, day
    // included, and the field's own text stays empty.
    QTest::keyClick(field.edit(), Qt::Key_Down);
    QTest::keyClick(field.edit(), Qt::Key_Return);
    ASSERT_EQ(picked.size(), 1u);
    EXPECT_EQ(picked[0], list[1]);
    EXPECT_EQ(field.text(), "") << "picking a project leaves the text";
    EXPECT_FALSE(field.menu()->isVisible());

    // No project contains "Gala", so the new-name row is the single row and Return takes it. That
    // fills the text and does not call the callback, hence the count of picks still at 1.
    QTest::keyClicks(field.edit(), "Gala");
    EXPECT_FALSE(field.pickLine()->isVisibleTo(&field)) << "the line under the field only for an empty name";
    QTest::keyClick(field.edit(), Qt::Key_Return);
    EXPECT_EQ(field.text(), "Gala") << "the new-name row";
    EXPECT_EQ(picked.size(), 1u);
}

// Today is passed in, so these results do not depend on the clock. Older days show day and month
// without a leading zero; an impossible month or no day at all gives an empty label.
TEST_F(ShootPieces, DayLabelsOfProjectRows) {
    const QDate today(2025, 3, 10);
    EXPECT_EQ(ShootTexts::dayLabel(QString("2025-03-10"), today), "today");
    EXPECT_EQ(ShootTexts::dayLabel(QString("2025-03-09"), today), "yesterday");
    EXPECT_EQ(ShootTexts::dayLabel(QString("2025-01-05"), today), "5 Jan");
    EXPECT_EQ(ShootTexts::dayLabel(QString("2025-13-05"), today), "");
    EXPECT_EQ(ShootTexts::dayLabel(std::nullopt, today), "");
}

}  // namespace
