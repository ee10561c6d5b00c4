// The drive browser's two bars from the keyboard (offscreen, over a real
// model and catalog): Tab and Space on the folder bar, and the focus kept
// when Space on a bar's button replaces the bar.
#include "DrivePagesTest.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QToolButton>

namespace {

// A bar's buttons in the order they stand.
QList<QAbstractButton*> buttonsOf(QWidget* bar) {
    return bar->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
}

// Where the focus is: "table", or the button of the bar named `bar` that the
// browser holds (a bar replaced is no longer among its children) by name,
// text and place in the bar.
std::string focusedIn(DriveBrowser& browser, const char* bar) {
    QWidget* f = QApplication::focusWidget();
    if (!f) return "<nothing>";
    if (f == browser.table()) return "table";
    QWidget* shown = browser.findChild<QWidget*>(bar);
    if (!f->parentWidget() || f->parentWidget() != shown)
        return "<elsewhere: " + s(f->objectName()) + " " + s(f->accessibleName()) + " in " +
               (f->parentWidget() ? s(f->parentWidget()->objectName()) : std::string("nothing")) + ">";
    return s(f->objectName()) + " " + s(f->accessibleName()) + " at " +
           std::to_string(buttonsOf(shown).indexOf(qobject_cast<QAbstractButton*>(f)));
}

// Tab walks the folder bar's crumbs that open something, each showing a focus
// ring, and Space opens one; the crumb of the folder shown opens nothing and is
// no stop for the keyboard.
TEST_F(DrivePagesTest, TheFolderBarIsWalkedByTabAndOpensBySpace) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}});
    giveTree("W1", workTree());
    DriveBrowser browser(m, record("W1"), 0, {}, nullptr);
    showBrowser(browser);
    QApplication::setActiveWindow(&browser);
    m.navigation().openFolder("Clients/Ann & Bo", "W1");
    QCoreApplication::processEvents();
    auto* bar = browser.findChild<FolderBar*>();
    ASSERT_NE(bar, nullptr);
    auto* back = bar->findChild<QToolButton*>("folderBack");
    ASSERT_NE(back, nullptr);
    back->setFocus(Qt::TabFocusReason);
    QStringList visited;
    QAbstractButton* clients = nullptr;
    for (int i = 0; i < 12; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        auto* crumb = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (!crumb || crumb->objectName() != "crumb" || crumb->parentWidget() != bar) continue;
        visited << crumb->text();
        if (crumb->text() == "Clients" && !clients) {
            clients = crumb;
            const QImage shot = crumb->grab().toImage();
            const QColor ring = Look::systemBlue(crumb->palette());
            // Along the crumb's top edge, above its symbol and name.
            bool drawn = false;
            for (int x = 0; x < shot.width() && !drawn; ++x) {
                const QColor c = shot.pixelColor(x, static_cast<int>(crumb->devicePixelRatioF()));
                drawn = std::abs(c.red() - ring.red()) + std::abs(c.green() - ring.green()) +
                            std::abs(c.blue() - ring.blue()) < 40;
            }
            EXPECT_TRUE(drawn) << "the focused crumb shows a ring";
        }
    }
    EXPECT_TRUE(visited.contains("FAKE Work")) << s(visited.join(", "));
    EXPECT_TRUE(visited.contains("Clients")) << s(visited.join(", "));
    EXPECT_FALSE(visited.contains("Ann & Bo")) << "the folder shown is no stop: " << s(visited.join(", "));
    ASSERT_NE(clients, nullptr);
    clients->setFocus(Qt::TabFocusReason);
    QTest::keyClick(clients, Qt::Key_Space);
    ASSERT_TRUE(browsedFolder(m, "W1"));
    EXPECT_EQ(s(*browsedFolder(m, "W1")), "Clients");
}

// Space on the folder bar's Back or on a crumb of the path bar replaces the
// bar it was pressed on: the bar goes once the key has returned, and the
// keyboard user keeps the focus on the new bar's matching button (Back while
// there is somewhere to go back to, else the table).
TEST_F(DrivePagesTest, SpaceOnABarsButtonKeepsTheFocusInTheNewBar) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}});
    giveTree("W1", workTree());
    DriveBrowser browser(m, record("W1"), 0, {}, nullptr);
    showBrowser(browser);
    QApplication::setActiveWindow(&browser);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&browser));
    m.navigation().openFolder("Clients/Ann & Bo", "W1");
    QCoreApplication::processEvents();
    const auto shownBar = [&](const char* name) { return browser.findChild<QWidget*>(name); };
    const auto focusIn = [&](const char* bar) { return focusedIn(browser, bar); };

    struct Step {
        QString folder;  // after the key
        std::string focus;
    };
    for (const Step& step : {Step{"Clients", "folderBack Back at 0"}, Step{"", "table"}}) {
        SCOPED_TRACE(s(step.folder));
        QWidget* before = shownBar("folderBar");
        ASSERT_NE(before, nullptr);
        QWidget* back = before->findChild<QWidget*>("folderBack");
        back->setFocus(Qt::TabFocusReason);
        const QPointer<QWidget> old(before);
        QTest::keyClick(back, Qt::Key_Space);
        const QString* folder = browsedFolder(m, "W1");
        EXPECT_EQ(folder ? s(*folder) : std::string(), s(step.folder));
        EXPECT_NE(shownBar("folderBar"), old.data()) << "a new bar for the new folder";
        EXPECT_EQ(focusIn("folderBar"), step.focus);
        EXPECT_EQ(browser.findChildren<QWidget*>("folderBar").size(), 1);
        ASSERT_TRUE(runUntil([&] { return old.isNull(); })) << "the old bar goes";
    }

    // The path bar of a picked clip: Space on its "Clients" crumb opens that
    // folder, and the focus stays on the "Clients" crumb of the new path bar.
    m.navigation().openFolder("Clients/Ann & Bo", "W1");
    QTreeView* t = browser.table();
    QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, rowCentre(t, browser.rows()->index(0, 0)));
    QCoreApplication::processEvents();
    auto* pick = browser.findChild<BrowsePick*>();
    ASSERT_EQ(pick->path(), QString("Clients/Ann & Bo/A001.MOV"));
    QWidget* before = shownBar("pathBar");
    ASSERT_NE(before, nullptr);
    QAbstractButton* clients = nullptr;
    for (auto* crumb : before->findChildren<QAbstractButton*>("crumb"))
        if (crumb->text() == "Clients") clients = crumb;
    ASSERT_NE(clients, nullptr);
    clients->setFocus(Qt::TabFocusReason);
    const QPointer<QWidget> old(before);
    QTest::keyClick(clients, Qt::Key_Space);
    ASSERT_TRUE(browsedFolder(m, "W1"));
    EXPECT_EQ(s(*browsedFolder(m, "W1")), "Clients");
    EXPECT_NE(shownBar("pathBar"), old.data());
    EXPECT_EQ(focusIn("pathBar"), "crumb Clients at 1");
    EXPECT_EQ(browser.findChildren<QWidget*>("pathBar").size(), 1);
    EXPECT_EQ(pick->path(), std::nullopt) << "the table took the focus and picked its row";
    ASSERT_TRUE(runUntil([&] { return old.isNull(); }));
}

// Ctrl+Up goes up from wherever the keyboard is in the window: the sidebar
// beside the browser, or a crumb of the path bar under the table.
TEST_F(DrivePagesTest, CtrlUpGoesUpWhereverTheFocusIsInTheWindow) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}});
    giveTree("W1", workTree());
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    auto* sidebar = new QPushButton(QStringLiteral("FAKE Work"), &window);  // stands in for the sidebar
    auto* browser = new DriveBrowser(m, record("W1"), 0, {}, nullptr, &window);
    row->addWidget(sidebar);
    row->addWidget(browser, 1);
    window.resize(1000, 400);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const auto folder = [&] { return browsedFolder(m, "W1") ? s(*browsedFolder(m, "W1")) : std::string(); };
    const auto focusOn = [&](const char* where) -> QWidget* {
        if (std::string(where) == "sidebar") return sidebar;
        QWidget* bar = browser->findChild<QWidget*>("pathBar");
        for (auto* crumb : bar ? bar->findChildren<QAbstractButton*>("crumb") : QList<QAbstractButton*>())
            if (crumb->text() == "FAKE Work") return crumb;
        return nullptr;
    };
    for (const char* where : {"sidebar", "path bar"}) {
        SCOPED_TRACE(where);
        m.navigation().openFolder("Clients/Ann & Bo", "W1");
        QCoreApplication::processEvents();
        ASSERT_EQ(folder(), "Clients/Ann & Bo");
        QWidget* focus = focusOn(where);
        ASSERT_NE(focus, nullptr);
        focus->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), focus);
        QTest::keyClick(focus, Qt::Key_Up, Qt::ControlModifier);
        EXPECT_EQ(folder(), "Clients");
    }
}

// Two crumbs of one name (Clients/Acme/Acme): the focus stays at the place in
// the path it was at, not on the first crumb of that name, which opens
// another folder. A place whose crumb no longer opens anything gives it to
// the bar's first button, as for any crumb.
TEST_F(DrivePagesTest, SpaceOnOneOfTwoCrumbsOfOneNameKeepsTheFocusAtItsPlace) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}});
    giveTree("W1", {folderNode("Clients", {folderNode("Clients/Acme", {folderNode("Clients/Acme/Acme", {folderNode(
                                                                          "Clients/Acme/Acme/Day 1",
                                                                          {fileNode("Clients/Acme/Acme/Day 1/A001.MOV", 10)})})})})});
    DriveBrowser browser(m, record("W1"), 0, {}, nullptr);
    showBrowser(browser);
    QApplication::setActiveWindow(&browser);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&browser));
    struct Case {
        const char* bar;
        QString folder;      // shown before the key; the path bar shows its first row picked
        int pressed;         // the button Space is pressed on, by its place in the bar
        std::string before;  // that button
        std::string focus;   // after the key
    };
    const Case cases[] = {
        // The drive, Clients, Acme, Acme: the last opens Clients/Acme/Acme.
        {"pathBar", "Clients/Acme", 3, "crumb Acme at 3", "crumb Acme at 3"},
        // Back, the drive, Clients, Acme, Acme, Day 1: the second Acme becomes the folder shown.
        {"folderBar", "Clients/Acme/Acme/Day 1", 4, "crumb Acme at 4", "folderBack Back at 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bar);
        m.navigation().openFolder(c.folder, "W1");
        QCoreApplication::processEvents();
        if (std::string(c.bar) == "pathBar") {
            QTreeView* t = browser.table();
            QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, rowCentre(t, browser.rows()->index(0, 0)));
            ASSERT_EQ(browser.findChild<BrowsePick*>()->path(), QString("Clients/Acme/Acme"));
        }
        QAbstractButton* pressed = buttonsOf(browser.findChild<QWidget*>(c.bar)).value(c.pressed);
        ASSERT_NE(pressed, nullptr);
        pressed->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(focusedIn(browser, c.bar), c.before);
        QTest::keyClick(pressed, Qt::Key_Space);
        ASSERT_TRUE(browsedFolder(m, "W1"));
        EXPECT_EQ(s(*browsedFolder(m, "W1")), "Clients/Acme/Acme");
        EXPECT_EQ(focusedIn(browser, c.bar), c.focus);
    }
}

}  // namespace

// The bars are made again for each folder shown; Tab still walks them where
// they stand: from the header's last button to the folder bar above the table,
// the table, then the path bar under it, after going into folders, back by the
// folder bar and up by the path bar.
TEST_F(DrivePagesTest, TabWalksTheBarsAndTheTableInTheirPlacesAfterEachMove) {
    AppModel& m = startWith({{"W1", "FAKE Work", DriveRole::working}, {"C1", "FAKE Card 1", DriveRole::card}});
    plug("W1");
    giveTree("W1", workTree());
    DrivePages::install(m);
    MainView view(m);
    ASSERT_TRUE(showPageForKeys(m, view, "W1"));
    auto* browser = view.findChild<DriveBrowser*>();
    ASSERT_NE(browser, nullptr);
    auto* show = view.findChild<QAbstractButton*>("showInFileManager");
    ASSERT_NE(show, nullptr);
    // The places Tab passes from the header's last button, each once, until it leaves the browser.
    const auto walk = [&] {
        show->setFocus(Qt::TabFocusReason);
        QStringList places;
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            // The table taking the focus picks its first row, and the path bar is made again for it.
            QCoreApplication::processEvents();
            QWidget* f = QApplication::focusWidget();
            if (!f || !browser->isAncestorOf(f)) break;
            const QString place = f == browser->table() ? QString("table") : f->parentWidget()->objectName();
            if (places.isEmpty() || places.last() != place) places << place;
        }
        return places;
    };
    const auto press = [&](const char* bar, const QString& text) {
        auto* shown = browser->findChild<QWidget*>(bar);
        ASSERT_NE(shown, nullptr);
        for (QAbstractButton* b : buttonsOf(shown)) {
            if (b->text() != text && b->objectName() != text) continue;
            b->setFocus(Qt::TabFocusReason);
            QTest::keyClick(b, Qt::Key_Space);
            QCoreApplication::processEvents();
            return;
        }
        FAIL() << "no " << s(text) << " on the " << bar;
    };
    const QStringList inOrder{"folderBar", "table", "pathBar"};

    m.navigation().openFolder("Clients", "W1");
    QCoreApplication::processEvents();
    EXPECT_EQ(walk(), inOrder) << "in Clients";
    m.navigation().openFolder("Clients/Ann & Bo", "W1");
    QCoreApplication::processEvents();
    EXPECT_EQ(walk(), inOrder) << "in Ann & Bo";
    press("folderBar", "folderBack");
    ASSERT_TRUE(browsedFolder(m, "W1"));
    ASSERT_EQ(s(*browsedFolder(m, "W1")), "Clients");
    EXPECT_EQ(walk(), inOrder) << "back in Clients";
    m.navigation().openFolder("Clients/Ann & Bo", "W1");
    QCoreApplication::processEvents();
    press("pathBar", "Clients");
    ASSERT_TRUE(browsedFolder(m, "W1"));
    ASSERT_EQ(s(*browsedFolder(m, "W1")), "Clients");
    EXPECT_EQ(walk(), inOrder) << "up to Clients by the path bar";
}
