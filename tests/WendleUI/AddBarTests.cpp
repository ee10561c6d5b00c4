#include "PlanningFixture.h"

#include "WendleModel/Lines/BoardLines.h"
#include "WendleUI/Board/AddBar.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Board/PresetRow.h"
#include "WendleUI/Board/PresetsPanel.h"
#include "WendleUI/Small/PlanningLabel.h"
#include "WendleUI/ToolBar/ToolButton.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/PictureTile.h"

#include <QApplication>
#include <QDropEvent>
#include <QFontMetricsF>
#include <QMimeData>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWindow>
#include <set>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// The board screen with its add bar over a blank board; the movie chooser
// and colour panel recorded.
class AddBarTest : public PlanningTest {
protected:
    void open(std::vector<BoardSection> sections = {}, std::vector<TrashItem> trash = {}) {
        Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        b.sections = std::move(sections);
        if (!trash.empty()) b.trash = std::move(trash);
        WendleModel& m = makeModel({b});
        m.setScreen(WendleModel::Screen::board(b.id));
        view = std::make_unique<BoardView>(m);
        showAt(*view, {1100, 900});
        view->showBoard(b.id);
        ToolUse::Reach reach;
        reach.chooseMovie = [this] { return movie; };
        reach.chooseColour = [this](const QUuid& card, const QUuid&) { panelFor.push_back(card); };
        bar().setReach(reach);
        view->canvas()->setToolDrop([this, reach](const QString& tag, Point at) {
            ToolUse::useTool(tag, at, *model, id(1), reach);
        });
        settle();
    }
    AddBar& bar() const { return *view->addBar(); }
    // The presets panel, opened by a click on its button.
    PresetsPanel& clickPresets() {
        QTest::mouseClick(bar().presetsButton(), Qt::LeftButton);
        settle();
        return *bar().presetsPanel();
    }
    const Board& shown() const { return *model->boardHandle(id(1)); }
    // Drops a tool payload on the canvas at a viewport point.
    void drop(const QString& text, QPoint at) {
        QMimeData data;
        data.setText(text);
        QWidget* port = view->canvas()->viewport();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &enter);
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &dropped);
        settle();
    }

    std::unique_ptr<BoardView> view;
    QString movie;
    std::vector<QUuid> panelFor;
};

TEST_F(AddBarTest, TheBarListsItsToolsAndCountsTheTrash) {
    TrashItem gone;
    gone.id = QUuid::createUuid();
    gone.deleted = Date::now();
    gone.card = FreeCard(QUuid::createUuid(), FreeKind::note, 0, 0);
    open({}, {gone, gone, gone});
    EXPECT_EQ(bar().listed(),
              (QStringList{QStringLiteral("Note"), QStringLiteral("Heading"), QStringLiteral("Image"), QStringLiteral("Video"),
                           QStringLiteral("Link"), QStringLiteral("Column"), QStringLiteral("Line"), QStringLiteral("—"),
                           QStringLiteral("Place"), QStringLiteral("Talent"), QStringLiteral("List"), QStringLiteral("Shot"),
                           QStringLiteral("Colour"), QStringLiteral("—"), QStringLiteral("Board"), QStringLiteral("Presets")}));
    EXPECT_EQ(bar().trashButton()->text(), QStringLiteral("Trash (3)"));
    QTest::mouseClick(bar().trashButton(), Qt::LeftButton);
    EXPECT_EQ(model->trash().trashFor(), std::optional<QUuid>(id(1))) << "the button asks for the board's trash sheet";
    model->trash().setTrashFor(std::nullopt);
    EXPECT_EQ(bar().tool(QStringLiteral("line"))->toolTip(), QStringLiteral("Line: click, then drag on the board"));
    EXPECT_EQ(bar().tool(QStringLiteral("note"))->toolTip(), QStringLiteral("Click to add, or drag it onto the board"));
    const std::unique_ptr<QMimeData> payload = bar().tool(QStringLiteral("swatch"))->payload();
    EXPECT_EQ(payload->text(), QStringLiteral("veskar-wendle-tool:swatch"));
    model->trash().emptyTrash(id(1), std::nullopt, Date::now());
    settle();
    EXPECT_EQ(bar().trashButton()->text(), QStringLiteral("Trash"));
}

// On a board away on the other computer the bar's tools take no click, and
// they look it: each drawn dimmer than it is on a board here, in either
// appearance. Before, they were drawn as ever and did nothing.
TEST_F(AddBarTest, ToolsOfABoardAwayAreDrawnDimmed) {
    // The ink nearest the text colour drawn on the button: the lightness
    // furthest from the face's.
    const auto strongestInk = [](ToolButton& button) {
        const QImage drawn = button.grab().toImage();
        const int face = drawn.pixelColor(drawn.width() / 2, 3).lightness();
        int most = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) most = std::max(most, std::abs(drawn.pixelColor(x, y).lightness() - face));
        return most;
    };
    open();
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Window, dark ? QColor(0x1E, 0x1E, 0x1E) : QColor(0xEC, 0xEC, 0xEC));
        palette.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
        view->setPalette(palette);
        settle();
        for (ToolButton* tool : {bar().tool(QStringLiteral("note")), bar().presetsButton(), bar().trashButton()}) {
            ASSERT_TRUE(tool);
            view->addColumn()->setEnabled(true);
            const int here = strongestInk(*tool);
            view->addColumn()->setEnabled(false);
            const int away = strongestInk(*tool);
            EXPECT_LT(away, here * 0.7) << tool->text().toStdString() << " is drawn as if it took clicks";
        }
    }
    view->setPalette(QPalette());
    view->addColumn()->setEnabled(true);
    model->update(id(1), [](Board& b) { b.away = BoardAway{Date::now()}; });
    settle();
    ASSERT_FALSE(bar().tool(QStringLiteral("note"))->isEnabled());
    QTest::mouseClick(bar().tool(QStringLiteral("note")), Qt::LeftButton);
    settle();
    EXPECT_TRUE(shown().free.empty());
}

TEST_F(AddBarTest, ClicksAddWhereTheModelPlacesAndDropsAddAtThePoint) {
    open();
    // Colour: a click adds a swatch without the panel; a drop adds it at the point and opens the panel.
    QTest::mouseClick(bar().tool(QStringLiteral("swatch")), Qt::LeftButton);
    settle();
    ASSERT_EQ(shown().free.size(), 1u);
    EXPECT_EQ(shown().free[0].kind, FreeKind::swatch);
    EXPECT_TRUE(panelFor.empty());
    const QPoint at(300, 260);
    const Point point = view->canvas()->boardPoint(QPointF(at));
    drop(QStringLiteral("veskar-wendle-tool:swatch"), at);
    ASSERT_EQ(shown().free.size(), 2u);
    const FreeCard& dropped = shown().free[1];
    EXPECT_EQ(panelFor, std::vector<QUuid>{dropped.id});
    EXPECT_EQ(model->selection(), dropped.id);
    EXPECT_FALSE(model->editing());
    // A picked card puts the format strip in the tools' place: let go of it.
    model->setSelection(std::nullopt);
    settle();
    // Line: two clicks leave line mode off, a drop turns it on.
    QTest::mouseClick(bar().tool(QStringLiteral("line")), Qt::LeftButton);
    EXPECT_TRUE(model->lines().lineMode());
    EXPECT_TRUE(bar().tool(QStringLiteral("line"))->isChecked());
    QTest::mouseClick(bar().tool(QStringLiteral("line")), Qt::LeftButton);
    EXPECT_FALSE(model->lines().lineMode());
    drop(QStringLiteral("veskar-wendle-tool:line"), at);
    EXPECT_TRUE(model->lines().lineMode());
    model->lines().setLineMode(false);
    // A kind's drop is typed in at once; a tag naming nothing adds nothing.
    drop(QStringLiteral("veskar-wendle-tool:note"), at);
    ASSERT_EQ(shown().free.size(), 3u);
    EXPECT_EQ(shown().free[2].kind, FreeKind::note);
    EXPECT_EQ(model->editing(), shown().free[2].id);
    for (const char* nothing : {"veskar-wendle-tool:preset:", "veskar-wendle-tool:preset:nope", "veskar-wendle-tool:pencil"})
        drop(QString::fromLatin1(nothing), at);
    EXPECT_EQ(shown().free.size(), 3u);
    EXPECT_TRUE(shown().sections.empty());
    // A preset dropped at p is asked for at (p.x − 40, p.y − 20).
    drop(QStringLiteral("veskar-wendle-tool:preset:moodboard"), at);
    ASSERT_EQ(shown().sections.size(), 1u);
    EXPECT_EQ(shown().sections[0].kind, SectionKind::moodboard);
    EXPECT_NEAR(shown().sections[0].x.value_or(-1), point.x - 40, 1e-6);
    model->setEditing(std::nullopt);
    model->setSelection(std::nullopt);
    settle();
    // Video: the chooser first; cancelled, nothing starts.
    QTest::mouseClick(bar().tool(QStringLiteral("video")), Qt::LeftButton);
    drop(QStringLiteral("veskar-wendle-tool:video"), at);
    EXPECT_TRUE(calls->names.filter(QStringLiteral("startVideo")).isEmpty());
    // Chosen: from a click the movie has no point; dropped, the job keeps the drop point.
    movie = dir.filePath(QStringLiteral("clip.mov"));
    QTest::mouseClick(bar().tool(QStringLiteral("video")), Qt::LeftButton);
    ASSERT_TRUE(model->videos().video());
    EXPECT_EQ(model->videos().video()->url, movie);
    EXPECT_FALSE(model->videos().video()->at);
    model->videos().setVideo(std::nullopt);
    drop(QStringLiteral("veskar-wendle-tool:video"), at);
    ASSERT_TRUE(model->videos().video());
    EXPECT_EQ(model->videos().video()->at, point);
    model->videos().setVideo(std::nullopt);
}

// A tool let go over a picture of a section is applied there too: the
// picture is left as it was and the card comes at the point.
TEST_F(AddBarTest, AToolLetGoOverAPictureIsAppliedThere) {
    BoardSection moodboard(id(51), SectionKind::moodboard, QStringLiteral("Moodboard"),
                           {MediaItem(id(61), QStringLiteral("still.jpg"), 1.5, std::nullopt, false)});
    moodboard.x = 100;
    moodboard.y = 100;
    moodboard.width = 600;
    moodboard.height = 400;
    open({moodboard});
    PictureTile* tile = view->canvas()->boardScene().pictureTile(id(61));
    ASSERT_NE(tile, nullptr);
    const QPointF middle = tile->mapToScene(tile->boundingRect().center());
    const QPoint at = view->canvas()->viewportPoint(Point{middle.x(), middle.y()}).toPoint();
    ASSERT_EQ(view->canvas()->tileAt(at), tile);
    const Point point = view->canvas()->boardPoint(QPointF(at));
    // Over the picture the tool does not light it as a place to drop into.
    QMimeData tool;
    tool.setText(QStringLiteral("veskar-wendle-tool:note"));
    QDragEnterEvent enter(at, Qt::CopyAction, &tool, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->canvas()->viewport(), &enter);
    QDragMoveEvent over(at, Qt::CopyAction, &tool, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->canvas()->viewport(), &over);
    EXPECT_FALSE(tile->targeted());
    QDragLeaveEvent leave;
    QApplication::sendEvent(view->canvas()->viewport(), &leave);
    drop(QStringLiteral("veskar-wendle-tool:note"), at);
    ASSERT_EQ(shown().free.size(), 1u);
    EXPECT_EQ(shown().free[0].kind, FreeKind::note);
    EXPECT_NEAR(shown().free[0].x, point.x - 120, 1e-6);
    EXPECT_EQ(shown().sections[0].items.size(), 1u);
    EXPECT_EQ(shown().sections[0].items[0].file, QStringLiteral("still.jpg"));
}

TEST_F(AddBarTest, ThePresetsPanelDimsWhatTheBoardHoldsOnce) {
    open({BoardSection(QUuid::createUuid(), SectionKind::shots, QStringLiteral("Shot list"))});
    QTest::mouseClick(bar().presetsButton(), Qt::LeftButton);
    settle();
    PresetsPanel& panel = *bar().presetsPanel();
    ASSERT_TRUE(panel.isVisible());
    EXPECT_TRUE(bar().presetsButton()->isChecked());
    PresetRow* shots = nullptr;
    PresetRow* moodboard = nullptr;
    for (PresetRow* row : panel.rows()) {
        if (row->kind() == SectionKind::shots) shots = row;
        if (row->kind() == SectionKind::moodboard) moodboard = row;
    }
    ASSERT_TRUE(shots && moodboard);
    EXPECT_FALSE(shots->available());
    EXPECT_EQ(shots->aboutLine(), QStringLiteral("Already on this board"));
    EXPECT_EQ(shots->toolTip(), QStringLiteral("A board has one Shot list section"));
    EXPECT_FALSE(shots->payload());
    QTest::mouseClick(shots, Qt::LeftButton);
    settle();
    EXPECT_EQ(shown().sections.size(), 1u);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(moodboard->toolTip(), QStringLiteral("Drag onto the board, or click to add"));
    EXPECT_EQ(moodboard->payload()->text(), QStringLiteral("veskar-wendle-tool:preset:moodboard"));
    QTest::mouseClick(moodboard, Qt::LeftButton);
    settle();
    EXPECT_EQ(shown().sections.size(), 2u);
    EXPECT_FALSE(panel.isVisible());
    EXPECT_FALSE(bar().presetsButton()->isChecked());
}

// What each preset holds is read whole: the line under its title wraps onto
// the lines it takes inside the row, where it was cut with "…" after some
// thirty letters ("Hero video, with Goal and Delivera…").
TEST_F(AddBarTest, EveryPresetSaysWhatItHoldsWhole) {
    open();
    PresetsPanel& panel = clickPresets();
    ASSERT_TRUE(panel.isVisible());
    const QFontMetricsF about(planningFont(11));
    for (PresetRow* row : panel.rows()) {
        SCOPED_TRACE(row->accessibleName().toStdString());
        const QStringList lines = row->aboutLines();
        EXPECT_EQ(lines.join(QLatin1Char(' ')).toStdString(), row->aboutLine().toStdString());
        for (const QString& line : lines) EXPECT_LE(about.horizontalAdvance(line), row->width() - 4 - 72 - 12 - 4);
        EXPECT_GE(row->height(), about.height() * double(lines.size()) + 12);
        EXPECT_TRUE(panel.rect().contains(QRect(row->mapTo(&panel, QPoint()), row->size())));
    }
}

// The keyboard on a row shows where it is, also on a dimmed one that the
// arrows walk past: lit only under the pointer, it was drawn as when the
// keyboard was elsewhere.
TEST_F(AddBarTest, APresetRowShowsTheKeyboardOnItDimmedOrNot) {
    open({BoardSection(QUuid::createUuid(), SectionKind::shots, QStringLiteral("Shot list"))});
    PresetsPanel& panel = clickPresets();
    ASSERT_TRUE(panel.isVisible());
    for (PresetRow* row : panel.rows()) {
        SCOPED_TRACE(row->accessibleName().toStdString());
        panel.setFocus(Qt::OtherFocusReason);
        ASSERT_FALSE(row->hasFocus());
        const QImage away = row->grab().toImage();
        row->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(row->hasFocus());
        EXPECT_NE(row->grab().toImage(), away) << (row->available() ? "available" : "dimmed");
    }
}

// A click on Presets while its panel shows closes the panel, and the next
// click opens it. The press that closes the popup is not handed on to the
// button under it, which would open it again: a desktop's window system
// (which lets the popup grab the mouse, as the offscreen one does not) has Qt
// hand it on unless the popup says no, as it does for its button only.
TEST_F(AddBarTest, PresetsClickedWhileItsPanelShowsClosesIt) {
    open();
    ToolButton* button = bar().presetsButton();
    PresetsPanel& panel = *bar().presetsPanel();
    QWindow* window = view->window()->windowHandle();
    const QPoint at = button->mapTo(view->window(), button->rect().center());
    struct Press {
        const char* where;
        QPoint at;
        bool handedOn;
    };
    const Press presses[] = {{"on the button", at, false}, {"beside it", at + QPoint(0, button->height() + 40), true}};
    for (const Press& p : presses) {
        SCOPED_TRACE(p.where);
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        settle();
        ASSERT_TRUE(panel.isVisible());
        ASSERT_EQ(QApplication::activePopupWidget(), &panel);
        // The press and the release come apart, as a hand makes them.
        QTest::mousePress(window, Qt::LeftButton, {}, p.at);
        EXPECT_EQ(panel.testAttribute(Qt::WA_NoMouseReplay), !p.handedOn);
        settle();
        QTest::mouseRelease(window, Qt::LeftButton, {}, p.at);
        settle();
        EXPECT_FALSE(panel.isVisible());
        EXPECT_FALSE(button->isChecked());
    }
}

// The keyboard alone: Down and Up go from row to row, Return adds the one it is on.
TEST_F(AddBarTest, ThePresetsPanelsRowsAreWalkedWithTheArrows) {
    open();
    QTest::mouseClick(bar().presetsButton(), Qt::LeftButton);
    settle();
    PresetsPanel& panel = *bar().presetsPanel();
    ASSERT_TRUE(panel.isVisible());
    const std::vector<PresetRow*>& rows = panel.rows();
    ASSERT_GE(rows.size(), 3u);
    rows[0]->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(rows[0]->hasFocus());
    QTest::keyClick(rows[0], Qt::Key_Down);
    EXPECT_TRUE(rows[1]->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_TRUE(rows[2]->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    ASSERT_TRUE(rows[1]->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    settle();
    ASSERT_EQ(shown().sections.size(), 1u);
    EXPECT_EQ(shown().sections.front().kind, rows[1]->kind());
    EXPECT_FALSE(panel.isVisible());
}

// Opened from the keyboard, the panel has no row on the keyboard yet: Down
// brings it to the first row, Up to the last, and Return adds that one.
TEST_F(AddBarTest, ThePresetsPanelOpenedByTheKeyboardTakesTheArrows) {
    open();
    ToolButton* button = bar().presetsButton();
    PresetsPanel& panel = *bar().presetsPanel();
    const std::vector<PresetRow*>& rows = panel.rows();
    ASSERT_GE(rows.size(), 2u);
    for (const Qt::Key key : {Qt::Key_Up, Qt::Key_Down}) {
        button->setFocus(Qt::TabFocusReason);
        QTest::keyClick(button, Qt::Key_Space);
        settle();
        ASSERT_TRUE(panel.isVisible());
        // The popup takes the keys while none of its rows has the keyboard.
        ASSERT_EQ(QApplication::activePopupWidget(), &panel);
        QWidget* row = panel.focusWidget();
        QTest::keyClick(row && row->hasFocus() ? row : static_cast<QWidget*>(&panel), key);
        PresetRow* reached = key == Qt::Key_Down ? rows.front() : rows.back();
        EXPECT_TRUE(reached->hasFocus()) << (key == Qt::Key_Down ? "Down" : "Up");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        settle();
        EXPECT_FALSE(panel.isVisible());
    }
    std::set<SectionKind> added;
    for (const BoardSection& section : shown().sections) added.insert(section.kind);
    EXPECT_EQ(added, (std::set<SectionKind>{rows.front()->kind(), rows.back()->kind()}));
}

// The panel stays open while a preset is dragged out of it: once the board
// holds the section that goes only once, its row dims at once.
TEST_F(AddBarTest, AnOpenPresetsPanelDimsWhatTheBoardTakesMeanwhile) {
    open();
    QTest::mouseClick(bar().presetsButton(), Qt::LeftButton);
    settle();
    PresetsPanel& panel = *bar().presetsPanel();
    ASSERT_TRUE(panel.isVisible());
    PresetRow* shots = nullptr;
    for (PresetRow* row : panel.rows())
        if (row->kind() == SectionKind::shots) shots = row;
    ASSERT_TRUE(shots && shots->available());
    drop(QStringLiteral("veskar-wendle-tool:preset:shots"), QPoint(300, 260));
    ASSERT_EQ(shown().sections.size(), 1u);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_FALSE(shots->available());
    EXPECT_EQ(shots->aboutLine(), QStringLiteral("Already on this board"));
    EXPECT_FALSE(shots->payload());
}

// A window too short for every tool shows a scroll bar, which reaches the last of them.
TEST_F(AddBarTest, ToolsBelowAShortWindowAreShownToBeThereAndReached) {
    open();
    auto* scroll = qobject_cast<QScrollArea*>(bar().presetsButton()->parentWidget()->parentWidget()->parentWidget());
    ASSERT_NE(scroll, nullptr);
    view->resize(1100, 1600);
    settle();
    EXPECT_FALSE(scroll->verticalScrollBar()->isVisible()) << "every tool fits";
    view->resize(1100, 420);
    settle();
    ASSERT_TRUE(scroll->verticalScrollBar()->isVisible());
    QWidget* port = scroll->viewport();
    const auto seen = [&] {
        const QRect at(bar().presetsButton()->mapTo(port, QPoint()), bar().presetsButton()->size());
        return port->rect().contains(at);
    };
    EXPECT_FALSE(seen());
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    settle();
    EXPECT_TRUE(seen()) << "button " << bar().presetsButton()->mapTo(port, QPoint()).x() << ","
                        << bar().presetsButton()->mapTo(port, QPoint()).y() << " " << bar().presetsButton()->width() << "x"
                        << bar().presetsButton()->height() << " in " << port->width() << "x" << port->height();
}

// The panel opens beside its button, on the screen whole, wherever the button is.
TEST_F(AddBarTest, ThePresetsPanelKeepsOnItsScreen) {
    open();
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    for (const QPoint corner : {QPoint(0, 0), QPoint(room.right() - 40, room.bottom() - 120)}) {
        SCOPED_TRACE(corner.y());
        view->window()->move(corner - QPoint(0, bar().presetsButton()->mapTo(view->window(), QPoint()).y()));
        settle();
        QTest::mouseClick(bar().presetsButton(), Qt::LeftButton);
        settle();
        PresetsPanel& panel = *bar().presetsPanel();
        ASSERT_TRUE(panel.isVisible());
        EXPECT_TRUE(room.contains(panel.frameGeometry())) << panel.frameGeometry().bottom() << " > " << room.bottom();
        panel.close();
        settle();
    }
}

}  // namespace

// A card added with a click lands where the user can see it: on a board whose
// middle a large section fills, each new note is inside the canvas as shown.
TEST_F(AddBarTest, ClickedCardsLandInSightOverALargeSection) {
    BoardSection moodboard(id(51), SectionKind::moodboard, QStringLiteral("Moodboard"));
    moodboard.x = 100;
    moodboard.y = 100;
    moodboard.width = 1600;
    moodboard.height = 1400;
    open({moodboard});
    BoardCanvas& canvas = *view->canvas();
    model->viewport().setZoom(1);
    model->viewport().setCamera(Point{900, 800});
    settle();
    const QRect shownArea = canvas.viewport()->rect();
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        QTest::mouseClick(bar().tool(QStringLiteral("note")), Qt::LeftButton);
        settle();
        ASSERT_EQ(shown().free.size(), std::size_t(i) + 1);
        const FreeCard& made = shown().free.back();
        const QPointF topLeft = canvas.viewportPoint(Point{made.x, made.y});
        const QPointF bottomRight = canvas.viewportPoint(Point{made.x + made.width, made.y + estimatedHeight(made.kind)});
        EXPECT_TRUE(shownArea.contains(topLeft.toPoint()) && shownArea.contains(bottomRight.toPoint()))
            << topLeft.y() << " to " << bottomRight.y() << " in a canvas " << shownArea.height() << " tall";
        model->setEditing(std::nullopt);
        model->setSelection(std::nullopt);
        settle();
    }
}
