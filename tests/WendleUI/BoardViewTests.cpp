#include "BoardViewTest.h"
#include "ShotListTabTest.h"

#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Production/ShotList.h"
#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/Lines/BoardLines.h"
#include "WendleModel/Printing/BoardPrinting.h"
#include "WendleModel/SubBoards/SubBoards.h"
#include "WendleUI/Board/AddBar.h"
#include "WendleUI/Board/BarButton.h"
#include "WendleUI/Board/BoardTopBar.h"
#include "WendleUI/Board/BoardWords.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/ShotList/ShotListView.h"
#include "WendleUI/Keys/KeyBindings.h"
#include "WendleUI/Board/ShortcutsSheet.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/BoardTitleItem.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/CanvasWords.h"
#include "WendleUI/Canvas/HeroHintItem.h"
#include "WendleUI/Layouts/SaveLayoutPrompt.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QGridLayout>
#include <QHelpEvent>
#include <QTest>
#include <QWindow>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <set>

using namespace wendle;
using namespace PlanningFixture;


// Opened from the home screen, a board is fitted to the canvas as laid out
// in the window, not to the few points it has before: the whole board shows,
// its title and first section from the left edge on.
TEST_F(BoardViewTest, ABoardOpensFittedToTheCanvasWithItsLeftEdgeInView) {
    const Board b = board(1, QStringLiteral("Harbour launch film"));
    ASSERT_FALSE(b.sections.empty());
    BoardView& view = open({b}, b.id);
    BoardCanvas& canvas = *view.canvas();
    const QRect port = canvas.viewport()->rect();
    ASSERT_GT(port.width(), 800);
    EXPECT_DOUBLE_EQ(model->zoom(), model->viewport().fitZoom());
    EXPECT_GT(model->zoom(), 0.15);
    const auto inView = [&](const QGraphicsItem* item) {
        EXPECT_NE(item, nullptr);
        return item && port.contains(canvas.mapFromScene(item->sceneBoundingRect()).boundingRect());
    };
    EXPECT_TRUE(inView(canvas.boardScene().titleItem()));
    EXPECT_TRUE(inView(canvas.boardScene().sectionItem(b.sections.front().id)));
}

// The camera is one for every board: a board opened again, from another board
// or from home, shows itself whole, not the spot the last board was left at;
// while it stays open, changing tabs keeps the spot the user chose.
TEST_F(BoardViewTest, ABoardOpenedAgainIsFittedAgain) {
    Board wide = child(2, QStringLiteral("Cut-downs"), 1);
    wide.free.push_back(FreeCard(id(20), FreeKind::note, 7000, 5000, 200, QStringLiteral("Far corner")));
    open({board(1, QStringLiteral("Acme launch"), LayoutKind::blank), wide}, id(1));
    const auto expectWhole = [&](const char* how) {
        SCOPED_TRACE(how);
        EXPECT_DOUBLE_EQ(model->zoom(), model->viewport().fitZoom());
        EXPECT_EQ(model->camera(), model->viewport().boardMiddle());
        EXPECT_LT(model->camera().x, 1500) << "the project's own middle, not the wide board's";
    };
    expectWhole("first opened");
    model->setScreen(WendleModel::Screen::board(id(2)));
    settle();
    ASSERT_GT(model->camera().x, 3000) << "the wide board shown whole";
    model->setZoom(1.5);
    model->setCamera({6900, 4900});
    ASSERT_EQ(bar().crumbs().size(), 1);
    QTest::mouseClick(bar().crumbs()[0], Qt::LeftButton);
    settle();
    expectWhole("up the breadcrumb");

    model->setZoom(1.5);
    model->setCamera({1200, 900});
    model->setTab(WendleModel::BoardTab::shots);
    settle();
    model->setTab(WendleModel::BoardTab::board);
    settle();
    EXPECT_DOUBLE_EQ(model->zoom(), 1.5);
    EXPECT_EQ(model->camera(), (Point{1200, 900})) << "a tab change is no new opening";

    QTest::mouseClick(bar().homeButton(), Qt::LeftButton);
    settle();
    model->setScreen(WendleModel::Screen::board(id(1)));
    settle();
    expectWhole("from home");
}

TEST_F(BoardViewTest, TheBreadcrumbLeadsUpThroughTheAncestorsAndHome) {
    BoardView& view = open({board(1, QStringLiteral("Acme launch")), child(2, QString(), 1), child(3, QStringLiteral("Cut-downs"), 2)}, id(3));
    ASSERT_EQ(bar().crumbs().size(), 2);
    EXPECT_EQ(bar().crumbs()[0]->accessibleName(), QStringLiteral("Acme launch"));
    EXPECT_EQ(bar().crumbs()[1]->accessibleName(), QStringLiteral("Untitled board"));
    EXPECT_EQ(bar().titleLabel()->text(), QStringLiteral("Cut-downs"));

    model->lines().setLineMode(true);
    model->setTab(WendleModel::BoardTab::shots);
    QTest::mouseClick(bar().crumbs()[0], Qt::LeftButton);
    EXPECT_EQ(model->screen(), WendleModel::Screen::board(id(1)));
    EXPECT_EQ(model->tab(), WendleModel::BoardTab::board);
    EXPECT_FALSE(model->lines().lineMode());
    settle();
    EXPECT_TRUE(bar().crumbs().isEmpty());
    EXPECT_EQ(view.board(), id(1));

    model->update(id(1), [](Board& b) { b.title.clear(); });
    settle();  // the bar lays the new name out
    EXPECT_EQ(bar().titleLabel()->text(), QStringLiteral("Untitled board"));
    QTest::mouseClick(bar().homeButton(), Qt::LeftButton);
    EXPECT_EQ(model->screen(), WendleModel::Screen::home());
}

// The keyboard walks the breadcrumb in the order it reads: Tab and the
// arrows go from Home through the ancestors, then on along the bar.
TEST_F(BoardViewTest, TheKeyboardWalksTheBreadcrumbInTheOrderItReads) {
    open({board(1, QStringLiteral("Acme launch")), child(2, QStringLiteral("Day one"), 1),
          child(3, QStringLiteral("Cut-downs"), 2)},
         id(3));
    ASSERT_EQ(bar().crumbs().size(), 2);
    for (const Qt::Key key : {Qt::Key_Tab, Qt::Key_Right}) {
        SCOPED_TRACE(key == Qt::Key_Tab ? "Tab" : "Right");
        bar().homeButton()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(bar().homeButton()->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(QApplication::focusWidget(), bar().crumbs()[0]);
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_EQ(QApplication::focusWidget(), bar().crumbs()[1]);
        QTest::keyClick(QApplication::focusWidget(), key);
        EXPECT_NE(QApplication::focusWidget(), bar().crumbs()[1]);
        EXPECT_TRUE(bar().isAncestorOf(QApplication::focusWidget())) << "on along the bar";
    }
    // Back the other way from the first ancestor: Home.
    bar().crumbs()[0]->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), bar().homeButton());
}

// Two projects named alike, each with a board named alike under it: the
// breadcrumb of the second leads up to the second project, not the first.
TEST_F(BoardViewTest, ABreadcrumbNamedLikeTheLastOneLeadsToItsOwnBoard) {
    open({board(1, QStringLiteral("Acme launch")), child(2, QStringLiteral("Cut-downs"), 1),
          board(3, QStringLiteral("Acme launch")), child(4, QStringLiteral("Cut-downs"), 3)},
         id(2));
    ASSERT_EQ(bar().crumbs().size(), 1);
    model->setScreen(WendleModel::Screen::board(id(4)));
    settle();
    ASSERT_EQ(bar().crumbs().size(), 1);
    EXPECT_EQ(bar().crumbs()[0]->accessibleName(), QStringLiteral("Acme launch"));
    QTest::mouseClick(bar().crumbs()[0], Qt::LeftButton);
    EXPECT_EQ(model->screen(), WendleModel::Screen::board(id(3)));
}

// A board card's double click makes its board the first time and opens it;
// the breadcrumb then leads back to the project.
TEST_F(BoardViewTest, DoubleClickingABoardCardOpensItsBoardBelowTheProject) {
    Board project = board(1, QStringLiteral("Acme launch"), LayoutKind::blank);
    FreeCard opener(id(60), FreeKind::board, 300, 300, 240.0);
    opener.title = QStringLiteral("New board");
    project.free.push_back(opener);
    BoardView& view = open({project}, id(1));
    QWidget* port = view.canvas()->viewport();
    const QPoint at = view.canvas()->viewportPoint({330, 320}).toPoint();
    ASSERT_TRUE(port->rect().contains(at));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                                    QEvent::MouseButtonRelease}) {
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(at), port->mapToGlobal(QPointF(at)), Qt::LeftButton, held, {});
        QApplication::sendEvent(port, &event);
        settle();
    }
    ASSERT_EQ(model->boards().size(), 2u);
    const Board made = *model->boards().back();
    EXPECT_EQ(made.parent, id(1));
    EXPECT_EQ(model->screen(), WendleModel::Screen::board(made.id));
    EXPECT_FALSE(model->selection());
    settle();
    ASSERT_EQ(bar().crumbs().size(), 1);
    EXPECT_EQ(bar().crumbs()[0]->accessibleName(), QStringLiteral("Acme launch"));
    EXPECT_EQ(bar().titleLabel()->text(), QStringLiteral("Untitled board"));
}

TEST_F(BoardViewTest, UndoRedoTabsAndTheZoomLabelFollowTheModel) {
    BoardView& view = open({board(1, QStringLiteral("Launch film"))}, id(1));
    EXPECT_FALSE(bar().undoButton()->isEnabled());
    model->update(id(1), [](Board& b) { b.title = QStringLiteral("Renamed"); });
    ASSERT_TRUE(bar().undoButton()->isEnabled());
    EXPECT_FALSE(bar().redoButton()->isEnabled());
    QTest::mouseClick(bar().undoButton(), Qt::LeftButton);
    EXPECT_EQ(model->board(id(1))->title, QStringLiteral("Launch film"));
    EXPECT_TRUE(bar().redoButton()->isEnabled());

    for (auto [zoom, label] : {std::pair{1.005, "100%"}, {0.15, "15%"}, {2.0, "200%"}}) {
        model->setZoom(zoom);
        EXPECT_EQ(bar().zoomButton()->text(), QLatin1String(label));
    }

    // The Shot list tab: no Tidy up, no zoom, an empty column 76 wide, the shots listed.
    const Shot shot = model->board(id(1))->shots().at(0);
    model->setPickedShot(shot.id);
    QTest::mouseClick(bar().shotsTab(), Qt::LeftButton);
    EXPECT_EQ(model->tab(), WendleModel::BoardTab::shots);
    EXPECT_FALSE(bar().tidyButton()->isVisible());
    EXPECT_FALSE(bar().zoomButton()->isVisible());
    EXPECT_EQ(view.addColumn()->width(), 76);
    EXPECT_FALSE(view.addBar()->isVisible());
    ASSERT_NE(view.shotList(), nullptr);
    EXPECT_EQ(view.shownMain(), view.shotList());
    EXPECT_FALSE(view.shotList()->scenes().empty());
    model->setPickedShot(shot.id);
    QTest::mouseClick(bar().boardTab(), Qt::LeftButton);
    EXPECT_FALSE(model->pickedShot());
    EXPECT_TRUE(bar().tidyButton()->isVisible());
    EXPECT_EQ(view.shownMain(), view.canvas());
    // The tab is let go of when it leaves, and made anew when it comes back.
    EXPECT_TRUE(waitFor([&] { return view.shotList() == nullptr; }));
}

// Cards marked on the board are let go of when the Shot list tab is chosen:
// back on the board, Delete takes nothing the user marked before they left.
TEST_F(BoardViewTest, CardsMarkedBeforeTheShotListTabAreNotDeletedAfterIt) {
    Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
    b.sections.clear();
    b.free = {FreeCard(id(11), FreeKind::note, 300, 300, 200, QStringLiteral("Wide")),
              FreeCard(id(12), FreeKind::note, 700, 300, 200, QStringLiteral("Close"))};
    BoardView& view = open({b}, id(1));
    model->setMarked({id(11), id(12)});
    QTest::mouseClick(bar().shotsTab(), Qt::LeftButton);
    ASSERT_EQ(view.shownMain(), view.shotList());
    EXPECT_TRUE(model->marked().empty());
    QTest::mouseClick(bar().boardTab(), Qt::LeftButton);
    ASSERT_EQ(view.shownMain(), view.canvas());
    view.canvas()->setFocus();
    QTest::keyClick(view.canvas(), Qt::Key_Delete);
    EXPECT_EQ(model->board(id(1))->free.size(), 2u);
}

// The board screen left for the Settings page lets go of what was picked on
// it, as the Shot list tab does: back on the board nothing is drawn picked,
// and Delete takes nothing the user picked before they left.
TEST_F(BoardViewTest, CardsPickedBeforeTheSettingsPageAreNotDeletedAfterIt) {
    Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
    b.sections.clear();
    b.free = {FreeCard(id(11), FreeKind::note, 300, 300, 200, QStringLiteral("Wide")),
              FreeCard(id(12), FreeKind::note, 700, 300, 200, QStringLiteral("Close"))};
    const std::vector<std::pair<const char*, std::function<void()>>> picks = {
        {"two cards marked", [&] { model->setMarked({id(11), id(12)}); }},
        {"one card picked", [&] { model->setSelection(id(11)); }},
    };
    for (const auto& [what, pick] : picks) {
        SCOPED_TRACE(what);
        root.reset();  // it holds the model the next open replaces
        open({b}, id(1));
        pick();
        model->setScreen({WendleModel::Screen::Kind::settings, {}});
        settle();
        model->setScreen(WendleModel::Screen::board(id(1)));
        settle();
        auto* view = qobject_cast<BoardView*>(root->shownPage());
        ASSERT_NE(view, nullptr);
        EXPECT_TRUE(model->marked().empty());
        EXPECT_EQ(model->selection(), std::nullopt);
        view->canvas()->setFocus();
        QTest::keyClick(view->canvas(), Qt::Key_Delete);
        EXPECT_EQ(model->board(id(1))->free.size(), 2u);
    }
}

TEST_F(BoardViewTest, TheExportMenuOffersWhatTheBoardHoldsAndCopiesTheWritersText) {
    Board none = board(1, QStringLiteral("No shots"), LayoutKind::blank);
    none.scenes.clear();
    Board blankShots = board(2, QStringLiteral("Blank shots"));
    Board budgeted = board(3, QStringLiteral("Budgeted"));
    budgeted.scenes.at(0).shots.at(0).summary = QStringLiteral("Wide, \"dawn\"\non the pier");
    budgeted.sections.push_back(budgetSection());
    Board framed = board(4, QStringLiteral("Framed"));
    framed.scenes.at(0).shots.at(0).frame = MediaItem(id(72), QStringLiteral("frame.jpg"), 16.0 / 9, std::nullopt, false);
    struct Case {
        const char* name;
        int board;
        std::vector<std::pair<QString, bool>> items;
    };
    const QString csv = QStringLiteral("Copy shot list as CSV"), layout = QStringLiteral("Save as a layout…"),
                  budget = QStringLiteral("Copy budget for a spreadsheet"), rule = QStringLiteral("—"),
                  boardPdf = QStringLiteral("Board as PDF…"), shotsPdf = QStringLiteral("Shot list as PDF…"),
                  budgetPdf = QStringLiteral("Budget as PDF…"), move = QStringLiteral("Move to Another Computer…");
    // The shot list's PDF needs a shot with a summary or a frame; its CSV only a shot.
    const Case cases[] = {
        {"no shots", 1, {{boardPdf, true}, {shotsPdf, false}, {csv, false}, {rule, true}, {layout, true}, {rule, true}, {move, true}}},
        {"blank shots", 2, {{boardPdf, true}, {shotsPdf, false}, {csv, true}, {rule, true}, {layout, true}, {rule, true}, {move, true}}},
        {"budget", 3, {{boardPdf, true}, {shotsPdf, true}, {csv, true}, {rule, true}, {budgetPdf, true}, {budget, true},
                       {rule, true}, {layout, true}, {rule, true}, {move, true}}},
        {"a frame alone", 4, {{boardPdf, true}, {shotsPdf, true}, {csv, true}, {rule, true}, {layout, true}, {rule, true}, {move, true}}},
    };
    open({none, blankShots, budgeted, framed}, id(1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        model->setScreen(WendleModel::Screen::board(id(c.board)));
        settle();
        EXPECT_EQ(menuItems(bar().exportButton()), c.items);
    }
    model->setScreen(WendleModel::Screen::board(id(3)));
    settle();
    QApplication::clipboard()->clear();
    menuItems(bar().exportButton(), csv);
    EXPECT_EQ(QApplication::clipboard()->text(), ShotList::csv(budgeted.scenes));
    menuItems(bar().exportButton(), budget);
    EXPECT_EQ(QApplication::clipboard()->text(), budgeted.sections.back().budget->csv(QLocale()));
}

TEST_F(BoardViewTest, SaveAsALayoutOpensThePromptWithTheBoardsName) {
    open({board(1, QString())}, id(1));
    menuItems(bar().exportButton(), QStringLiteral("Save as a layout…"));
    auto* prompt = root->window()->findChild<SaveLayoutPrompt*>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->isVisible());
    EXPECT_EQ(prompt->nameField()->text(), QStringLiteral("My layout"));
    QTest::mouseClick(prompt->cancelButton(), Qt::LeftButton);
}

TEST_F(BoardViewTest, ABoardThatGoesWhileOpenSendsTheScreenHome) {
    open({board(1, QStringLiteral("One")), board(2, QStringLiteral("Two"))}, id(1));
    model->subBoards().deleteBoard(id(1));
    ASSERT_TRUE(waitFor([&] { return model->screen() == WendleModel::Screen::home(); }));
    EXPECT_TRUE(root->sidebarShown());
}

TEST_F(BoardViewTest, QuestionsNameWhatGoesAndEscapeDeletesNothing) {
    Board b = board(1, QStringLiteral("Launch film"));
    b.scenes.at(0).shots.at(0).summary = QStringLiteral("Drone over the bay");
    BoardSection& mood = *std::find_if(b.sections.begin(), b.sections.end(),
                                       [](const BoardSection& s) { return s.kind == SectionKind::moodboard; });
    mood.items.push_back(MediaItem(id(80), QStringLiteral("a.jpg"), 1.5, std::nullopt, false));
    const QUuid moodId = mood.id, shotId = b.scenes.at(0).shots.at(0).id;
    BoardSection& logisticsOnBoard = *std::find_if(b.sections.begin(), b.sections.end(),
                                                   [](const BoardSection& s) { return s.kind == SectionKind::logistics; });
    logisticsOnBoard.text["days"] = QStringLiteral("Two days in March");
    const BoardSection logistics = logisticsOnBoard;
    open({b}, id(1));

    struct Case {
        const char* name;
        std::function<void()> ask;
        QString title, message;
        std::function<bool()> asked;
        std::function<bool()> gone;
    };
    const Board& shown = *model->boardHandle(id(1));
    const Case cases[] = {
        {"shot", [&] { model->shots().setAskDeleteShot(shotId); }, QStringLiteral("Delete shot 01?"),
         QStringLiteral("Its words and photo go too, here and in the Shot list tab. Undo (Ctrl+Z) brings it back."),
         [&] { return bool(model->shots().askDeleteShot()); }, [&] { return model->board(id(1))->shots().size() < shown.shots().size(); }},
        {"section", [&] { model->sections().deleteSection(moodId, id(1)); }, QStringLiteral("Delete ") + mood.title + QStringLiteral("?"),
         BoardSections::sectionDeleteMessage(mood, b), [&] { return bool(model->sections().askDeleteSection()); },
         [&] { return model->board(id(1))->sections.size() < b.sections.size(); }},
        {"row", [&] { model->sections().setAskDeleteRow(ActiveBox{logistics.id, QStringLiteral("days"), false}); },
         QStringLiteral("Delete the Shoot days row?"),
         QStringLiteral("What's written in it goes too. Undo (Ctrl+Z) brings it back."),
         [&] { return bool(model->sections().askDeleteRow()); },
         [&] {
             for (const BoardSection& s : model->boardHandle(id(1))->sections)
                 if (s.id == logistics.id) return s.removedRows.value_or(std::vector<QString>{}) == std::vector<QString>{"days"};
             return false;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Board before = *model->boardHandle(id(1));
        c.ask();
        QMessageBox* box = question();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text(), c.title);
        EXPECT_EQ(box->informativeText(), c.message);
        EXPECT_EQ(box->escapeButton()->objectName(), QStringLiteral("cancel"));
        QTest::keyClick(box, Qt::Key_Escape);
        ASSERT_TRUE(waitFor([&] { return !c.asked(); }));
        EXPECT_EQ(*model->boardHandle(id(1)), before);
    }
    // Delete deletes, one undo step brings it back.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Board before = *model->boardHandle(id(1));
        c.ask();
        QMessageBox* box = question();
        ASSERT_NE(box, nullptr);
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("delete")), Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !c.asked() && root->presenter().presented() == nullptr; }));
        EXPECT_TRUE(c.gone());
        model->undo();
        EXPECT_EQ(model->boardHandle(id(1))->sections, before.sections);
        EXPECT_EQ(model->boardHandle(id(1))->scenes, before.scenes);
    }
}

// The row question names the row as the board screen calls it.
TEST(BoardWords, TheRowQuestionNamesItsRow) {
    const std::pair<const char*, const char*> rows[] = {
        {"days", "Delete the Shoot days row?"}, {"location", "Delete the Location row?"},
        {"talent", "Delete the Talent row?"},   {"kit", "Delete the Kit row?"},
        {"tone", "Delete the Tone row?"},       {"notes", "Delete this row?"},
    };
    for (const auto& [key, title] : rows) EXPECT_EQ(BoardWords::deleteRowTitle(QString::fromLatin1(key)), QString::fromLatin1(title)) << key;
}

// What the user wrote is shown as written, never read as markup: a project's
// name in the breadcrumb's tip, a section's title in its delete question.
TEST_F(BoardViewTest, NamesInTheBreadcrumbAndTheQuestionAreShownAsWritten) {
    const QString marked = QStringLiteral("<b>Cast</b> & <i>crew</i>");
    Board sub = child(2, QStringLiteral("Day one"), 1);
    BoardSection pictures(id(60), SectionKind::moodboard, marked);
    pictures.items.push_back(MediaItem(id(61), QStringLiteral("a.jpg"), 1.5, std::nullopt, false));
    sub.sections.push_back(pictures);
    open({board(1, marked, LayoutKind::blank), sub}, id(2));
    ASSERT_EQ(bar().crumbs().size(), 1);
    EXPECT_EQ(tipAsShown(bar().crumbs().front()->toolTip()), marked);

    model->sections().deleteSection(id(60), id(2));
    QMessageBox* box = question();
    ASSERT_NE(box, nullptr);
    const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    ASSERT_NE(label, nullptr);
    // A label of automatic format reads it as a tip does.
    const QString shown = label->textFormat() == Qt::PlainText ? label->text() : tipAsShown(label->text());
    EXPECT_EQ(shown, QStringLiteral("Delete ") + marked + QStringLiteral("?"));
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return !model->sections().askDeleteSection(); }));
}

// The delete question's title bar names the section as the user named it: a
// "[*]" kept rather than dropped as a not-saved mark, a line break read as a
// space rather than breaking the title.
TEST_F(BoardViewTest, TheDeleteQuestionsTitleBarNamesTheSectionAsItIsNamed) {
    struct Case {
        QString name, shown;
    };
    const Case cases[] = {
        {"Mood [*]", "Delete Mood [*]?"},
        {"Refs [*][*]", "Delete Refs [*][*]?"},
        {"Harbour\ndawn", "Delete Harbour dawn?"},
    };
    Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
    for (int i = 0; i < 3; ++i) {
        // Holding a picture, so deleting it asks first.
        BoardSection pictures(id(60 + i), SectionKind::moodboard, cases[i].name);
        pictures.items.push_back(MediaItem(id(70 + i), QStringLiteral("a.jpg"), 1.5, std::nullopt, false));
        b.sections.push_back(pictures);
    }
    open({b}, id(1));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].name.toStdString());
        model->sections().deleteSection(id(60 + i), id(1));
        QMessageBox* box = question();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(waitFor([&] { return box->isVisible() && box->windowHandle(); }));
        EXPECT_EQ(box->windowHandle()->title().toStdString(), cases[i].shown.toStdString());
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_TRUE(waitFor([&] { return !model->sections().askDeleteSection(); }));
    }
}

// A section's name is asked about in a box that stays on the screen with its
// buttons in reach: one long word (an address pasted in) read whole, broken
// where it must be; a pasted page of words by its start, cut with a mark.
TEST_F(BoardViewTest, ALongSectionNameKeepsItsQuestionOnTheScreen) {
    for (const LongName& n : longNames()) {
        SCOPED_TRACE(n.what);
        Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        BoardSection pictures(id(60), SectionKind::moodboard, n.text);
        pictures.items.push_back(MediaItem(id(61), QStringLiteral("a.jpg"), 1.5, std::nullopt, false));
        b.sections.push_back(pictures);
        root.reset();  // it holds the model the next open replaces
        open({b}, id(1));
        model->sections().deleteSection(id(60), id(1));
        QMessageBox* box = question();
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(waitFor([&] { return box->isVisible(); }));
        settle();
        const auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        ASSERT_NE(label, nullptr);
        // Every line of the question lies inside the box.
        EXPECT_LE(label->geometry().right(), box->rect().right());
        EXPECT_LE(label->sizeHint().width(), label->width());
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_TRUE(asksAboutLongName(*box, label->text(), QStringLiteral("Delete "), n, QStringLiteral("?")));
        QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("cancel")), Qt::LeftButton);
        EXPECT_TRUE(waitFor([&] { return !model->sections().askDeleteSection(); }));
        EXPECT_EQ(model->boardHandle(id(1))->sections.size(), b.sections.size());
    }
}

TEST_F(BoardViewTest, AnEmptyBoardInvitesTheHeroVideoUntilItsFirstCardOrSection) {
    Board empty = board(1, QStringLiteral("Blank"), LayoutKind::blank);
    empty.sections.clear();
    BoardView& view = open({empty}, id(1));
    BoardCanvas& canvas = *view.canvas();
    HeroHintItem* hint = canvas.boardScene().heroHint();
    ASSERT_TRUE(hint->isVisible());
    // The card holds its title and its line, wrapped at the card's width, whole.
    {
        using H = HeroHintItem;
        const double words = H::kCardWidth - 2 * H::kCardPadding - H::kCardSymbol - H::kCardSymbolGap;
        const QRectF line = QFontMetricsF(planningFont(12.5))
                                .boundingRect(QRectF(0, 0, words, 1000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                              CanvasWords::heroCardLine());
        ASSERT_GT(line.height(), QFontMetricsF(planningFont(12.5)).height());  // two lines at this width
        EXPECT_GE(hint->cardRect().height(),
                  2 * H::kCardPadding + QFontMetricsF(planningFont(14, QFont::DemiBold)).height() + line.height());
    }

    QStringList offered{QString(), dir.filePath(QStringLiteral("hero.mov"))};
    canvas.setMovieChooser([&] { return offered.takeFirst(); });
    model->setCamera({hint->cardRect().center().x(), hint->cardRect().center().y()});
    settle();
    const QPoint card = canvas.viewportPoint({hint->cardRect().center().x(), hint->cardRect().center().y()}).toPoint();
    // The card says what a click does; the words above it, which a click
    // passes through to the board, say nothing of the sort.
    const auto helpAt = [&](QPoint at) {
        QTest::mouseMove(canvas.viewport(), at);
        settle();
        QHelpEvent help(QEvent::ToolTip, at, canvas.viewport()->mapToGlobal(at));
        QApplication::sendEvent(canvas.viewport(), &help);
        const QString said = QToolTip::isVisible() ? QToolTip::text() : QString();
        QToolTip::hideText();
        EXPECT_TRUE(waitFor([] { return !QToolTip::isVisible(); }));
        return said;
    };
    EXPECT_EQ(helpAt(card), CanvasWords::heroCardTip());
    const QPointF title = hint->mapToScene(QPointF(HeroHintItem::kWidth / 2, 58));
    EXPECT_EQ(helpAt(canvas.viewportPoint({title.x(), title.y()}).toPoint()), QString());
    // Cancelled, then chosen.
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, card);
    EXPECT_TRUE(calls->names.filter(QStringLiteral("startVideo")).isEmpty());
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, card);
    EXPECT_EQ(calls->names.filter(QStringLiteral("startVideo")), QStringList{QStringLiteral("startVideo hero.mov hero")});

    // Files dragged anywhere over the canvas light the card until they leave.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(dir.filePath(QStringLiteral("clip.mov")))});
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(canvas.viewport(), &enter);
    EXPECT_TRUE(hint->lit());
    QDragLeaveEvent leave;
    QApplication::sendEvent(canvas.viewport(), &leave);
    EXPECT_FALSE(hint->lit());

    model->cards().addCard(FreeKind::note, Point{100, 100}, id(1));
    EXPECT_FALSE(hint->isVisible());
    model->update(id(1), [&](Board& b) {
        b.free.clear();
        b.sections.push_back(BoardSection(id(60), SectionKind::idea, QStringLiteral("Idea")));
    });
    EXPECT_FALSE(hint->isVisible());
    model->update(id(1), [&](Board& b) { b.sections.clear(); });
    EXPECT_TRUE(hint->isVisible());

    // On the other computer the board takes no video, no card and no file:
    // nothing invites one, and a click where the card was opens no chooser.
    int askedAway = 0;
    canvas.setMovieChooser([&] {
        ++askedAway;
        return QString();
    });
    model->handoff().setAway(id(1), BoardAway{Date::now()});
    settle();
    EXPECT_FALSE(hint->isVisible());
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, card);
    EXPECT_EQ(askedAway, 0);
    model->handoff().setAway(id(1), std::nullopt);
    settle();
    EXPECT_TRUE(hint->isVisible());
}

// The hero video card is a button the keyboard reaches too: Tab from the
// canvas stops on it, Space and Return open the chooser, and Tab goes on past
// it; a click elsewhere on the board takes the keyboard off it.
TEST_F(BoardViewTest, TheHeroVideoCardIsReachedAndPressedFromTheKeyboard) {
    Board empty = board(1, QStringLiteral("Blank"), LayoutKind::blank);
    empty.sections.clear();
    empty.away = BoardAway{Date::now()};
    BoardView& view = open({empty}, id(1));
    BoardCanvas& canvas = *view.canvas();
    HeroHintItem* hint = canvas.boardScene().heroHint();
    int asked = 0;
    QStringList offered{QString(), dir.filePath(QStringLiteral("hero.mov"))};
    canvas.setMovieChooser([&] {
        ++asked;
        return offered.takeFirst();
    });
    const auto tab = [&] {
        canvas.setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(waitFor([&] { return canvas.hasFocus(); }));
        QTest::keyClick(&canvas, Qt::Key_Tab);
        settle();
    };
    tab();
    EXPECT_FALSE(hint->hasFocus()) << "no stop on a board away";

    model->handoff().setAway(id(1), std::nullopt);
    settle();
    ASSERT_TRUE(hint->isVisible());
    tab();
    ASSERT_TRUE(hint->hasFocus());
    QTest::keyClick(&canvas, Qt::Key_Space);  // cancelled
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(calls->names.filter(QStringLiteral("startVideo")).isEmpty());
    ASSERT_TRUE(hint->hasFocus());
    QTest::keyClick(&canvas, Qt::Key_Tab);
    settle();
    EXPECT_FALSE(hint->hasFocus()) << "Tab goes on past the card";
    EXPECT_TRUE(canvas.boardScene().titleItem()->typing()) << "to the board's name";
    QTest::keyClick(&canvas, Qt::Key_Tab);
    settle();

    // A click on the board elsewhere takes the keyboard off the card: Space pans again.
    tab();
    ASSERT_TRUE(hint->hasFocus());
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(hint->hasFocus());
    QTest::keyClick(&canvas, Qt::Key_Space);
    EXPECT_EQ(asked, 1);

    tab();
    ASSERT_TRUE(hint->hasFocus());
    QTest::keyClick(&canvas, Qt::Key_Return);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(calls->names.filter(QStringLiteral("startVideo")), QStringList{QStringLiteral("startVideo hero.mov hero")});
}

// A board away on the other computer is only looked at: a section clicked
// there and Delete pressed ask nothing and take nothing off.
TEST_F(BoardViewTest, DeleteOnABoardAwayAsksNothing) {
    Board b = board(1, QStringLiteral("Launch film"));
    BoardSection& mood = *std::find_if(b.sections.begin(), b.sections.end(),
                                       [](const BoardSection& s) { return s.kind == SectionKind::moodboard; });
    mood.items.push_back(MediaItem(id(80), QStringLiteral("a.jpg"), 1.5, std::nullopt, false));
    const QUuid moodId = mood.id;
    b.away = BoardAway{Date::now()};
    BoardView& view = open({b}, id(1));
    BoardCanvas& canvas = *view.canvas();
    const Board before = *model->board(id(1));
    const Rect frame = sectionFrames(before.sections, before).value(moodId);
    const Point strip{frame.minX() + 40, frame.minY() + 10};
    model->setCamera(strip);
    settle();
    QTest::mouseClick(canvas.viewport(), Qt::LeftButton, {}, canvas.viewportPoint(strip).toPoint());
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        QTest::keyClick(&canvas, key);
        settle();
        EXPECT_FALSE(model->sections().askDeleteSection());
        EXPECT_EQ(root->presenter().presented(), nullptr);
    }
    EXPECT_EQ(*model->board(id(1)), before);
}

// Files dragged over a board away on the other computer are refused, and let
// go there they start nothing: a movie no video job, a picture no card, and
// nothing is said, changed or kept to undo. A board taken away while files
// are dragged over it refuses them when they are let go.
TEST_F(BoardViewTest, FilesDraggedOverABoardAwayAreRefused) {
    // No sections: what is let go lands on the canvas itself, which on a
    // board here would start a video job or take the picture.
    Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
    b.sections.clear();
    BoardView& view = open({b}, id(1));
    BoardCanvas& canvas = *view.canvas();
    const QString movie = dir.filePath(QStringLiteral("clip.mov"));
    const QString still = dir.filePath(QStringLiteral("still.jpg"));
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    ASSERT_TRUE(picture.save(still, "JPG"));
    QFile clip(movie);
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    clip.write(QByteArray(2048, 'v'));
    clip.close();
    const QPoint at = canvas.viewport()->rect().center();
    const auto filesOf = [](const QStringList& files) {
        QList<QUrl> urls;
        for (const QString& file : files) urls << QUrl::fromLocalFile(file);
        return urls;
    };
    std::size_t steps = 0;
    const auto letGo = [&](QMimeData& data) {
        const Board before = *model->board(id(1));
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas.viewport(), &drop);
        EXPECT_FALSE(drop.isAccepted());
        settle();
        // A picture taken would be stored first, off the GUI thread: it would have landed by now.
        EXPECT_TRUE(waitFor([&] { return !model->pictures().photoLandings().busy(); }));
        EXPECT_FALSE(model->videos().video());
        EXPECT_TRUE(calls->names.filter(QStringLiteral("startVideo")).isEmpty());
        EXPECT_FALSE(model->problem().has_value()) << model->problem().value_or(QString()).toStdString();
        EXPECT_EQ(root->presenter().presented(), nullptr);
        EXPECT_EQ(*model->board(id(1)), before);
        EXPECT_EQ(undoSteps(*model, 1), steps);
    };
    {
        SCOPED_TRACE("taken away during the drag");
        QMimeData data;
        data.setUrls(filesOf({movie, still}));
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas.viewport(), &enter);
        ASSERT_TRUE(enter.isAccepted()) << "a board here takes files";
        model->update(id(1), [](Board& away) { away.away = BoardAway{Date::now()}; });
        ASSERT_TRUE(model->isAway(id(1)));
        steps = undoSteps(*model, 1);
        letGo(data);
    }
    for (const QStringList& files : {QStringList{movie, still}, QStringList{still}}) {
        SCOPED_TRACE("away when the drag came: " + files.join(u' ').toStdString());
        QMimeData data;
        data.setUrls(filesOf(files));
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas.viewport(), &enter);
        EXPECT_FALSE(enter.isAccepted());
        letGo(data);
    }
}

namespace {

// The application given one accent for every state, as some desktops give
// it, while this lasts.
const QColor kAccent(0, 122, 255);
struct EveryStateAccent {
    EveryStateAccent() {
        QPalette accented = before;
        accented.setColor(QPalette::Highlight, kAccent);
        QApplication::setPalette(accented);
    }
    ~EveryStateAccent() { QApplication::setPalette(before); }
    const QPalette before = QApplication::palette();
};
// How many of the button's pixels are drawn in that accent.
int accentIn(QWidget& button) {
    const QImage drawn = button.grab().toImage();
    int n = 0;
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x) {
            const QColor c = drawn.pixelColor(x, y);
            n += std::abs(c.red() - kAccent.red()) + std::abs(c.green() - kAccent.green()) +
                     std::abs(c.blue() - kAccent.blue()) < 60;
        }
    return n;
}

}  // namespace

// The shot list of a board on the other computer is only read here: it
// scrolls, switches between table and storyboard and copies, while its add
// buttons and its scenes take nothing and are passed over by Tab. Before, the
// whole list was off: a wheel left it at its first screen and the storyboard
// could not be seen. Home again with the tab open, it takes a new scene.
TEST_F(BoardViewTest, TheShotsTabOfABoardAwayIsReadButTakesNothing) {
    Board b = plannedBoard(1, QStringLiteral("Launch film"), {12, 12});
    b.away = BoardAway{Date::now()};
    BoardView& view = open({b}, id(1));
    model->setTab(WendleModel::BoardTab::shots);
    settle();
    ShotListView& shots = *view.shotList();
    ASSERT_TRUE(shots.isVisible());
    QScrollArea& scroll = *shots.scrollArea();
    ASSERT_GT(scroll.verticalScrollBar()->maximum(), 0) << "the list runs past the window";
    const QPoint at = scroll.viewport()->rect().center();
    QWheelEvent wheel(at, scroll.viewport()->mapToGlobal(at), QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(scroll.viewport(), &wheel);
    EXPECT_GT(scroll.verticalScrollBar()->value(), 0) << "a wheel scrolls the list";
    // The scenes' own "Add a shot" rows and tiles are drawn without the accent
    // that invites a click, also where the desktop gives one accent for every state.
    const EveryStateAccent accent;
    EXPECT_EQ(accentIn(*shots.scenes().front()->addButton()), 0);
    QTest::mouseClick(shots.storyboardButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(shots.storyboard());
    EXPECT_EQ(accentIn(*shots.scenes().front()->addButton()), 0);
    QTest::mouseClick(shots.tableButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(shots.storyboard());

    const Board before = *model->board(id(1));
    for (QPushButton* add : {shots.addShotButton(), shots.addSceneButton(), shots.footButton()}) {
        EXPECT_FALSE(add->isEnabled()) << add->text().toStdString();
        QTest::mouseClick(add, Qt::LeftButton);
    }
    for (SceneBlock* scene : shots.scenes()) EXPECT_FALSE(scene->isEnabled());
    settle();
    EXPECT_EQ(*model->board(id(1)), before);
    EXPECT_FALSE(model->shots().addShot());
    // Tab goes round the screen's live controls only: the list's copy button among them.
    std::set<QWidget*> stops;
    shots.copyButton()->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 30 && QApplication::focusWidget(); ++i) {
        stops.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_TRUE(stops.count(shots.copyButton()));
    for (QWidget* stop : stops)
        EXPECT_FALSE(shots.scenes().front()->isAncestorOf(stop) || stop == shots.addSceneButton() ||
                     stop == shots.addShotButton() || stop == shots.footButton())
            << stop->metaObject()->className() << " " << stop->objectName().toStdString();

    model->handoff().setAway(id(1), std::nullopt);
    settle();
    EXPECT_TRUE(shots.addSceneButton()->isEnabled());
    EXPECT_TRUE(shots.scenes().front()->isEnabled());
    EXPECT_GT(accentIn(*shots.scenes().front()->addButton()), 0);
    QTest::mouseClick(shots.addSceneButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(model->board(id(1))->scenes.size(), 3u);
}

// An empty shot list on a board away offers no adding: its "Add a shot" and
// "Add a scene" are off, "Add a shot" no longer drawn in the accent fill, and
// both come on once the board is home.
TEST_F(BoardViewTest, TheEmptyShotListOfABoardAwayOffersNoAdding) {
    Board b = board(1, QStringLiteral("Launch film"));
    b.scenes.clear();
    b.away = BoardAway{Date::now()};
    BoardView& view = open({b}, id(1));
    const EveryStateAccent accent;
    model->setTab(WendleModel::BoardTab::shots);
    settle();
    ASSERT_TRUE(view.shotList()->emptyState()->isVisible());
    auto* shot = view.shotList()->emptyState()->findChild<QPushButton*>(QStringLiteral("emptyAddShot"));
    auto* scene = view.shotList()->emptyState()->findChild<QPushButton*>(QStringLiteral("emptyAddScene"));
    ASSERT_TRUE(shot && scene);
    for (QPushButton* add : {shot, scene}) {
        EXPECT_FALSE(add->isEnabled()) << add->text().toStdString();
        QTest::mouseClick(add, Qt::LeftButton);
    }
    settle();
    EXPECT_FALSE(model->shots().addShot());
    EXPECT_TRUE(model->board(id(1))->scenes.empty());
    EXPECT_EQ(accentIn(*shot), 0) << "drawn as if it took a click";

    model->handoff().setAway(id(1), std::nullopt);
    settle();
    EXPECT_GT(accentIn(*shot), 0);
    QTest::mouseClick(shot, Qt::LeftButton);
    settle();
    EXPECT_TRUE(model->shots().addShot());
}
