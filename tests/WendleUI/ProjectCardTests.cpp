#include "PlanningFixture.h"

#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleUI/HomeView/DeleteBoardAlert.h"
#include "WendleUI/HomeView/HomeView.h"
#include "WendleUI/HomeView/HomeWords.h"
#include "WendleUI/HomeView/ProjectCard.h"
#include "WendleUI/HomeView/ProjectCardDelegate.h"
#include "WendleUI/HomeView/ProjectGrid.h"
#include "WendleUI/HomeView/ProjectItems.h"
#include "WendleUI/HomeView/ProjectMenu.h"
#include "WendleUI/HomeView/ProjectsPage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace wendle;
using namespace PlanningFixture;

namespace {

class ProjectCardTest : public PlanningTest {
protected:
    static Board withShots(Board b, int shots, int done) {
        ShotScene scene;
        scene.id = QUuid::createUuid();
        for (int i = 0; i < shots; ++i) {
            Shot s = Board::blankShot();
            s.done = i < done;
            scene.shots.push_back(s);
        }
        b.scenes = {scene};
        return b;
    }
};

TEST_F(ProjectCardTest, TitleSubtitleAndStatusLines) {
    const Date now = Date::fromReference(800'000'000);
    Board untitled = board(1, QString(), LayoutKind::blank);
    untitled.edited = now.addingSeconds(-60);
    Board acme = withShots(board(2, QStringLiteral("Pitch deck"), LayoutKind::production), 12, 3);
    acme.client = QStringLiteral("Acme");
    acme.edited = now.addingSeconds(-86400 - 3600);
    Board away = board(3, QStringLiteral("Away"), LayoutKind::moodboard);
    away.away = BoardAway{now};
    Board back = board(4, QStringLiteral("Back"), LayoutKind::story);
    back.away = BoardAway{now};
    back.scenes.clear();
    // Edited, the damaged file says, beyond the year 9999.
    Board farOff = board(5, QStringLiteral("Far off"), LayoutKind::blank);
    farOff.edited = Date::fromReference(1e15);

    struct Case {
        Board board;
        QString title;
        bool untitled;
        QString subtitle;
        ProjectCard::Where where;
        QString status;
        std::optional<QString> shots;
    };
    const Case cases[] = {
        {untitled, "Untitled board", true, "Blank", ProjectCard::Where::here, "edited 1 minute ago", std::nullopt},
        {acme, "Pitch deck", false, "Acme \u00B7 Production", ProjectCard::Where::here, "edited yesterday", "3/12 shots"},
        {away, "Away", false, "Moodboard", ProjectCard::Where::away, "On your other computer", std::nullopt},
        {back, "Back", false, "Story", ProjectCard::Where::back, "Back from your other computer", std::nullopt},
        {farOff, "Far off", false, "Blank", ProjectCard::Where::here, "", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        const ProjectCard card = ProjectCard::of(c.board, c.where == ProjectCard::Where::back, now);
        EXPECT_EQ(card.title, c.title);
        EXPECT_EQ(card.untitled, c.untitled);
        EXPECT_EQ(card.subtitle, c.subtitle);
        EXPECT_EQ(card.where, c.where);
        EXPECT_EQ(card.status, c.status);
        EXPECT_EQ(card.shots, c.shots);
    }
}

TEST_F(ProjectCardTest, TheDeleteQuestionNamesTheBoardAndItsLinks) {
    Board titled = board(1, QStringLiteral("Pitch deck"));
    Board linked = board(2, QString());
    linked.phone = PhoneLink(QStringLiteral("token"), Date::now());
    WendleModel& m = makeModel({titled, linked});
    QWidget parent;
    DeleteBoardAlert plain(m, titled, &parent);
    EXPECT_EQ(plain.text(), QStringLiteral("Delete \u201CPitch deck\u201D?"));
    EXPECT_FALSE(plain.informativeText().contains(QStringLiteral("links stop working")));
    EXPECT_TRUE(plain.informativeText().contains(QStringLiteral("from your file manager aren't touched")));
    DeleteBoardAlert withLinks(m, linked, &parent);
    EXPECT_EQ(withLinks.text(), QStringLiteral("Delete this board?"));
    EXPECT_TRUE(withLinks.informativeText().contains(QStringLiteral("its links stop working for everyone who has them")));
    EXPECT_TRUE(withLinks.informativeText().endsWith(QStringLiteral("but the links stay off.")));
}

// The delete question stays on the screen with its buttons in reach: a title
// of one long word (a pasted address) is asked about whole, broken across
// lines where it must be, never cut off at the alert's edge with its closing
// quote and question mark; a title as long as a pasted page is cut with a mark.
TEST_F(ProjectCardTest, ALongTitleKeepsTheDeleteQuestionOnTheScreen) {
    for (const LongName& t : longNames()) {
        SCOPED_TRACE(t.what);
        Board long_ = board(1, t.text);
        WendleModel& m = makeModel({long_});
        QWidget parent;
        showAt(parent, {900, 600});
        auto* alert = new DeleteBoardAlert(m, long_, &parent);
        alert->open();
        ASSERT_TRUE(waitFor([&] { return alert->isVisible(); }));
        settle();
        EXPECT_TRUE(asksAboutLongName(*alert, alert->text(), QStringLiteral("Delete \u201C"), t, QStringLiteral("\u201D?")));
        alert->reject();
    }
}

// A link that is on anywhere below the project goes off with it for good, so
// the question says so as it does for the project's own.
TEST_F(ProjectCardTest, TheDeleteQuestionCountsTheLinksOfTheBoardsInside) {
    Board project = board(1, QStringLiteral("Harbour launch"));
    Board recce = board(2, QStringLiteral("Recce"));
    recce.parent = project.id;
    Board shoot = board(3, QStringLiteral("Shoot day"));
    shoot.parent = recce.id;
    shoot.share = ShareState();
    shoot.share->link = ShareLink(id(77), QStringLiteral("secret"), Date::now());
    Board beside = board(4, QStringLiteral("Beside"));
    WendleModel& m = makeModel({project, recce, shoot, beside});
    QWidget parent;
    DeleteBoardAlert alert(m, *m.board(project.id), &parent);
    EXPECT_TRUE(alert.informativeText().contains(QStringLiteral("its links stop working for everyone who has them")));
    DeleteBoardAlert other(m, *m.board(beside.id), &parent);
    EXPECT_FALSE(other.informativeText().contains(QStringLiteral("links stop working")));

    QTest::mouseClick(alert.deleteButton(), Qt::LeftButton);
    ASSERT_FALSE(m.board(shoot.id));
    m.undo();
    ASSERT_TRUE(m.board(shoot.id));
    EXPECT_TRUE(m.board(shoot.id)->share->link->revoked);  // off, as it said
}

TEST_F(ProjectCardTest, TheHoverButtonAsksAndDeleteIsUndoneOnTheHomeScreen) {
    WendleModel& m = makeModel({board(1, QStringLiteral("One")), board(2, QStringLiteral("Two"))});
    HomeView home(m, host);
    showAt(home, {850, 680});
    ProjectGrid& grid = *home.projectsPage()->grid();
    const QRect card = grid.cardRect(id(2));
    ASSERT_TRUE(card.isValid());
    const QPoint button = ProjectCardDelegate::geometry(QRectF(card)).deleteButton.center().toPoint();

    // Without hovering first, the corner is only the card.
    EXPECT_FALSE(grid.delegate().hovered().isValid());
    QTest::mouseMove(grid.viewport(), card.center());
    ASSERT_TRUE(waitFor([&] { return grid.delegate().hovered().isValid(); }));
    EXPECT_EQ(grid.delegate().hovered().data(ProjectItems::boardId).toUuid(), id(2));

    // Pressed, then let go off it, the button does nothing, and nor does the card under it.
    QTest::mouseMove(grid.viewport(), button);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, button);
    QTest::mouseMove(grid.viewport(), card.center());
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, card.center());
    EXPECT_EQ(grid.deleteAlert(), nullptr);
    EXPECT_EQ(m.screen(), WendleModel::Screen::home());

    QTest::mouseMove(grid.viewport(), button);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, button);
    ASSERT_NE(grid.deleteAlert(), nullptr);
    EXPECT_EQ(m.screen(), WendleModel::Screen::home());
    QTest::mouseClick(grid.deleteAlert()->deleteButton(), Qt::LeftButton);
    ASSERT_EQ(m.projects().size(), 1u);
    EXPECT_EQ(m.projects().front()->id, id(1));
    settle();
    EXPECT_EQ(grid.model()->rowCount(), 1);

    m.undo();
    settle();
    EXPECT_EQ(m.projects().size(), 2u);
    EXPECT_EQ(grid.model()->rowCount(), 2);

    // Moving off the cards hides the button again.
    QTest::mouseMove(grid.viewport(), QPoint(grid.viewport()->width() - 2, grid.viewport()->height() - 2));
    EXPECT_FALSE(grid.delegate().hovered().isValid());
}

TEST_F(ProjectCardTest, ALineBreakInATitleIsDrawnOnTheTitlesOneLine) {
    // A title pasted with a line break in it is drawn as one line, as with a space there.
    Board broken = board(1, QStringLiteral("Spring\ncampaign"));
    broken.client = QStringLiteral("North\nLight");
    Board spaced = board(2, QStringLiteral("Spring campaign"));
    spaced.client = QStringLiteral("North Light");
    spaced.edited = broken.edited;
    WendleModel& m = makeModel({broken, spaced});
    HomeView home(m, host);
    showAt(home, {850, 680});
    ProjectGrid& grid = *home.projectsPage()->grid();
    home.projectsPage()->newProjectButton()->setFocus();
    settle();
    const auto words = [&](const QUuid& board) {
        const ProjectCardDelegate::Geometry g = ProjectCardDelegate::geometry(QRectF(grid.cardRect(board)));
        return grid.viewport()->grab(g.title.united(g.subtitle).toAlignedRect()).toImage();
    };
    EXPECT_EQ(words(id(1)), words(id(2)));
}

// A title too long for its line is cut with "…" where its reader stops: at
// the right for one that reads left to right, at the left for one that reads
// right to left, whose first word then stands at the right edge.
TEST_F(ProjectCardTest, ALongTitleIsCutWhereItsReaderStops) {
    const std::vector<LongTitle> cases = longTitlesBothWays();
    std::vector<Board> boards;
    for (std::size_t i = 0; i < std::size(cases); ++i) boards.push_back(board(int(i) + 1, cases[i].title));
    WendleModel& m = makeModel(boards);
    HomeView home(m, host);
    showAt(home, {600, 680});
    ProjectGrid& grid = *home.projectsPage()->grid();
    home.projectsPage()->newProjectButton()->setFocus();
    settle();
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const QRect title = ProjectCardDelegate::geometry(QRectF(grid.cardRect(id(int(i) + 1)))).title.toAlignedRect();
        const ElidedEnds cut = elidedEnds(grid.viewport()->grab(title).toImage());
        EXPECT_EQ(cut.left, cases[i].rightToLeft);
        EXPECT_EQ(cut.right, !cases[i].rightToLeft);
    }
}

// A card's "edited" line is written against the model's clock: drawn again, it
// reads as it did; it moves on when the clock passes the next step of its
// wording, which the grid waits for on that clock.
TEST_F(ProjectCardTest, TheEditedLineMovesOnAtItsNextStepOnly) {
    DrivenClock& clock = driveTheModelsClock(Date::now());
    Date& now = clock.now;
    Board five = board(1, QStringLiteral("Five"));
    five.edited = now.addingSeconds(-310);
    WendleModel& m = makeModel({five});
    HomeView home(m, host);
    showAt(home, {850, 680});
    ProjectGrid& grid = *home.projectsPage()->grid();
    home.projectsPage()->newProjectButton()->setFocus();
    settle();
    const auto line = [&] {
        const QRectF status = ProjectCardDelegate::geometry(QRectF(grid.cardRect(id(1)))).status;
        grid.viewport()->repaint();
        return grid.viewport()->grab(status.toAlignedRect()).toImage();
    };
    const auto written = [&] { return ProjectCard::of(*grid.items().board(0), false, grid.items().writtenAt()).status; };
    ASSERT_EQ(written(), QStringLiteral("edited 5 minutes ago"));
    const QImage fiveMinutes = line();

    // The next step, 50 s on, is what the grid waits for.
    const std::function<void()> wake = clock.wakeAfter(50);
    ASSERT_TRUE(wake);
    now = now.addingSeconds(55);
    EXPECT_EQ(line(), fiveMinutes) << "a card drawn again before the step reads as it did";
    EXPECT_EQ(written(), QStringLiteral("edited 5 minutes ago"));
    wake();
    settle();
    EXPECT_EQ(written(), QStringLiteral("edited 6 minutes ago"));
    EXPECT_NE(line(), fiveMinutes);
    // And the one after it, a minute on from the first.
    EXPECT_TRUE(clock.wakeAfter(55));
}

TEST_F(ProjectCardTest, TheKeyboardMovesOpensAndAsks) {
    WendleModel& m = makeModel({board(1, QStringLiteral("One")), board(2, QStringLiteral("Two"))});
    HomeView home(m, host);
    showAt(home, {850, 680});
    ProjectGrid& grid = *home.projectsPage()->grid();
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(0, 0));
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.currentIndex().data(ProjectItems::boardId).toUuid(), id(2));
    EXPECT_EQ(grid.currentIndex().data(Qt::AccessibleTextRole).toString(), QStringLiteral("Open Two"));
    QTest::keyClick(&grid, Qt::Key_Delete);
    ASSERT_NE(grid.deleteAlert(), nullptr);
    grid.deleteAlert()->reject();
    EXPECT_EQ(m.projects().size(), 2u);
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(m.screen(), WendleModel::Screen::board(id(2)));
    EXPECT_EQ(m.tab(), WendleModel::BoardTab::board);
}

// A card deleted with the keyboard, or one made elsewhere, leaves the
// keyboard on a card: the one that took the deleted card's place, or the
// same board as before.
TEST_F(ProjectCardTest, TheKeyboardStaysOnACardWhenTheListChanges) {
    WendleModel& m = makeModel({board(1, QStringLiteral("One")), board(2, QStringLiteral("Two")),
                                board(3, QStringLiteral("Three"))});
    HomeView home(m, host);
    showAt(home, {850, 680});
    ProjectGrid& grid = *home.projectsPage()->grid();
    grid.setFocus();
    grid.setCurrentIndex(grid.model()->index(1, 0));
    const auto current = [&] { return grid.currentIndex().data(ProjectItems::boardId).toUuid(); };
    QTest::keyClick(&grid, Qt::Key_Delete);
    ASSERT_NE(grid.deleteAlert(), nullptr);
    QTest::mouseClick(grid.deleteAlert()->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !grid.deleteAlert() && m.projects().size() == 2; }));
    EXPECT_EQ(current(), id(3));

    m.createBoard(QStringLiteral("Four"), QString(), LayoutKind::blank);
    m.setScreen(WendleModel::Screen::home());
    settle();
    ASSERT_EQ(grid.model()->rowCount(), 3);
    EXPECT_EQ(current(), id(3));

    // The last card deleted: the keyboard goes to the one now last.
    QTest::keyClick(&grid, Qt::Key_Delete);
    ASSERT_NE(grid.deleteAlert(), nullptr);
    QTest::mouseClick(grid.deleteAlert()->deleteButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !grid.deleteAlert() && m.projects().size() == 2; }));
    EXPECT_EQ(current(), id(1));
    QTest::keyClick(&grid, Qt::Key_Return);
    EXPECT_EQ(m.screen(), WendleModel::Screen::board(id(1)));
}

// The card's menu (its shot list, the other computer) without a mouse: the
// Menu key, or Shift+F10 on a keyboard without one, opens the current card's.
TEST_F(ProjectCardTest, TheMenuKeysOpenTheCurrentCardsMenu) {
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Menu, Qt::NoModifier},
                                                              {Qt::Key_F10, Qt::ShiftModifier}};
    WendleModel& m = makeModel({board(1, QStringLiteral("One")), board(2, QStringLiteral("Two"))});
    HomeView home(m, host);
    showAt(home, {850, 680});
    ProjectGrid& grid = *home.projectsPage()->grid();
    for (const auto& [key, modifiers] : keys) {
        m.setScreen(WendleModel::Screen::home());
        m.setTab(WendleModel::BoardTab::board);
        grid.setFocus();
        grid.setCurrentIndex(grid.model()->index(1, 0));
        QTest::keyClick(&grid, key, modifiers);
        ASSERT_TRUE(waitFor([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); })) << key;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_EQ(menu->actions().size(), 6) << key;
        EXPECT_EQ(menu->actions()[1]->text(), "Open shot list");
        menu->actions()[1]->trigger();
        menu->close();
        EXPECT_EQ(m.screen(), WendleModel::Screen::board(id(2))) << key;
        EXPECT_EQ(m.tab(), WendleModel::BoardTab::shots) << key;
        ASSERT_TRUE(waitFor([] { return !QApplication::activePopupWidget(); }));
    }
}

// The desktop's own request for a menu (what its Menu key sends the window)
// is for the current card, wherever the grid's text cursor would stand, and
// for none while no card is current: never a card that nobody picked.
TEST_F(ProjectCardTest, TheDesktopsMenuRequestIsForTheCurrentCardOnly) {
    WendleModel& m = makeModel({board(1, QStringLiteral("One")), board(2, QStringLiteral("Two")),
                                board(3, QStringLiteral("Three"))});
    HomeView home(m, host);
    showAt(home, {850, 680});
    ProjectGrid& grid = *home.projectsPage()->grid();
    const auto request = [&] {
        QContextMenuEvent asked(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        QCoreApplication::sendEvent(home.windowHandle(), &asked);
        return qobject_cast<QMenu*>(QApplication::activePopupWidget());
    };
    grid.setFocus(Qt::MouseFocusReason);
    grid.setCurrentIndex(QModelIndex());
    ASSERT_EQ(QApplication::focusWidget(), &grid);
    EXPECT_EQ(request(), nullptr);

    grid.setCurrentIndex(grid.model()->index(2, 0));
    QMenu* menu = request();
    ASSERT_NE(menu, nullptr);
    menu->actions()[1]->trigger();
    menu->close();
    EXPECT_EQ(m.screen(), WendleModel::Screen::board(id(3)));
    EXPECT_EQ(m.tab(), WendleModel::BoardTab::shots);
    ASSERT_TRUE(waitFor([] { return !QApplication::activePopupWidget(); }));
}

TEST_F(ProjectCardTest, TheMenuFollowsWhereTheBoardIs) {
    Board here = board(1, QStringLiteral("Here"));
    Board away = board(2, QStringLiteral("Away"));
    away.away = BoardAway{Date::now()};
    Board back = board(3, QStringLiteral("Back"));
    back.away = BoardAway{Date::now()};
    WendleModel& m = makeModel({here, away, back});
    m.handoff().setWaitingBoards({{back.id, back.title, 10, Date::now()}});
    struct Case {
        Board board;
        QStringList items;
        bool deleteEnabled;
    };
    const Case cases[] = {
        {here, {"Open", "Open shot list", "", "Move to Another Computer\u2026", "", "Delete board\u2026"}, true},
        {away, {"Open", "Open shot list", "", "Take It Back\u2026", "", "Delete board\u2026"}, false},
        {back, {"Open", "Open shot list", "", "Bring It Here", "Take It Back\u2026", "", "Delete board\u2026"}, false},
    };
    QWidget parent;
    for (const Case& c : cases) {
        int asked = 0;
        std::unique_ptr<QMenu> menu(projectMenu(m, c.board, [&asked] { ++asked; }, &parent));
        QStringList texts;
        for (QAction* a : menu->actions()) texts << a->text();
        EXPECT_EQ(texts, c.items);
        EXPECT_EQ(menu->actions().last()->isEnabled(), c.deleteEnabled);
        if (c.deleteEnabled) {
            menu->actions().last()->trigger();
            EXPECT_EQ(asked, 1);
        }
    }
    std::unique_ptr<QMenu> menu(projectMenu(m, here, [] {}, &parent));
    menu->actions()[1]->trigger();
    EXPECT_EQ(m.screen(), WendleModel::Screen::board(here.id));
    EXPECT_EQ(m.tab(), WendleModel::BoardTab::shots);
    menu->actions()[3]->trigger();
    EXPECT_EQ(m.handoff().askSendAway(), here.id);
    std::unique_ptr<QMenu> backMenu(projectMenu(m, back, [] {}, &parent));
    backMenu->actions()[4]->trigger();
    EXPECT_EQ(m.handoff().askTakeBack(), back.id);
}

TEST_F(ProjectCardTest, DeletingAnAwayBoardFromTheButtonKeepsItAndSaysWhy) {
    Board away = board(1, QStringLiteral("Away"));
    away.away = BoardAway{Date::now()};
    WendleModel& m = makeModel({away});
    QWidget parent;
    DeleteBoardAlert alert(m, away, &parent);
    QTest::mouseClick(alert.deleteButton(), Qt::LeftButton);
    EXPECT_EQ(m.projects().size(), 1u);
    ASSERT_TRUE(m.problem());
    EXPECT_TRUE(m.problem()->startsWith(QStringLiteral("This board is on your other computer.")));
}

}  // namespace
