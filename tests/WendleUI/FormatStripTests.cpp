#include "PlanningFixture.h"

#include "WendleModel/Picking/BoardPicking.h"
#include "WendleCore/Board/Palette.h"
#include "WendleUI/Board/AddBar.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/ToolBar/ToolButton.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/NoteEditing.h"
#include "WendleUI/Colours/ColourPanel.h"
#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/Colours/DesktopColours.h"
#include "WendleUI/FormatStrip/FormatStrip.h"
#include "WendleUI/FormatStrip/PopTile.h"
#include "WendleUI/FormatStrip/SwatchPicker.h"
#include "WendleUI/RichText/RichEditor.h"
#include "WendleUI/RichText/TextLooks.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QColorDialog>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>
#include <algorithm>
#include <set>

using namespace wendle;
using namespace PlanningFixture;

namespace {

const QUuid kBrief = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000b1}"));
const QUuid kSheet = QUuid::fromString(QStringLiteral("{00000000-0000-0000-0000-0000000000b2}"));

// The board screen over a board with notes, a heading, an image, a brief and
// a call sheet; the strip read from its add bar.
class FormatStripTest : public PlanningTest {
protected:
    void SetUp() override {
        PlanningTest::SetUp();
        Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
        b.sections = {BoardSection(kBrief, SectionKind::brief, QStringLiteral("Brief")),
                      BoardSection(kSheet, SectionKind::logistics, QStringLiteral("Call sheet"))};
        FreeCard sand(id(12), FreeKind::note, 600, 1300, 240, QStringLiteral("third"));
        sand.fill = QStringLiteral("sand");
        b.free = {FreeCard(id(10), FreeKind::note, 100, 1300, 240, QStringLiteral("first")),
                  FreeCard(id(11), FreeKind::note, 350, 1300, 240, QStringLiteral("second")), sand,
                  FreeCard(id(13), FreeKind::heading, 100, 1500, 240, QStringLiteral("Title")),
                  FreeCard(id(14), FreeKind::image, 350, 1500)};
        WendleModel& m = makeModel({b});
        m.setScreen(WendleModel::Screen::board(b.id));
        m.colours().setColourHooks(desktopColourHooks());
        view = std::make_unique<BoardView>(m);
        showAt(*view, {1100, 1400});
        view->showBoard(b.id);
        settle();
    }
    void TearDown() override {
        ColourPanel::shared().dialog()->hide();
        ColourPanel::close(ColourPanel::shared().target().value_or(QString()));
        settle();
    }
    void pick(std::set<QUuid> cards) {
        model->setSelection(*cards.begin());
        model->setMarked(cards);
        settle();
    }
    FormatStrip& strip() const { return *view->addBar()->strip(); }
    bool stripShown() const { return view->addBar()->showsStrip(); }
    const FreeCard& card(int n) const {
        const auto b = model->boardHandle(id(1));
        return *std::find_if(b->free.begin(), b->free.end(), [&](const FreeCard& c) { return c.id == id(n); });
    }
    static QStringList toolNames(const FormatStrip& strip) {
        QStringList names;
        for (ToolButton* tool : strip.tools()) names << tool->text();
        return names;
    }
    // The widget lies whole inside every scrolled viewport around it and
    // inside the window: the user can see it and point at it.
    static bool shownWhole(QWidget* w) {
        for (QWidget* up = w->parentWidget(); up; up = up->parentWidget()) {
            const bool port = qobject_cast<QAbstractScrollArea*>(up->parentWidget()) != nullptr;
            if ((port || up->isWindow()) && !up->rect().contains(QRect(w->mapTo(up, QPoint(0, 0)), w->size()))) return false;
        }
        return true;
    }
    // The strip's buttons top to bottom.
    static std::vector<QAbstractButton*> buttonsDown(const FormatStrip& strip) {
        std::vector<QAbstractButton*> out;
        for (QAbstractButton* b : strip.findChildren<QAbstractButton*>())
            if (b->isVisible()) out.push_back(b);
        std::sort(out.begin(), out.end(), [&](QAbstractButton* a, QAbstractButton* b) {
            return a->mapTo(&strip, QPoint(0, 0)).y() < b->mapTo(&strip, QPoint(0, 0)).y();
        });
        return out;
    }
    static int topOf(const FormatStrip& strip, const QWidget* w) { return w->mapTo(&strip, QPoint(0, 0)).y(); }
    // The first note being written, in the active window, its editor with the keyboard.
    RichEditor* writeTheFirstNote() {
        model->setCamera({400, 1400});
        model->setZoom(1);
        view->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.get()));
        model->setEditing(id(10));
        settle();
        RichEditor* editor = view->canvas()->boardScene().notes().editor();
        if (editor) editor->setFocus();
        return editor;
    }
    std::unique_ptr<BoardView> view;
};

// The box first, then the card being typed in, then the picked cards;
// with none of them the tools come back.
TEST_F(FormatStripTest, TheStripFollowsWhatIsWorkedOnInItsOrder) {
    EXPECT_FALSE(stripShown());
    // A picture takes no colour: picked or being worked on, it keeps the tools.
    pick({id(14)});
    EXPECT_FALSE(stripShown());
    model->setEditing(id(14));
    settle();
    EXPECT_FALSE(stripShown());
    model->setEditing(std::nullopt);
    pick({id(10), id(13)});
    ASSERT_TRUE(stripShown());
    EXPECT_EQ(strip().title(), "2 CARDS");
    EXPECT_TRUE(strip().tools().empty()) << "a heading among them: no text tools";
    EXPECT_EQ(strip().fillWheel()->text(), "Any colour");
    EXPECT_EQ(strip().doneButton()->toolTip(), "Back to the tools");

    model->setEditing(id(13));
    settle();
    EXPECT_EQ(strip().title(), "CARD");
    EXPECT_TRUE(strip().target().typing);
    EXPECT_TRUE(strip().tools().empty()) << "a heading takes only colours";
    EXPECT_EQ(strip().fillWheel()->text(), "Card colour");
    EXPECT_EQ(strip().doneButton()->toolTip(), "Stop typing (Esc)");

    // A box with a fill takes precedence over the card being typed in.
    model->setActiveBox(ActiveBox{kBrief, QStringLiteral("goal"), false});
    model->setEditing(id(13));
    model->setActiveBox(ActiveBox{kBrief, QStringLiteral("goal"), false});
    settle();
    EXPECT_EQ(strip().title(), "GOAL");
    EXPECT_TRUE(strip().tools().empty());
    model->setActiveBox(ActiveBox{kSheet, QStringLiteral("crew"), false});
    settle();
    EXPECT_EQ(strip().title(), "CALL SHEET") << "every box of a call sheet colours the whole sheet";
    // Done lets go of one thing at a time: the box, the typing, the pick.
    const QStringList after{"CARD", "2 CARDS"};
    for (const QString& title : after) {
        QTest::mouseClick(strip().doneButton(), Qt::LeftButton);
        settle();
        ASSERT_TRUE(stripShown());
        EXPECT_EQ(strip().title(), title);
    }
    EXPECT_FALSE(model->activeBox());
    EXPECT_FALSE(model->editing());
    QTest::mouseClick(strip().doneButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(stripShown());
    EXPECT_TRUE(model->marked().empty());
    EXPECT_TRUE(view->addBar()->tool(QStringLiteral("note"))->isVisible());
    // Done is always on: the strip shown again for the same card does not keep the press's toggle.
    pick({id(10)});
    ASSERT_TRUE(stripShown());
    QTest::mouseClick(strip().doneButton(), Qt::LeftButton);
    settle();
    ASSERT_FALSE(stripShown());
    pick({id(10)});
    ASSERT_TRUE(stripShown());
    EXPECT_TRUE(strip().doneButton()->isChecked());
}

TEST_F(FormatStripTest, FillsGoToTheFillableCardsAsOneStepEach) {
    pick({id(10), id(14)});
    ASSERT_TRUE(stripShown());
    EXPECT_EQ(strip().title(), "CARD") << "the picture is not the strip's";
    const auto& fills = strip().fills();
    ASSERT_EQ(fills.size(), Palette::fills().size() + 2);
    EXPECT_TRUE(fills.front()->isChecked()) << "no fill: White is the one";
    EXPECT_EQ(fills.back()->toolTip(), "No card");
    const std::size_t sage = 1 + std::size_t(std::distance(
        Palette::fills().begin(), std::find_if(Palette::fills().begin(), Palette::fills().end(),
                                               [](const Palette::Swatch& s) { return s.key == "sage"; })));
    QTest::mouseClick(fills[sage], Qt::LeftButton);
    settle();
    EXPECT_EQ(card(10).fill, "sage");
    EXPECT_EQ(card(14).fill, std::nullopt) << "pictures keep theirs";
    EXPECT_TRUE(strip().fills()[sage]->isChecked()) << "the note's fill, the picture not counted";
    QTest::mouseClick(strip().fills().back(), Qt::LeftButton);
    settle();
    EXPECT_EQ(card(10).fill, Palette::noCard);
    model->undo();
    EXPECT_EQ(card(10).fill, "sage");

    // Cards of two fills: nothing marked, and the wheel opens on all of them.
    pick({id(11), id(12), id(10)});
    for (QAbstractButton* cell : strip().fills()) EXPECT_FALSE(cell->isChecked());
    EXPECT_EQ(strip().title(), "3 CARDS");
    QTest::mouseClick(strip().fillWheel(), Qt::LeftButton);
    QColorDialog* panel = ColourPanel::shared().dialog();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), "3 Cards colour");
    EXPECT_EQ(ColourPanel::shared().target(), strip().target().fillKey());
    panel->setCurrentColor(QColor(0x12, 0x34, 0x56));
    EXPECT_EQ(card(11).fill, "#123456");
    EXPECT_EQ(card(12).fill, "#123456");
    // Letting go of the cards lets go of the panel.
    QTest::mouseClick(strip().doneButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(stripShown());
    EXPECT_FALSE(panel->isVisible());
    EXPECT_TRUE(model->marked().empty());
}

// An open wheel follows the pick to three cards; a strip coming on screen
// takes over a wheel left open for something else.
TEST_F(FormatStripTest, AnOpenWheelFollowsThePickAndTheStrip) {
    pick({id(10), id(11)});
    QTest::mouseClick(strip().fillWheel(), Qt::LeftButton);
    QColorDialog* panel = ColourPanel::shared().dialog();
    ASSERT_TRUE(panel->isVisible());
    EXPECT_EQ(panel->windowTitle(), "2 Cards colour");
    pick({id(10), id(11), id(12)});
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(ColourPanel::shared().target(), strip().target().fillKey());
    EXPECT_EQ(panel->windowTitle(), "3 Cards colour");
    panel->setCurrentColor(QColor(0x12, 0x34, 0x56));
    for (int n : {10, 11, 12}) EXPECT_EQ(card(n).fill, "#123456") << n;
    QTest::mouseClick(strip().doneButton(), Qt::LeftButton);
    settle();
    ASSERT_FALSE(stripShown());
    EXPECT_FALSE(panel->isVisible());

    bool heard = false;
    ColourPanel::shared().open(ColourRequest{QStringLiteral("Colour"), QStringLiteral("#FFFFFF"),
                                             QStringLiteral("cards:elsewhere"), [&](const QString&) { heard = true; }});
    pick({id(13)});
    settle();
    ASSERT_TRUE(stripShown());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(ColourPanel::shared().target(), strip().target().fillKey());
    EXPECT_EQ(panel->windowTitle(), "Card colour");
    panel->setCurrentColor(QColor(0xAB, 0xCD, 0xEF));
    EXPECT_EQ(card(13).fill, "#ABCDEF");
    EXPECT_FALSE(heard) << "the other listener was let go";
}

// Three picked notes: the text tools, all off, format all three; the colour
// tile is a popup whose pick closes it.
TEST_F(FormatStripTest, PickedNotesTakeTheTextToolsAndTheColourTiles) {
    pick({id(10), id(11), id(12)});
    ASSERT_EQ(toolNames(strip()), (QStringList{"Bold", "Italic", "Underline", "Strike", "Title", "Heading", "Normal",
                                               "Small", "Bullets", "Numbers", "Ticks", "Centre"}));
    for (ToolButton* tool : strip().tools()) EXPECT_FALSE(tool->isChecked()) << tool->text().toStdString();
    EXPECT_EQ(strip().wordsWheel(), nullptr);
    QTest::mouseClick(strip().tools()[0], Qt::LeftButton);
    settle();
    for (int n : {10, 11, 12}) EXPECT_TRUE(card(n).rich && card(n).rich->paras.front().runs.front().b.value_or(false)) << n;
    model->undo();
    EXPECT_FALSE(card(10).rich && card(10).rich->paras.front().runs.front().b.value_or(false));

    PopTile* tile = strip().coloursTile();
    ASSERT_NE(tile, nullptr);
    EXPECT_EQ(tile->tile()->text(), "Colour");
    QTest::mouseClick(tile->tile(), Qt::LeftButton);
    ASSERT_TRUE(tile->isOpen());
    EXPECT_TRUE(tile->popup()->windowFlags().testFlag(Qt::Popup));
    EXPECT_TRUE(tile->tile()->isChecked());
    QTest::mouseClick(tile->tile(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(tile->isOpen()) << "a second press closes it";
    QTest::mouseClick(tile->tile(), Qt::LeftButton);
    auto* picker = tile->popup()->findChild<SwatchPicker*>();
    ASSERT_NE(picker, nullptr);
    const QList<QAbstractButton*> swatches = picker->findChildren<QAbstractButton*>();
    ASSERT_EQ(swatches.size(), qsizetype(Palette::words().size() + 1));
    EXPECT_EQ(swatches[0]->text(), "Usual");
    QTest::mouseClick(swatches[1], Qt::LeftButton);
    settle();
    EXPECT_FALSE(tile->isOpen());
    EXPECT_FALSE(tile->tile()->isChecked());
    EXPECT_EQ(card(11).rich->paras.front().runs.front().colour, Palette::words()[0].key);
}

// Bold on picked notes counts a title's or heading's words as bold, as their
// face draws them: on a note of a title over bold words, the strip's Bold and
// Ctrl+B on the board take the bold off those words, and the next press puts
// it back (the first press stored bold on the title alone, changing nothing
// the user could see).
TEST_F(FormatStripTest, BoldOnPickedNotesCountsATitleAsBold) {
    using Run = RichText::Run;
    using Para = RichText::Para;
    const RichText titled({Para(RichText::Para::Size::title, {}, {Run("Brief", {}, {}, {}, {}, {}, {})}),
                           Para({}, {}, {Run("call", true, {}, {}, {}, {}, {})})});
    const auto bodyBold = [&] { return card(10).rich && card(10).rich->paras.back().runs.front().b.value_or(false); };
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Ctrl+B on the board" : "the strip's Bold");
        model->update(id(1), [&](Board& b) { storeNoteText(b.free[0], titled); });
        pick({id(10)});
        ASSERT_TRUE(bodyBold());
        const auto press = [&] {
            if (byKey) {
                view->canvas()->setFocus();
                QTest::keyClick(view->canvas(), Qt::Key_B, Qt::ControlModifier);
            } else {
                QTest::mouseClick(strip().tools()[0], Qt::LeftButton);
            }
            settle();
        };
        press();
        EXPECT_FALSE(bodyBold()) << "the bold words are plain";
        press();
        EXPECT_TRUE(bodyBold()) << "and bold again";
    }
}

// Every swatch's name is drawn whole below its dot, descenders and all ("Grey",
// "Yellow"): it spans as many rows as the name drawn on its own in the same
// font, and its ink stops short of the cell's foot. The names were cut off
// at the foot, their "y" showing as a "v".
TEST_F(FormatStripTest, SwatchNamesAreDrawnWhole) {
    // The rows below the dot where the drawing differs from its ground.
    const auto inkRows = [](const QImage& drawn, int from) {
        const QColor ground = drawn.pixelColor(0, drawn.height() - 1);
        std::set<int> rows;
        for (int y = from; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (std::abs(drawn.pixelColor(x, y).lightness() - ground.lightness()) > 40) rows.insert(y);
        return rows;
    };
    pick({id(10), id(11)});
    for (PopTile* tile : {strip().coloursTile(), strip().highlightTile()}) {
        ASSERT_NE(tile, nullptr);
        QTest::mouseClick(tile->tile(), Qt::LeftButton);
        ASSERT_TRUE(tile->isOpen());
        for (QAbstractButton* swatch : tile->popup()->findChild<SwatchPicker*>()->findChildren<QAbstractButton*>()) {
            SCOPED_TRACE(swatch->text().toStdString());
            QImage cell(swatch->size(), QImage::Format_ARGB32);
            cell.fill(Qt::white);
            swatch->render(&cell);
            const std::set<int> drawn = inkRows(cell, 24);
            ASSERT_FALSE(drawn.empty());
            EXPECT_LT(*drawn.rbegin(), cell.height() - 1) << "the name runs to the cell's foot";
            QImage whole(swatch->width(), 100, QImage::Format_ARGB32);
            whole.fill(Qt::white);
            {
                QPainter p(&whole);
                p.setFont(swatch->font());
                p.setPen(Qt::black);
                p.drawText(QRect(0, 30, whole.width(), 60), Qt::AlignHCenter | Qt::AlignTop, swatch->text());
            }
            const std::set<int> alone = inkRows(whole, 24);
            ASSERT_FALSE(alone.empty());
            EXPECT_EQ(*drawn.rbegin() - *drawn.begin(), *alone.rbegin() - *alone.begin()) << "rows of the name";
        }
        tile->setOpen(false);
        settle();
    }
}

// A pop tile's popup goes with its strip: when the picked notes go from
// under it (deleted elsewhere, say), no swatch is left up to colour the notes
// picked next.
TEST_F(FormatStripTest, APopupGoesWhenItsStripGoes) {
    for (const bool marks : {false, true}) {
        SCOPED_TRACE(marks ? "highlights" : "colours");
        pick({id(10), id(11)});
        PopTile* tile = marks ? strip().highlightTile() : strip().coloursTile();
        ASSERT_NE(tile, nullptr);
        QTest::mouseClick(tile->tile(), Qt::LeftButton);
        ASSERT_TRUE(tile->isOpen());
        QPointer<QFrame> popup = tile->popup();
        model->picking().deletePicked(id(1));
        settle();
        ASSERT_FALSE(stripShown());
        EXPECT_TRUE(!popup || !popup->isVisible()) << "no popup is left up";
        EXPECT_FALSE(tile->tile()->isChecked());
        model->undo();
        settle();
    }
}

// A tile at the foot of the screen (a tall window, the strip scrolled down)
// opens its popup whole on the screen, every swatch within reach.
TEST_F(FormatStripTest, APopupStaysWholeOnTheScreen) {
    pick({id(10), id(11)});
    PopTile* tile = strip().highlightTile();
    ASSERT_NE(tile, nullptr);
    const QRect room = tile->screen()->availableGeometry();
    QWidget* window = view->window();
    const int tileBottom = tile->tile()->mapToGlobal(QPoint(0, tile->tile()->height() - 1)).y();
    // A few points above the foot: a window's frame may shift it a little.
    window->move(window->x(), window->y() + room.bottom() - 4 - tileBottom);
    settle();
    ASSERT_TRUE(room.contains(QRect(tile->tile()->mapToGlobal(QPoint(0, 0)), tile->tile()->size())));
    QTest::mouseClick(tile->tile(), Qt::LeftButton);
    ASSERT_TRUE(tile->isOpen());
    EXPECT_TRUE(room.contains(tile->popup()->frameGeometry()))
        << tile->popup()->frameGeometry().bottom() << " below " << room.bottom();
    EXPECT_GT(tile->popup()->frameGeometry().left(), tile->tile()->mapToGlobal(QPoint(0, 0)).x()) << "beside the tile";
    tile->setOpen(false);
}

// The strip from the keyboard: Space presses the tool Tab reached (the
// board's own Space, Return and Escape are not taken there), the colour
// popover opens on Space, Return picks the swatch Tab reached there and
// Escape closes it, the keyboard going back to its tile; Escape on a tool is
// "Done".
TEST_F(FormatStripTest, TheStripWorksFromTheKeyboard) {
    pick({id(10), id(11)});
    view->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    QWindow* window = view->window()->windowHandle();
    const auto press = [&](Qt::Key key) {
        QTest::keyClick(window, key);
        settle();
    };
    strip().tools()[0]->setFocus(Qt::TabFocusReason);  // Bold
    press(Qt::Key_Space);
    for (int n : {10, 11}) EXPECT_TRUE(card(n).rich && card(n).rich->paras.front().runs.front().b.value_or(false)) << n;
    EXPECT_EQ(model->marked(), (std::set<QUuid>{id(10), id(11)})) << "the picked cards stay picked";

    PopTile* tile = strip().coloursTile();
    ASSERT_NE(tile, nullptr);
    tile->tile()->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    ASSERT_TRUE(tile->isOpen());
    press(Qt::Key_Escape);
    EXPECT_FALSE(tile->isOpen());
    EXPECT_EQ(QApplication::focusWidget(), tile->tile());
    EXPECT_EQ(model->marked(), (std::set<QUuid>{id(10), id(11)}));

    // Tab walks the swatches and Return picks the one reached.
    press(Qt::Key_Space);
    ASSERT_TRUE(tile->isOpen());
    const QList<QAbstractButton*> swatches = tile->popup()->findChild<SwatchPicker*>()->findChildren<QAbstractButton*>();
    ASSERT_GT(swatches.size(), 2);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), swatches[1]);
    press(Qt::Key_Return);
    EXPECT_FALSE(tile->isOpen());
    EXPECT_EQ(QApplication::focusWidget(), tile->tile());
    for (int n : {10, 11}) {
        ASSERT_TRUE(card(n).rich) << n;
        EXPECT_EQ(card(n).rich->paras.front().runs.front().colour, Palette::words()[0].key) << n;
    }

    // Escape on a tool is "Done": the cards are let go and the tools come back.
    press(Qt::Key_Escape);
    EXPECT_TRUE(model->marked().empty());
    EXPECT_FALSE(model->selection());
    EXPECT_FALSE(stripShown());
}

// The wheel reached by Tab gives its panel the keyboard: its first control
// has it, Tab walks the panel's controls, a colour typed in its hex field
// fills the cards, and Esc closes it with the keyboard back on the wheel.
// Clicked, the panel floats beside the board, which keeps the keyboard.
TEST_F(FormatStripTest, AWheelOpenedFromTheKeyboardTakesTheKeyboard) {
    pick({id(10), id(11)});
    QWindow* window = view->window()->windowHandle();
    QAbstractButton* wheel = strip().fillWheel();
    QColorDialog* panel = ColourPanel::shared().dialog();
    const auto backToTheBoard = [&] {
        view->window()->activateWindow();
        return QTest::qWaitForWindowActive(view.get());
    };
    // The offscreen platform makes every window it shows active; on a desktop
    // the panel comes up without. Once shown, it stays as the opening leaves it.
    QTest::mouseClick(wheel, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return panel->isVisible(); }));
    ASSERT_TRUE(backToTheBoard());
    view->canvas()->setFocus(Qt::MouseFocusReason);
    QTest::mouseClick(wheel, Qt::LeftButton);
    settle();
    EXPECT_EQ(QApplication::activeWindow(), view->window()) << "a click leaves the keyboard on the board";
    EXPECT_EQ(QApplication::focusWidget(), view->canvas());

    wheel->setFocus(Qt::TabFocusReason);
    QTest::keyClick(window, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
    QWidget* first = QApplication::focusWidget();
    ASSERT_TRUE(first && first->window() == panel) << "a control of the panel has the keyboard";
    QWindow* panelWindow = panel->windowHandle();
    QLineEdit* hex = nullptr;
    std::set<QWidget*> reached;
    for (int press = 0; press < 40 && !hex; ++press) {
        QWidget* at = QApplication::focusWidget();
        ASSERT_TRUE(at && at->window() == panel) << "Tab stays in the panel";
        reached.insert(at);
        if (auto* field = qobject_cast<QLineEdit*>(at); field && field->text().startsWith(u'#')) hex = field;
        else QTest::keyClick(panelWindow, Qt::Key_Tab);
    }
    EXPECT_GT(reached.size(), 3u);
    ASSERT_TRUE(hex) << "Tab reaches the hex field";
    QTest::keyClick(panelWindow, Qt::Key_A, Qt::ControlModifier);
    for (const char c : std::string("#123456")) QTest::keyClick(panelWindow, c);
    settle();
    for (int n : {10, 11}) EXPECT_EQ(card(n).fill, "#123456") << n;

    QTest::keyClick(panelWindow, Qt::Key_Escape);
    settle();
    EXPECT_FALSE(panel->isVisible());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get())) << "the keyboard is back on the board";
    EXPECT_EQ(QApplication::focusWidget(), wheel);
    EXPECT_EQ(model->marked(), (std::set<QUuid>{id(10), id(11)}));
}

// Typing in a note: the tools follow the looks at the caret and act on the
// words being typed, through the editor.
TEST_F(FormatStripTest, TypingShowsTheLooksAtTheCaret) {
    ASSERT_NE(writeTheFirstNote(), nullptr);
    ASSERT_TRUE(stripShown());
    EXPECT_EQ(strip().title(), "CARD");
    ASSERT_EQ(strip().tools().size(), 12u);
    ASSERT_NE(strip().wordsWheel(), nullptr);
    EXPECT_EQ(strip().coloursTile()->tile()->text(), "Colours");
    QTest::keyClick(view->canvas(), Qt::Key_A, Qt::ControlModifier);
    QTest::mouseClick(strip().tools()[1], Qt::LeftButton);  // Italic
    QTest::mouseClick(strip().tools()[5], Qt::LeftButton);  // Heading
    settle();
    EXPECT_TRUE(TextLooks::shared().italic);
    EXPECT_TRUE(strip().tools()[1]->isChecked());
    EXPECT_TRUE(strip().tools()[5]->isChecked());
    EXPECT_FALSE(strip().tools()[6]->isChecked());
    EXPECT_FALSE(strip().tools()[8]->isChecked()) << "lists are never on";
    QTest::mouseClick(strip().doneButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(model->editing());
    EXPECT_EQ(card(10).rich->paras.front().size, RichText::Para::Size::heading);
}

// An ink chosen while typing, with no words picked, is the ink of the words
// typed next, from the strip's swatches and from its colour wheel; one Undo
// takes those words back.
TEST_F(FormatStripTest, AnInkChosenWhileTypingInksTheWordsTypedNext) {
    using Run = RichText::Run;
    const auto inInk = [](const char* text, std::optional<QString> ink) {
        return Run(QString::fromUtf8(text), {}, {}, {}, {}, std::move(ink), {});
    };
    ASSERT_NE(writeTheFirstNote(), nullptr);
    QTest::keyClick(view->canvas(), Qt::Key_End, Qt::ControlModifier);
    PopTile* tile = strip().coloursTile();
    ASSERT_NE(tile, nullptr);
    QTest::mouseClick(tile->tile(), Qt::LeftButton);
    ASSERT_TRUE(tile->isOpen());
    const QList<QAbstractButton*> swatches = tile->popup()->findChild<SwatchPicker*>()->findChildren<QAbstractButton*>();
    ASSERT_GT(swatches.size(), 1);
    QTest::mouseClick(swatches[1], Qt::LeftButton);
    settle();
    // The offscreen platform leaves no window active when a popup closes; on
    // a desktop the board's window stays active.
    view->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    settle();
    EXPECT_EQ(TextLooks::shared().colour, Palette::words()[0].key);
    QTest::keyClicks(view->canvas(), " take");
    ASSERT_TRUE(card(10).rich);
    EXPECT_EQ(card(10).rich->paras.front().runs, (std::vector<Run>{inInk("first", {}), inInk(" take", Palette::words()[0].key)}));
    QTest::keyClick(view->canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(card(10).text, QStringLiteral("first"));

    // The wheel's colour.
    QTest::mouseClick(strip().wordsWheel(), Qt::LeftButton);
    settle();
    QColorDialog* panel = ColourPanel::shared().dialog();
    ASSERT_TRUE(panel->isVisible());
    panel->setCurrentColor(QColor(0x12, 0x34, 0x56));
    settle();
    // Back to the board's window, as the user goes back there to type on.
    view->window()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    settle();
    QTest::keyClicks(view->canvas(), " two");
    ASSERT_TRUE(card(10).rich);
    EXPECT_EQ(card(10).rich->paras.front().runs,
              (std::vector<Run>{inInk("first", {}), inInk(" two", QStringLiteral("#123456"))}));
    QTest::keyClick(view->canvas(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(card(10).text, QStringLiteral("first"));
}

// Typing in a note, Tab types a tab: Ctrl+Tab takes the keyboard out of the
// words on to the add bar, the note still being written, and Tab there reaches
// the strip's colour tools. A colour picked with the keys inks the words typed next, once
// Tab has gone round to the note again; Ctrl+Shift+Tab leaves it the other way.
TEST_F(FormatStripTest, CtrlTabTakesTheKeyboardFromANoteToTheStripsColours) {
    using Run = RichText::Run;
    ASSERT_NE(writeTheFirstNote(), nullptr);
    QWindow* window = view->window()->windowHandle();
    const auto press = [&](Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QTest::keyClick(window, key, mods);
        settle();
    };
    press(Qt::Key_End, Qt::ControlModifier);
    press(Qt::Key_Tab, Qt::ControlModifier);
    ASSERT_NE(QApplication::focusWidget(), nullptr);
    EXPECT_TRUE(view->addBar()->isAncestorOf(QApplication::focusWidget())) << "on to the add bar beside the board";
    EXPECT_EQ(card(10).text, QStringLiteral("first")) << "no tab typed";
    EXPECT_EQ(model->editing(), id(10));

    PopTile* tile = strip().coloursTile();
    ASSERT_NE(tile, nullptr);
    for (int i = 0; i < 40 && QApplication::focusWidget() != tile->tile(); ++i) press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), tile->tile());
    press(Qt::Key_Space);
    ASSERT_TRUE(tile->isOpen());
    const QList<QAbstractButton*> swatches = tile->popup()->findChild<SwatchPicker*>()->findChildren<QAbstractButton*>();
    ASSERT_GT(swatches.size(), 1);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), swatches[1]);
    press(Qt::Key_Return);
    EXPECT_FALSE(tile->isOpen());
    EXPECT_EQ(TextLooks::shared().colour, Palette::words()[0].key);

    for (int i = 0; i < 60 && QApplication::focusWidget() != view->canvas(); ++i) press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), view->canvas());
    for (const QChar c : QStringLiteral(" take")) QTest::keyClick(window, c.toLatin1());
    settle();
    ASSERT_TRUE(card(10).rich);
    EXPECT_EQ(card(10).rich->paras.front().runs,
              (std::vector<Run>{Run(QStringLiteral("first"), {}, {}, {}, {}, {}, {}),
                                Run(QStringLiteral(" take"), {}, {}, {}, {}, Palette::words()[0].key, {})}));

    press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QWidget* before = QApplication::focusWidget();
    ASSERT_NE(before, nullptr);
    EXPECT_NE(before, view->canvas());
    EXPECT_FALSE(strip().isAncestorOf(before)) << "the control before the board, not the strip after it";
    EXPECT_EQ(card(10).text, QStringLiteral("first take"));
}

// Writing in a note puts the text section first, then a divider, then the
// colours; picked notes keep the colours first. Both headers are small
// capitals in the faint ink, the column title on at most two lines.
TEST_F(FormatStripTest, TypingInANoteLeadsWithTheTextSection) {
    model->setEditing(id(10));
    settle();
    ASSERT_TRUE(stripShown());
    const FormatStrip& typing = strip();
    ASSERT_EQ(typing.tools().size(), 12u);
    EXPECT_LT(topOf(typing, typing.tools().back()), topOf(typing, typing.highlightTile()));
    EXPECT_LT(topOf(typing, typing.highlightTile()), topOf(typing, typing.fillWheel()));
    EXPECT_LT(topOf(typing, typing.fillWheel()), topOf(typing, typing.fills().front()));
    EXPECT_LT(topOf(typing, typing.fills().back()), topOf(typing, typing.doneButton()));
    const auto separators = typing.findChildren<QWidget*>(QStringLiteral("separator"));
    EXPECT_TRUE(std::any_of(separators.begin(), separators.end(), [&](QWidget* line) {
        return line->isVisible() && topOf(typing, line) > topOf(typing, typing.highlightTile()) &&
               topOf(typing, line) < topOf(typing, typing.fillWheel());
    })) << "a divider between the text section and the colours";
    // Each divider is a hairline 36 points long and half a point thick.
    for (QWidget* line : separators) {
        QImage drawn(line->size(), QImage::Format_ARGB32_Premultiplied);
        drawn.fill(Qt::transparent);
        line->render(&drawn, {}, {}, QWidget::DrawChildren);
        std::set<int> columns, rows;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x)
                if (qAlpha(drawn.pixel(x, y)) > 0) columns.insert(x), rows.insert(y);
        EXPECT_EQ(columns.size(), 36u);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_LT(qAlpha(drawn.pixel(line->width() / 2, *rows.begin())), 255) << "thinner than a whole pixel";
    }

    QList<QLabel*> headers = typing.findChildren<QLabel*>();
    headers.removeIf([](QLabel* l) { return !l->isVisible(); });
    std::sort(headers.begin(), headers.end(), [&](QLabel* a, QLabel* b) { return topOf(typing, a) < topOf(typing, b); });
    ASSERT_EQ(headers.size(), 2);
    EXPECT_EQ(headers[0]->text(), "TEXT");
    EXPECT_EQ(headers[1]->accessibleName(), "CARD");
    for (QLabel* header : headers) {
        EXPECT_EQ(header->font().pixelSize(), 10);
        EXPECT_EQ(header->font().weight(), QFont::DemiBold);
        EXPECT_DOUBLE_EQ(header->font().letterSpacing(), 0.5);
        EXPECT_EQ(header->font().letterSpacingType(), QFont::AbsoluteSpacing);
        EXPECT_EQ(header->palette().color(QPalette::WindowText), Planning::inkFaint().in(header->parentWidget()));
    }

    // A long box title wraps onto two lines, each within the column.
    model->update(id(1), [](Board& b) { b.sections[1].title = QStringLiteral("Second day call sheet"); });
    model->setActiveBox(ActiveBox{kSheet, QStringLiteral("crew"), false});
    settle();
    EXPECT_EQ(strip().title(), "SECOND DAY CALL SHEET");
    QLabel* title = nullptr;
    for (QLabel* l : strip().findChildren<QLabel*>())
        if (l->isVisible() && l->accessibleName() == strip().title()) title = l;
    ASSERT_NE(title, nullptr);
    const QStringList lines = title->text().split(u'\n');
    EXPECT_EQ(lines.size(), 2);
    for (const QString& line : lines) EXPECT_LE(title->fontMetrics().horizontalAdvance(line), title->width()) << line.toStdString();
    EXPECT_GE(title->height(), 2 * title->fontMetrics().lineSpacing());
    model->setActiveBox(std::nullopt);
    model->setEditing(std::nullopt);

    pick({id(10), id(11)});
    ASSERT_FALSE(strip().target().typing);
    EXPECT_LT(topOf(strip(), strip().fills().back()), topOf(strip(), strip().tools().front()));
}

// A box's title too long for two lines is cut short; its tooltip shows the
// whole title as it is written, never read as markup.
TEST_F(FormatStripTest, ATitleCutShortShowsWholeInItsTooltip) {
    const QString title = QStringLiteral("Kit <b>and</b> crew call sheet for the second shoot day");
    model->update(id(1), [&](Board& b) { b.sections[1].title = title; });
    model->setActiveBox(ActiveBox{kSheet, QStringLiteral("crew"), false});
    settle();
    ASSERT_TRUE(stripShown());
    ASSERT_EQ(strip().title(), title.toUpper());
    QLabel* header = nullptr;
    for (QLabel* l : strip().findChildren<QLabel*>())
        if (l->isVisible() && l->accessibleName() == strip().title()) header = l;
    ASSERT_NE(header, nullptr);
    ASSERT_NE(header->text().simplified(), title.toUpper()) << "cut short";
    EXPECT_EQ(tipAsShown(header->toolTip()), title.toUpper());
}

// In a short window the strip for a note runs past the bottom: the wheel
// brings every tool into sight, and Shift+Tab walks every tool, each scrolled into
// sight as it takes the keyboard.
TEST_F(FormatStripTest, EveryToolIsReachableInAShortWindow) {
    view->resize(1100, 660);
    model->setEditing(id(10));
    settle();
    ASSERT_TRUE(stripShown());
    ToolButton* done = strip().doneButton();
    ASSERT_TRUE(done->isVisible());

    QWidget* first = strip().tools().front();
    const QPoint over = first->mapTo(view.get(), first->rect().center());
    for (int step = 0; step < 60 && !shownWhole(done); ++step) {
        QWidget* under = view->childAt(over);
        ASSERT_NE(under, nullptr);
        // A made-up wheel event stays with its receiver; the system's goes up
        // from the widget under the pointer until one takes it.
        for (QWidget* w = under; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            const QPointF at = w->mapFrom(view.get(), over);
            QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &wheel);
            if (wheel.isAccepted()) break;
        }
        settle();
    }
    ASSERT_TRUE(shownWhole(done)) << "the wheel never brought Done into sight";
    EXPECT_EQ(view->childAt(done->mapTo(view.get(), done->rect().center())), done) << "something covers Done";

    const std::vector<QAbstractButton*> all = buttonsDown(strip());
    ASSERT_GT(all.size(), 20u);
    // From Done, in sight after the wheel, Shift+Tab walks back up to the top.
    done->setFocus(Qt::TabFocusReason);
    std::set<QAbstractButton*> reached;
    for (std::size_t press = 0; press < all.size() + 4; ++press) {
        auto* focused = qobject_cast<QAbstractButton*>(QApplication::focusWidget());
        if (!focused || !strip().isAncestorOf(focused)) break;
        reached.insert(focused);
        EXPECT_TRUE(shownWhole(focused)) << focused->accessibleName().toStdString() << " has the keyboard out of sight";
        QTest::keyClick(focused, Qt::Key_Tab, Qt::ShiftModifier);
    }
    for (QAbstractButton* b : all) EXPECT_TRUE(reached.contains(b)) << b->accessibleName().toStdString() << " never takes the keyboard";
    EXPECT_TRUE(reached.contains(done));
}

}  // namespace

// Every swatch stands out from the popup behind it in either appearance: the
// usual ink's near-black dot and the struck-through "None" on a dark popup,
// the white dot on a light one.
TEST(SwatchPickerLooks, EveryDotStandsOutFromThePopup) {
    const std::vector<SwatchPicker::Item> items{{QStringLiteral("Usual"), QStringLiteral("#1D1D1F"), std::nullopt},
                                                {QStringLiteral("None"), std::nullopt, std::nullopt},
                                                {QStringLiteral("White"), QStringLiteral("#FFFFFF"), QStringLiteral("white")}};
    for (const bool dark : {false, true}) {
        SCOPED_TRACE(dark ? "dark" : "light");
        QFrame popup;
        QPalette colours = popup.palette();
        colours.setColor(QPalette::Window, dark ? QColor(0x1E, 0x1E, 0x1E) : QColor(0xEC, 0xEC, 0xEC));
        colours.setColor(QPalette::WindowText, dark ? Qt::white : Qt::black);
        popup.setPalette(colours);
        // As the pop tile's popup is: its ground the appearance's surface.
        colours.setColor(QPalette::Window, Planning::surface().in(&popup));
        popup.setPalette(colours);
        popup.setAutoFillBackground(true);
        auto* picker = new SwatchPicker(items, [](const std::optional<QString>&) {}, &popup);
        popup.resize(picker->sizeHint());
        picker->resize(picker->sizeHint());
        const QImage drawn = popup.grab().toImage();
        const QColor ground = Planning::surface().in(&popup);
        for (QAbstractButton* cell : picker->findChildren<QAbstractButton*>()) {
            SCOPED_TRACE(cell->text().toStdString());
            const QPoint corner = cell->mapTo(&popup, QPoint((cell->width() - 22) / 2, 0));
            int most = 0;
            for (int y = 0; y < 22; ++y)
                for (int x = 0; x < 22; ++x) {
                    const QColor at = drawn.pixelColor(corner + QPoint(x, y));
                    most = std::max({most, std::abs(at.red() - ground.red()), std::abs(at.green() - ground.green()),
                                     std::abs(at.blue() - ground.blue())});
                }
            EXPECT_GE(most, 28) << "the dot's edge shows";
        }
    }
}
