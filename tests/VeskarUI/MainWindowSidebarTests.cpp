// The main window's sidebar over a real model and catalog: its sections and
// folds, a row's state, eject and indicators, and a real card volume moving to
// "Recently checked" once unmounted (offscreen).
#include "MainWindowTest.h"
#include "RowMenuKeys.h"
#include "BackupRunnerProbe.h"

#include "VeskarCore/Drives/PlugInNotes.h"
#include "VeskarUI/DrivePages/DrivePages.h"
#include "VeskarUI/Kit/Banner.h"
#include "VeskarUI/MainWindow/DriveRowFacts.h"
#include "VeskarUI/MenuBar/MenuPopoverView.h"

#include <QHelpEvent>
#include <QToolTip>

namespace main_window_tests {
namespace {

// Shows the sidebar at its width in the main window, as the active window.
bool showActive(Sidebar& bar) {
    bar.resize(196, 500);
    bar.show();
    bar.activateWindow();
    return QTest::qWaitForWindowActive(&bar);
}

// A sidebar shown as the active window over a plugged-in working drive W1,
// chosen, and a backup drive B1 that is not plugged in.
class SidebarKeys : public Window {
protected:
    void SetUp() override {
        Window::SetUp();
        AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working, true},
                                 {"B1", "FAKE Back", DriveRole::backup, false}});
        bar = std::make_unique<Sidebar>(m);
        ASSERT_TRUE(showActive(*bar));
        list = bar->list();
        m.setSelection(QString("W1"));
    }
    void TearDown() override {
        bar.reset();
        Window::TearDown();
    }
    std::unique_ptr<Sidebar> bar;
    SidebarList* list = nullptr;
};

QStringList headings(SidebarList* list) {
    QStringList out;
    for (int i = 0; i < list->items().rowCount(); ++i) out << list->items().index(i, 0).data().toString();
    return out;
}

TEST_F(Window, SidebarSectionsAndFoldsKeptAcrossModels) {
    AppModel& m = startWith({});
    {
        Sidebar bar(m);
        EXPECT_EQ(headings(bar.list()), QStringList{"Plugged in"});
        EXPECT_EQ(rows(bar.list(), "Plugged in"), QStringList{"Nothing plugged in"});
        EXPECT_FALSE(bar.list()->items().flags(bar.list()->items().index(0, 0, bar.list()->items().index(0, 0))) &
                     Qt::ItemIsSelectable);
        EXPECT_TRUE(bar.findChild<QLabel*>("testModeNote")->isVisibleTo(&bar));
    }
    release();
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "W1", "FAKE Work", DriveRole::working);
        catalogueDrive(c, "W2", "FAKE Studio", DriveRole::working);
        catalogueDrive(c, "B1", "FAKE Back", DriveRole::backup);
        catalogueDrive(c, "C1", "FAKE Old", DriveRole::card, Date::fromReference(100));
        catalogueDrive(c, "C2", "FAKE New", DriveRole::card, Date::fromReference(200));
    }
    AppModel& again = start();
    plug("W2");
    Sidebar bar(again);
    bar.resize(196, 500);
    bar.show();
    SidebarList* list = bar.list();
    EXPECT_EQ(headings(list), QStringList({"Plugged in", "Working drives", "Backup drives", "Recently checked"}));
    EXPECT_EQ(rows(list, "Plugged in"), QStringList{"FAKE Studio"});
    EXPECT_EQ(rows(list, "Working drives"), QStringList{"FAKE Work"});
    EXPECT_EQ(rows(list, "Recently checked"), QStringList({"FAKE New", "FAKE Old"}));
    const QModelIndex unplugged = list->items().indexOf("W1");
    EXPECT_TRUE(unplugged.data(SidebarRoles::facts).value<DriveRowFacts>().dimmed);

    // Folding "Recently checked" by a click on its heading.
    QModelIndex recent = list->items().heading("recent");
    EXPECT_TRUE(list->isExpanded(recent));
    EXPECT_EQ(recent.data(Qt::ToolTipRole).toString(), Look::plainTip("Hide recently checked"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(recent).center());
    EXPECT_FALSE(again.sidebar().sectionOpen("recent"));
    recent = list->items().heading("recent");
    EXPECT_FALSE(list->isExpanded(recent));
    EXPECT_EQ(recent.data(Qt::ToolTipRole).toString(), Look::plainTip("Show recently checked"));
    EXPECT_EQ(recent.data(Qt::AccessibleDescriptionRole).toString(), "folded");
    ASSERT_TRUE(finished(again.idle()));  // the fold is stored off the GUI thread
    {
        Catalog c(space.catalogPath());
        EXPECT_EQ(c.setting("sidebar.folded"), QString("recent"));
    }

    // Choosing a row selects its drive in the model.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(unplugged).center());
    EXPECT_EQ(again.selection(), QString("W1"));

    // A new model on the same catalog: still folded.
    release();
    AppModel& third = start();
    Sidebar later(third);
    EXPECT_FALSE(later.list()->isExpanded(later.list()->items().heading("recent")));
    EXPECT_TRUE(later.list()->isExpanded(later.list()->items().heading("working")));
}

TEST_F(Window, RowStateEjectAndIndicators) {
    AppModel& m = startWith({{"B1", "FAKE Back", DriveRole::backup, true},
                             {"B2", "FAKE Shelf", DriveRole::backup, false},
                             {"W1", "FAKE Work", DriveRole::working, true},
                             {"C1", "FAKE Cam", DriveRole::card, true}});
    Sidebar bar(m);
    bar.resize(196, 500);
    bar.show();
    SidebarList* list = bar.list();
    const auto facts = [&](const char* id) { return list->items().indexOf(id).data(SidebarRoles::facts).value<DriveRowFacts>(); };
    EXPECT_TRUE(facts("B1").eject);
    EXPECT_FALSE(facts("B2").eject);
    EXPECT_FALSE(facts("W1").eject);
    EXPECT_FALSE(facts("C1").eject);
    EXPECT_TRUE(facts("B1").notReadYet);
    EXPECT_EQ(facts("C1").symbol, "sdcard");
    EXPECT_EQ(facts("W1").symbol, "externaldrive");

    // Busy goes before the status dot, and a busy backup drive is no longer "not read yet".
    setCheck(m, "C1", checked("C1", Status::red));
    EXPECT_EQ(facts("C1").indicator, DriveRowFacts::Indicator::dot);
    EXPECT_EQ(facts("C1").status, Status::red);
    StandInDrives::busy(m)["B1"] = "Reading…";
    StandInDrives::busy(m)["C1"] = "Checking…";
    m.standInChanged(AppModel::Field::busy);
    EXPECT_EQ(facts("B1").indicator, DriveRowFacts::Indicator::busy);
    EXPECT_FALSE(facts("B1").notReadYet);
    EXPECT_EQ(facts("C1").indicator, DriveRowFacts::Indicator::busy);
    EXPECT_EQ(facts("W1").indicator, DriveRowFacts::Indicator::none);
    StandInDrives::busy(m).clear();
    m.standInChanged(AppModel::Field::busy);
    EXPECT_EQ(facts("C1").indicator, DriveRowFacts::Indicator::dot);
    EXPECT_EQ(facts("B1").indicator, DriveRowFacts::Indicator::none);

    // A click on the eject button ejects, and does not select.
    const QModelIndex b1 = list->items().indexOf("B1");
    const std::optional<QString> before = m.selection();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, SidebarDelegate::ejectRect(list->visualRect(b1)).center());
    // Nothing is really mounted there: the eject goes through and the drive leaves the mounts.
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, "B1"); }));
    EXPECT_FALSE(m.messages().sentence().has_value());
    EXPECT_EQ(m.selection(), before);
}

// A backup getting ready (no byte total yet) shows a spinner on its drive's
// row, which turns with nothing else changing, as a busy drive's does.
TEST_F(Window, TheSpinnerOfABackupGettingReadyTurns) {
    AppModel& m = startWith({{"B1", "FAKE Back", DriveRole::backup, true}});
    Sidebar bar(m);
    ASSERT_TRUE(showActive(bar));
    SidebarList* list = bar.list();
    BackupRunner& r = m.backupRunner();
    BackupRunnerProbe::running(r)["B1"];
    BackupRunnerProbe::progress(r)["B1"] = {.label = "Wedding"};
    BackupRunnerProbe::announce(r, BackupRunner::Field::progress);
    const auto f = list->items().indexOf("B1").data(SidebarRoles::facts).value<DriveRowFacts>();
    ASSERT_EQ(f.indicator, DriveRowFacts::Indicator::backup);
    ASSERT_FALSE(f.backupDone);
    settle();  // the redraw the change itself asked for
    struct Paints : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) ++count;
            return false;
        }
    } paints;
    list->viewport()->installEventFilter(&paints);
    EXPECT_TRUE(runUntil([&] { return paints.count >= 3; }, 5000)) << "the spinner stands still";
    list->viewport()->removeEventFilter(&paints);
    BackupRunnerProbe::progress(r).clear();
    BackupRunnerProbe::running(r).clear();
}

// A drive's name cut with "…" to make room for its state is given whole as the
// row's tip; a name that fits has none.
TEST_F(Window, ACutDriveNameIsGivenWholeAsItsTip) {
    const QString longName = "FAKE Harbour Weddings 2026 Second Shooter Archive";
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working, true}, {"B1", longName, DriveRole::backup, true}});
    Sidebar bar(m);
    ASSERT_TRUE(showActive(bar));
    SidebarList* list = bar.list();
    const auto tipAt = [&](const char* id) {
        const QPoint at = list->visualRect(list->items().indexOf(id)).center() - QPoint(40, 0);
        QHelpEvent help(QEvent::ToolTip, at, list->viewport()->mapToGlobal(at));
        QApplication::sendEvent(list->viewport(), &help);
        return QToolTip::text();
    };
    EXPECT_EQ(tipAt("W1"), QString());
    EXPECT_EQ(tipAt("B1"), Look::plainTip(longName));
}

// A drive whose name holds a line break (a volume label or mount folder may)
// shows that name on its row's one line, not spilling over the rows around it.
TEST_F(Window, ADriveNameWithALineBreakStaysOnItsRow) {
    AppModel& m = startWith({{"W1", "FAKE Day\nTwo", DriveRole::working, true}});
    Sidebar bar(m);
    QPalette light = bar.palette();
    light.setColor(QPalette::Window, Qt::white);
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::WindowText, Qt::black);
    light.setColor(QPalette::Text, Qt::black);
    bar.setPalette(light);
    ASSERT_TRUE(showActive(bar));
    m.setSelection(std::nullopt);
    settle();
    SidebarList* list = bar.list();
    const QModelIndex row = list->items().indexOf("W1");
    ASSERT_TRUE(row.isValid());
    const QRect rowRect = list->visualRect(row).translated(list->viewport()->mapTo(&bar, QPoint(0, 0)));
    const QRect headingRect =
        list->visualRect(list->items().heading(QString())).translated(list->viewport()->mapTo(&bar, QPoint(0, 0)));
    const QRect listRect = list->viewport()->geometry().translated(list->mapTo(&bar, QPoint(0, 0)));
    const QImage picture = bar.grab().toImage();
    // The name's ink: dark pixels past the drive's symbol, below the heading, in the list.
    int top = picture.height(), bottom = -1;
    for (int y = headingRect.bottom() + 1; y <= listRect.bottom(); ++y)
        for (int x = rowRect.left() + 36; x < rowRect.right() - 8; ++x) {
            const QColor px = picture.pixelColor(x, y);
            if (px.red() + px.green() + px.blue() < 3 * 128) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    ASSERT_GE(bottom, top) << "no name drawn";
    EXPECT_GE(top, rowRect.top());
    EXPECT_LE(bottom, rowRect.bottom());
    EXPECT_LE(bottom - top + 1, QFontMetrics(Look::font(13)).height()) << "one line";
}

// The keyboard reaches the folding headings: the arrows stop on one, and
// Space or Return folds and unfolds its section as a click does. The keyboard
// stays on the heading through its folds and the model's changes (a second
// Return folds again rather than landing on a drive), and shows with a ring;
// the drive chosen stays chosen and marked.
TEST_F(SidebarKeys, KeysFoldAndUnfoldASection) {
    AppModel& m = model();
    const QModelIndex heading = list->items().heading("backups");
    const auto drawn = [&] { return list->viewport()->grab(list->visualRect(heading)).toImage(); };
    const QImage away = drawn();
    list->setFocus();
    ASSERT_EQ(list->currentIndex(), list->items().indexOf("W1"));
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex(), heading) << "the arrow stops on the heading";
    EXPECT_NE(drawn(), away) << "the heading looks the same with the keyboard on it";
    EXPECT_TRUE(list->selectionModel()->isSelected(list->items().indexOf("W1")));
    bool open = m.sidebar().sectionOpen("backups");
    for (const Qt::Key key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Return, Qt::Key_Space}) {
        QTest::keyClick(list, key);
        open = !open;
        EXPECT_EQ(m.sidebar().sectionOpen("backups"), open);
        EXPECT_EQ(list->isExpanded(heading), open);
        EXPECT_EQ(list->currentIndex(), heading);
        EXPECT_EQ(m.selection(), QString("W1")) << "the drive chosen stays chosen";
    }
    StandInDrives::busy(m)["W1"] = "Reading…";
    m.standInChanged(AppModel::Field::busy);
    EXPECT_EQ(list->currentIndex(), heading);
    EXPECT_TRUE(list->selectionModel()->isSelected(list->items().indexOf("W1")));
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(list->currentIndex(), list->items().indexOf("W1"));
    EXPECT_EQ(m.selection(), QString("W1"));
    EXPECT_TRUE(m.sidebar().sectionOpen("backups"));
    EXPECT_EQ(rows(list, "Backup drives"), QStringList{"FAKE Back"});
}

// The keyboard on a drive whose section is folded under it, by the mouse or by
// the drive moving into a folded section, goes on from that section's heading:
// the arrows never jump to the top of the list and open another drive's page.
TEST_F(SidebarKeys, TheKeyboardGoesOnFromTheHeadingOfAFoldedSection) {
    AppModel& m = model();
    m.sidebar().setSectionOpen("backups", true);
    const QModelIndex heading = list->items().heading("backups");
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(m.selection(), QString("B1"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(heading).center());
    ASSERT_FALSE(list->isExpanded(heading));
    EXPECT_EQ(list->currentIndex(), heading);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(m.selection(), QString("B1")) << "nothing below the folded section to go to";
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(m.selection(), QString("W1")) << "up from the heading is the drive above it";

    // The chosen working drive unplugged goes to "Working drives", folded.
    m.sidebar().setSectionOpen("working", false);
    StandInDrives::mounts(m).erase("W1");
    m.standInChanged(AppModel::Field::mounts);
    const QModelIndex working = list->items().heading("working");
    ASSERT_TRUE(working.isValid());
    ASSERT_FALSE(list->isExpanded(working));
    EXPECT_EQ(list->currentIndex(), working);
    EXPECT_EQ(m.selection(), QString("W1"));
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->currentIndex(), list->items().heading("backups"));
    EXPECT_EQ(m.selection(), QString("W1")) << "a heading chooses nothing";
}

// The keyboard on a row that does not fold or choose ("Plugged in", "Nothing
// plugged in") shows where it is too, as on a folding heading.
TEST_F(SidebarKeys, TheKeyboardShowsOnEveryRowItRestsOn) {
    AppModel& m = model();
    list->setFocus();
    const QModelIndex plugged = list->items().heading(QString());
    const auto drawn = [&](const QModelIndex& row) { return list->viewport()->grab(list->visualRect(row)).toImage(); };
    const QImage headingAway = drawn(plugged);
    QTest::keyClick(list, Qt::Key_Up);
    ASSERT_EQ(list->currentIndex(), plugged);
    EXPECT_NE(drawn(plugged), headingAway) << "\"Plugged in\" looks the same with the keyboard on it";

    StandInDrives::mounts(m).erase("W1");
    m.standInChanged(AppModel::Field::mounts);
    const QModelIndex nothing = list->items().index(0, 0, list->items().heading(QString()));
    ASSERT_EQ(nothing.data().toString(), "Nothing plugged in");
    const QImage textAway = drawn(nothing);
    list->selectionModel()->setCurrentIndex(list->items().heading(QString()), QItemSelectionModel::NoUpdate);
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex(), nothing);
    EXPECT_NE(drawn(nothing), textAway) << "\"Nothing plugged in\" looks the same with the keyboard on it";
}

// The keyboard opens a row's menu with Shift+F10 (keyboards without a menu
// key): the drive's menu beside its row, nothing on a heading.
TEST_F(SidebarKeys, ShiftF10OpensTheMenuOfTheRowTheKeyboardIsOn) {
    list->setFocus();
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr) << "no menu";
    EXPECT_EQ(menu->objectName(), "driveMenu");
    QStringList entries;
    for (QAction* a : menu->actions()) entries << a->text();
    EXPECT_EQ(entries, QStringList({"This drive is a…", "Check again"}));
    EXPECT_TRUE(menu->geometry().intersects(QRect(list->viewport()->mapToGlobal(QPoint(0, 0)), list->viewport()->size())));
    menu->close();
    QTest::keyClick(list, Qt::Key_Down);
    ASSERT_EQ(list->currentIndex(), list->items().heading("backups"));
    QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
}

// The Menu key opens the drive's menu once, on the drive's row, however the
// platform delivers the key.
TEST_F(SidebarKeys, TheMenuKeyOpensTheDrivesMenuOnItsRow) {
    using namespace row_menu_keys;
    list->setFocus();
    const QModelIndex row = list->items().indexOf("W1");
    expectEveryWayOpensOnTheRow(list, row, "driveMenu");
    // The right button's menu opens where it was pressed.
    const QPoint at = list->visualRect(row).center() + QPoint(20, 0);
    QContextMenuEvent click(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
    QCoreApplication::sendEvent(list->viewport(), &click);
    ASSERT_EQ(shownMenus().size(), 1);
    EXPECT_EQ(shownMenus().front()->objectName(), "driveMenu");
    EXPECT_EQ(shownMenus().front()->pos(), list->viewport()->mapToGlobal(at));
    closeMenus();
}

// A plugged backup drive's eject button has its keyboard way: "Eject" in the
// row's menu, chosen with the arrows and Return, ejects as the button does; a
// backup drive not plugged in offers none.
TEST_F(Window, TheKeyboardEjectsABackupDriveFromItsRowMenu) {
    AppModel& m = startWith({{"B1", "FAKE Back", DriveRole::backup, true}, {"B2", "FAKE Shelf", DriveRole::backup, false}});
    Sidebar bar(m);
    ASSERT_TRUE(showActive(bar));
    SidebarList* list = bar.list();
    const auto menuOn = [&](const char* id) {
        m.setSelection(QString(id));
        list->setFocus();
        EXPECT_EQ(list->currentIndex(), list->items().indexOf(id));
        QTest::keyClick(list, Qt::Key_F10, Qt::ShiftModifier);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    QMenu* menu = menuOn("B2");
    ASSERT_NE(menu, nullptr);
    for (QAction* a : menu->actions()) EXPECT_NE(a->text(), "Eject") << "a drive not plugged in has nothing to eject";
    menu->close();
    menu = menuOn("B1");
    ASSERT_NE(menu, nullptr);
    for (int step = 0; step < 4 && (!menu->activeAction() || menu->activeAction()->text() != "Eject"); ++step)
        QTest::keyClick(menu, Qt::Key_Down);
    ASSERT_NE(menu->activeAction(), nullptr);
    ASSERT_EQ(menu->activeAction()->text(), "Eject");
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, "B1"); }));
    EXPECT_FALSE(m.messages().sentence().has_value());
}

// Real volumes: a card volume mounted beside a catalogued working drive is in
// "Plugged in" and titles the window; once unmounted it is under "Recently checked".
TEST_F(Window, PluggedInCardVolumeMovesToRecentlyCheckedWhenUnmounted) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    {
        Catalog c(space.catalogPath());
        catalogueVolume(c, card.mountPoint(), DriveRole::card);
        catalogueDrive(c, "W1", "FAKE Work", DriveRole::working);
    }
    AppModel& m = start();
    setCheck(m, card.uuid, checked(card.uuid, Status::green));
    MainView view(m);
    SidebarList* list = view.findChild<SidebarList*>();
    EXPECT_EQ(rows(list, "Plugged in"), QStringList{"FAKE-CARD"});
    EXPECT_EQ(rows(list, "Working drives"), QStringList{"FAKE Work"});
    m.setSelection(card.uuid);
    EXPECT_EQ(view.windowTitle(), "FAKE-CARD");
    EXPECT_EQ(view.shownPage().kind, Kind::card);
    const auto facts = list->items().indexOf(card.uuid).data(SidebarRoles::facts).value<DriveRowFacts>();
    EXPECT_EQ(facts.indicator, DriveRowFacts::Indicator::dot);
    EXPECT_EQ(facts.status, Status::green);

    ASSERT_TRUE(card.volume->unmount());
    ASSERT_TRUE(finished(m.refreshOffThread()));
    EXPECT_EQ(rows(list, "Plugged in"), QStringList{"Nothing plugged in"});
    EXPECT_EQ(rows(list, "Recently checked"), QStringList{"FAKE-CARD"});
}

// Real volumes: a catalogued working drive plugged in beside a clone of it
// (two volumes with one id). The main window lists it among what is plugged
// in, not dimmed and not as unplugged, and its page says why nothing goes to
// it; the tray popover lists it once, by the line of the volumes sharing its id.
TEST_F(Window, AClonedWorkingDriveShowsOnceAsPluggedIn) {
    const QString id = "3f2a1c4e-7777-4222-8333-944455566677";
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", id);
    REQUIRE_VOLUME(work);
    {
        Catalog c(space.catalogPath());
        catalogueVolume(c, work.mountPoint(), DriveRole::working);
    }
    MountedVolume clone(space.volumeRoot(), "FAKE-WORK-CLONE", id);
    REQUIRE_VOLUME(clone);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(m.volumeMarks().twins().contains(id));
    EXPECT_TRUE(m.driveList().unpluggedWorking().empty());

    DrivePages::install(m);
    MainView window(m);
    window.resize(1000, 700);
    window.show();
    SidebarList* list = window.findChild<SidebarList*>();
    EXPECT_EQ(headings(list), QStringList{"Plugged in"});
    EXPECT_EQ(rows(list, "Plugged in"), QStringList{"FAKE-WORK"});
    EXPECT_FALSE(driveRowFacts(m, *m.drive(id)).dimmed);
    m.setSelection(id);
    QCoreApplication::processEvents();
    auto* page = qobject_cast<DrivePage*>(window.page());
    ASSERT_NE(page, nullptr);
    auto* banner = page->findChild<Banner*>("stateBanner");
    ASSERT_NE(banner, nullptr);
    const PlugInNotes::CardLine twin = PlugInNotes::twinDriveLine("FAKE-WORK");
    EXPECT_TRUE(banner->shownText().startsWith(twin.note + ".")) << s(banner->shownText());
    EXPECT_TRUE(banner->shownText().contains(twin.detail)) << s(banner->shownText());
    const auto* showInFileManager = page->findChild<QAbstractButton*>("showInFileManager");
    ASSERT_NE(showInFileManager, nullptr);
    EXPECT_FALSE(showInFileManager->isEnabled());

    MenuPopoverView popover(m, [] {});
    popover.show();
    QCoreApplication::processEvents();
    QWidget* also = popover.findChild<QWidget*>("alsoPluggedIn");
    ASSERT_TRUE(also && also->isVisibleTo(&popover));
    EXPECT_EQ(popover.findChild<QWidget*>("slot:" + id), nullptr) << "not as a drive row beside its line";
    QLabel* line = popover.findChild<QLabel*>("other:twin:" + id);
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->isVisibleTo(&popover));
    int named = 0;
    for (QLabel* label : also->findChildren<QLabel*>())
        if (label->text().startsWith("FAKE-WORK")) ++named;
    EXPECT_EQ(named, 1) << "shown once";
}

}  // namespace
}  // namespace main_window_tests
