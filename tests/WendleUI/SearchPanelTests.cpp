#include "PlanningFixture.h"

#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/Pictures/PictureWordReader.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/RichText/RichTextView.h"
#include "WendleUI/Search/SearchPanel.h"
#include "WendleUI/Search/SearchRow.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSemaphore>
#include <QTest>
#include <QToolButton>
#include <algorithm>
#include <atomic>

using namespace wendle;
using namespace PlanningFixture;

namespace {

constexpr int kMatching = 57;

// Every picture holds the same words; counts how many were read.
class InvoiceReader : public PictureWordReader {
public:
    QString read(const QByteArray&) override {
        ++reads;
        return QStringLiteral("INVOICE 2025 harbour fees");
    }
    std::atomic<int> reads = 0;
};

// The board screen over a board of 57 notes whose titles hold "Harbour"
// (card n at x 100 + n, y 40 n) and one note that matches nothing.
class SearchPanelTest : public PlanningTest {
protected:
    static Board harbourBoard() {
        Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        b.sections.clear();
        for (int n = 1; n <= kMatching; ++n)
            b.free.push_back(FreeCard(id(100 + n), FreeKind::note, 100 + n, 40.0 * n, 240, QStringLiteral("text"),
                                      QStringLiteral("Harbour call %1").arg(n)));
        b.free.push_back(FreeCard(id(99), FreeKind::note, 900, 40, 240, QStringLiteral("Lens list")));
        return b;
    }
    void open(const std::vector<Board>& boards) {
        if (!model) makeModel(boards);
        model->setScreen(WendleModel::Screen::board(boards.front().id));
        view = std::make_unique<BoardView>(*model);
        showAt(*view, {1100, 900});
        view->showBoard(boards.front().id);
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
        view->canvas()->setFocus();
        settle();
    }
    void TearDown() override { view.reset(); }
    SearchPanel* panel() const { return view->searchPanel(); }
    // Ctrl+F pressed on the board, as the user presses it.
    SearchPanel& openByKeys() {
        view->canvas()->setFocus();
        QTest::keyClick(view->canvas(), Qt::Key_F, Qt::ControlModifier);
        settle();
        EXPECT_TRUE(model->search().searching());
        EXPECT_NE(panel(), nullptr);
        return *panel();
    }
    // The panel open on "harbour", its first hit gone to with Return (card 101 picked).
    SearchPanel& atFirstHarbourHit() {
        open({harbourBoard()});
        SearchPanel& shown = openByKeys();
        type(QStringLiteral("harbour"));
        QTest::keyClick(shown.field(), Qt::Key_Return);
        settle();
        return shown;
    }
    void type(const QString& query) {
        panel()->field()->clear();
        // What no key types (an emoji) comes from the input method, committed whole.
        const bool keys = std::all_of(query.begin(), query.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (keys) {
            QTest::keyClicks(panel()->field(), query);
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(query);
            QApplication::sendEvent(panel()->field(), &commit);
        }
        found();
    }
    // Waits until the board search has the hits for what was asked last, and the panel shows them.
    void found() const {
        EXPECT_TRUE(waitFor([&] { return !model->search().finding(); }));
        settle();
    }
    // Waits until the panel is gone and the model's search is off.
    bool closed() const {
        return waitFor([&] { return !model->search().searching() && !panel() && !view->findChild<SearchPanel*>(); });
    }

    std::unique_ptr<BoardView> view;
};

TEST_F(SearchPanelTest, CtrlFShowsThePanelOverTheCanvasAndEscapeOrCloseTakesItAway) {
    open({harbourBoard()});
    for (const bool byEscape : {true, false}) {
        SearchPanel& shown = openByKeys();
        EXPECT_TRUE(shown.isVisible());
        EXPECT_EQ(shown.parentWidget(), view->canvas());
        EXPECT_EQ(shown.width(), SearchPanel::kWidth);
        EXPECT_EQ(shown.y(), 60);
        EXPECT_NEAR(shown.geometry().center().x(), view->canvas()->width() / 2, 1);
        EXPECT_EQ(QApplication::focusWidget(), shown.field()) << "typing goes straight into the field";
        EXPECT_EQ(shown.field()->text(), "") << "made anew: the query starts empty";
        EXPECT_EQ(shown.field()->placeholderText(), "Search this board");
        type(QStringLiteral("harbour"));
        ASSERT_FALSE(shown.rows().empty());
        if (byEscape) QTest::keyClick(shown.field(), Qt::Key_Escape);
        else QTest::mouseClick(shown.closeButton(), Qt::LeftButton);
        EXPECT_TRUE(closed());
        EXPECT_EQ(model->selection(), std::nullopt) << "closing picks nothing";
    }
    // Pressed again while open, Ctrl+F gives the field back the keyboard.
    SearchPanel& again = openByKeys();
    view->canvas()->setFocus();
    QTest::keyClick(view->canvas(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_EQ(view->searchPanel(), &again);
    EXPECT_EQ(QApplication::focusWidget(), again.field());
    // The shot list hides it; the board tab brings back a fresh one.
    type(QStringLiteral("harbour"));
    model->setTab(WendleModel::BoardTab::shots);
    settle();
    EXPECT_TRUE(waitFor([&] { return !view->findChild<SearchPanel*>(); }));
    model->setTab(WendleModel::BoardTab::board);
    settle();
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->field()->text(), "");
}

// Ctrl+F while a note is being written opens the panel too, its field taking
// the keyboard; the note keeps what was written in it.
TEST_F(SearchPanelTest, CtrlFWhileWritingInANoteOpensThePanel) {
    open({harbourBoard()});
    model->setEditing(id(99));
    settle();
    QGraphicsScene* scene = view->canvas()->scene();
    ASSERT_TRUE(waitFor([&] { return dynamic_cast<RichTextView*>(scene->focusItem()) && view->canvas()->hasFocus(); }));
    QTest::keyClick(view->canvas(), Qt::Key_F, Qt::ControlModifier);
    settle();
    EXPECT_TRUE(model->search().searching());
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), panel()->field());
    EXPECT_EQ(model->boardHandle(id(1))->free.back().text, QStringLiteral("Lens list"));
}

TEST_F(SearchPanelTest, FortyOfFiftySevenHitsScrollAndReturnGoesToTheFirst) {
    open({harbourBoard()});
    model->setZoom(0.3);
    model->setCamera({2000, 2000});
    SearchPanel& shown = openByKeys();
    type(QStringLiteral("HARBOUR"));
    ASSERT_EQ(shown.rows().size(), std::size_t(SearchPanel::kMostRows));
    EXPECT_EQ(shown.rows().front()->kind(), "Note");
    EXPECT_EQ(shown.rows().front()->text(), "Harbour call 1");
    EXPECT_EQ(shown.rows().back()->text(), "Harbour call 40");
    EXPECT_TRUE(shown.showsResults());
    EXPECT_FALSE(shown.nothingFound()->isVisible());
    EXPECT_EQ(shown.list()->height(), SearchPanel::kListHeight);
    EXPECT_GT(shown.list()->verticalScrollBar()->maximum(), 0) << "the rest scrolls";

    QTest::keyClick(shown.field(), Qt::Key_Return);
    settle();
    EXPECT_EQ(model->selection(), std::optional<QUuid>(id(101)));
    EXPECT_EQ(model->camera(), (Point{101 + 120, 40 + 60}));
    EXPECT_DOUBLE_EQ(model->zoom(), 0.75);
    EXPECT_TRUE(model->search().searching()) << "a card hit leaves the panel open";
    ASSERT_EQ(view->searchPanel(), &shown);
    EXPECT_EQ(shown.field()->text(), "HARBOUR");

    // A click on a row far down the list goes to its card.
    SearchRow* row = shown.rows()[33];
    shown.list()->ensureWidgetVisible(row);
    settle();
    ASSERT_TRUE(row->visibleRegion().boundingRect().contains(row->rect().center()));
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    settle();
    EXPECT_EQ(model->selection(), std::optional<QUuid>(id(134)));
    EXPECT_EQ(model->camera(), (Point{134 + 120, 40 * 34 + 60}));
    EXPECT_EQ(view->searchPanel(), &shown);
}

// Under two characters, after spaces at the ends are left out, only the
// field shows; a query that matches nothing shows the rule and "Nothing found".
TEST_F(SearchPanelTest, WhatShowsBelowTheFieldFollowsTheQuery) {
    open({harbourBoard()});
    SearchPanel& shown = openByKeys();
    const struct {
        const char* query;
        bool results;
        std::size_t rows;
    } cases[] = {{"", false, 0}, {"h", false, 0}, {"  ", false, 0}, {" h ", false, 0}, {"🎬", false, 0},
                 {"zebra", true, 0}, {" lens ", true, 1}, {"call 57", true, 1}, {"🎬🎬", true, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        type(QString::fromUtf8(c.query));
        EXPECT_EQ(shown.showsResults(), c.results);
        EXPECT_EQ(shown.rows().size(), c.rows);
        EXPECT_EQ(shown.nothingFound()->isVisibleTo(&shown), c.results && c.rows == 0);
        EXPECT_EQ(shown.list()->isVisibleTo(&shown), c.rows > 0);
    }
    EXPECT_EQ(shown.nothingFound()->text(), "Nothing found");
    // Return with nothing found changes nothing and keeps the panel open.
    type(QStringLiteral("zebra"));
    QTest::keyClick(shown.field(), Qt::Key_Return);
    settle();
    EXPECT_EQ(model->selection(), std::nullopt);
    EXPECT_EQ(view->searchPanel(), &shown);
    // A board edit shows at once.
    model->cards().updateCard(id(99), id(1), [](FreeCard& c) { c.text = QStringLiteral("zebra crossing"); });
    found();
    ASSERT_EQ(shown.rows().size(), 1u);
    EXPECT_EQ(shown.rows().front()->text(), "zebra crossing");
}

// The hits are looked for in the background: until they come the panel shows
// neither rows nor "Nothing found", and Return pressed meanwhile goes to the
// first hit once they land.
TEST_F(SearchPanelTest, ReturnBeforeTheHitsHaveComeGoesToTheFirstWhenTheyLand) {
    open({harbourBoard()});
    auto entered = std::make_shared<QSemaphore>();
    auto release = std::make_shared<QSemaphore>();
    model->search().setRunStart([entered, release] {
        entered->release();
        release->tryAcquire(1, 30'000);  // a fail-safe only
    });
    SearchPanel& shown = openByKeys();
    QTest::keyClicks(shown.field(), QStringLiteral("harbour"));
    ASSERT_TRUE(entered->tryAcquire(1, 30'000)) << "a search is held on the worker";
    settle();
    EXPECT_TRUE(shown.rows().empty());
    EXPECT_FALSE(shown.nothingFound()->isVisibleTo(&shown)) << "not found yet is not nothing found";
    QTest::keyClick(shown.field(), Qt::Key_Return);
    settle();
    EXPECT_EQ(model->selection(), std::nullopt);
    release->release(100);
    ASSERT_TRUE(waitFor([&] { return model->selection() == std::optional<QUuid>(id(101)); }));
    EXPECT_EQ(model->camera(), (Point{101 + 120, 40 + 60}));
    ASSERT_EQ(view->searchPanel(), &shown);
    EXPECT_EQ(shown.rows().size(), std::size_t(SearchPanel::kMostRows));
    model->search().setRunStart({});
}

// Tab and Shift+Tab go round the panel: the field, the close button, then the
// rows, whose Return chooses that row's hit. They pick nothing on the board
// beneath and never move its camera.
TEST_F(SearchPanelTest, TabGoesRoundThePanelAndPicksNothingOnTheBoard) {
    SearchPanel& shown = atFirstHarbourHit();
    ASSERT_EQ(model->selection(), std::optional<QUuid>(id(101)));
    const Point camera = model->camera();
    const auto tab = [&](bool back) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, back ? Qt::ShiftModifier : Qt::NoModifier);
        settle();
        EXPECT_EQ(model->selection(), std::optional<QUuid>(id(101))) << "Tab picks nothing on the board";
        EXPECT_EQ(model->camera(), camera);
        return QApplication::focusWidget();
    };
    EXPECT_EQ(tab(false), shown.closeButton());
    EXPECT_EQ(tab(false), shown.rows()[0]);
    EXPECT_EQ(tab(false), shown.rows()[1]);
    EXPECT_EQ(tab(true), shown.rows()[0]);
    EXPECT_EQ(tab(false), shown.rows()[1]);
    QTest::keyClick(shown.rows()[1], Qt::Key_Return);
    settle();
    EXPECT_EQ(model->selection(), std::optional<QUuid>(id(102)));
    // The row the keyboard reaches is scrolled into sight, coming into the
    // list from the field or the close button too.
    const auto inSight = [&](const QWidget* row) {
        const QWidget* port = shown.list()->viewport();
        return QRect(QPoint(0, 0), port->size()).contains(QRect(row->mapTo(port, QPoint(0, 0)), row->size()));
    };
    // Shift+Tab from the field goes round to the last row.
    shown.focusField();
    EXPECT_EQ(QApplication::focusWidget(), shown.field());
    QTest::keyClick(shown.field(), Qt::Key_Tab, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), shown.rows().back());
    EXPECT_TRUE(inSight(shown.rows().back()));
    EXPECT_EQ(model->selection(), std::optional<QUuid>(id(102)));
    // Tab from the close button to the first row, the list scrolled to its end.
    shown.closeButton()->setFocus(Qt::TabFocusReason);
    shown.list()->verticalScrollBar()->setValue(shown.list()->verticalScrollBar()->maximum());
    ASSERT_FALSE(inSight(shown.rows().front()));
    QTest::keyClick(shown.closeButton(), Qt::Key_Tab);
    settle();
    EXPECT_EQ(QApplication::focusWidget(), shown.rows().front());
    EXPECT_TRUE(inSight(shown.rows().front()));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(closed());
}

// The keyboard on a row or the close button stays in the panel: Delete and
// Backspace (to mend the query, say) never take the card just gone to off
// the board beneath, and the arrows go through the rows without moving it.
TEST_F(SearchPanelTest, KeysOnTheRowsNeverActOnTheBoardBeneath) {
    SearchPanel& shown = atFirstHarbourHit();
    ASSERT_EQ(model->selection(), std::optional<QUuid>(id(101)));
    const Board before = *model->boardHandle(id(1));
    const Point camera = model->camera();
    const auto press = [&](QWidget* on, Qt::Key key) {
        SCOPED_TRACE(std::string(on->metaObject()->className()) + " key " + std::to_string(key));
        QTest::keyClick(on, key);
        settle();
        EXPECT_TRUE(*model->boardHandle(id(1)) == before) << "the board is as it was";
        EXPECT_EQ(model->selection(), std::optional<QUuid>(id(101)));
        EXPECT_EQ(model->camera(), camera);
    };
    QTest::keyClick(shown.field(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), shown.closeButton());
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) press(shown.closeButton(), key);
    QTest::keyClick(shown.closeButton(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), shown.rows()[0]);
    for (const Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Down, Qt::Key_Right, Qt::Key_Up, Qt::Key_Left})
        press(QApplication::focusWidget(), key);
    EXPECT_TRUE(shown.isAncestorOf(QApplication::focusWidget())) << "the keyboard is still in the panel";
}

// A click on a hit, or on the panel beside its controls, leaves the keyboard
// in the field: the typing goes on mending the query, and Backspace never
// reaches the board to delete the card just gone to.
TEST_F(SearchPanelTest, AClickInThePanelLeavesTheTypingInTheField) {
    open({harbourBoard()});
    SearchPanel& shown = openByKeys();
    type(QStringLiteral("harbour call 3"));
    ASSERT_EQ(shown.rows().size(), 11u) << "calls 3 and 30 to 39";
    SearchRow* row = shown.rows().front();
    QTest::mouseClick(row, Qt::LeftButton, {}, row->rect().center());
    settle();
    ASSERT_EQ(model->selection(), std::optional<QUuid>(id(103)));
    const std::size_t cards = model->boardHandle(id(1))->free.size();
    // After the row: the magnifying glass, the header's margin above the field.
    const QPoint beside[] = {QPoint(20, 20), QPoint(SearchPanel::kWidth / 2, 3)};
    QString query = shown.field()->text();
    for (int click = 0; click < 3; ++click) {
        SCOPED_TRACE(click);
        if (click > 0) QTest::mouseClick(&shown, Qt::LeftButton, {}, beside[click - 1]);
        settle();
        EXPECT_EQ(QApplication::focusWidget(), shown.field());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        found();
        query.chop(1);
        EXPECT_EQ(shown.field()->text(), query);
        EXPECT_EQ(model->boardHandle(id(1))->free.size(), cards) << "no card was deleted";
        EXPECT_EQ(model->selection(), std::optional<QUuid>(id(103)));
    }
}

// A row's text wraps at words onto two lines at most; a text that goes on
// ends its second line in "…".
TEST(SearchRow, TextWrapsOntoTwoLinesAtMost) {
    QString words;
    for (int i = 0; i < 20; ++i) words += QStringLiteral("sandbank tides and pier ");
    const struct {
        QString text;
        int lines;
        bool cut;
    } cases[] = {{QStringLiteral("Harbour call 1"), 1, false},
                 {words.left(70) + QStringLiteral("lighthouse"), 2, false},
                 {words, 2, true}};
    for (const auto& c : cases) {
        SearchRow row(QStringLiteral("Note"), c.text);
        const QStringList lines = row.shownLines(SearchPanel::kWidth);
        EXPECT_EQ(lines.size(), c.lines) << c.text.toStdString();
        EXPECT_EQ(lines.last().endsWith(QStringLiteral("…")), c.cut) << c.text.toStdString();
        EXPECT_TRUE(c.text.startsWith(lines.first()));
    }
    SearchRow one(QStringLiteral("Note"), cases[0].text), two(QStringLiteral("Note"), words);
    EXPECT_GT(two.heightForWidth(SearchPanel::kWidth), one.heightForWidth(SearchPanel::kWidth));
}

// A break of any kind in a hit's text (a line separator pasted into a note,
// a paragraph separator, a carriage return) shows as a space, as a line feed
// does: drawn inside a row's line, a break would put words over the next.
TEST(SearchRow, EveryKindOfLineBreakShowsAsASpace) {
    for (const QChar gap : {QChar(u'\n'), QChar(u'\r'), QChar(u'\v'), QChar(u'\f'), QChar(0x85), QChar(QChar::LineSeparator),
                            QChar(QChar::ParagraphSeparator)}) {
        SearchRow row(QStringLiteral("Note"), QStringLiteral("call sheet%1crew list%1more").arg(gap));
        EXPECT_EQ(row.shownLines(SearchPanel::kWidth), QStringList{QStringLiteral("call sheet crew list more")})
            << "break U+" << QString::number(gap.unicode(), 16).toStdString();
    }
}

// Showing the panel starts reading the words in the board's pictures; they
// reach the open panel when the run ends, and a second opening reads nothing again.
TEST_F(SearchPanelTest, WordsInPicturesAreReadWhenThePanelShows) {
    auto store = std::make_shared<Storage>(dir.path() + QStringLiteral("/store"), dir.path());
    Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
    b.sections.clear();
    FreeCard slide(id(10), FreeKind::image, 100, 100, 240, QString());
    slide.media = MediaItem(id(11), store->saveMedia("not really a picture", QStringLiteral("png")), 1.5, std::nullopt, false);
    b.free = {slide};
    store->saveBoards({b});
    auto reader = std::make_shared<InvoiceReader>();
    WendleModel::Setup setup;
    setup.pictureWords = reader;
    model = std::make_unique<WendleModel>(store, std::move(setup));
    open({b});
    EXPECT_EQ(reader->reads, 0) << "nothing is read before the panel shows";
    SearchPanel& shown = openByKeys();
    type(QStringLiteral("invoice"));
    ASSERT_TRUE(waitFor([&] { return shown.rows().size() == 1; }));
    EXPECT_EQ(shown.rows().front()->kind(), "Words in a picture");
    EXPECT_EQ(shown.rows().front()->text(), "INVOICE 2025 harbour fees");
    QTest::keyClick(shown.field(), Qt::Key_Escape);
    ASSERT_TRUE(closed());
    openByKeys();
    settle();
    EXPECT_EQ(reader->reads, 1);
}

}  // namespace
