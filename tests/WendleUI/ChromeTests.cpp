/*
 * Drives the sidebar and its smaller parts with simulated mouse, keyboard and accessibility input,
 * then reads back what they show. A press in the sidebar ends either in the model's current screen
 * or in a function the host supplies, and the rows take their selected state from that screen,
 * whoever changed it. Rows, footers and area switches are also built by themselves, with callbacks
 * that count their runs, so pressing and layout are checked without a model. Widgets are shown
 * before input is sent or visibility is read, because both depend on a laid-out window.
 */
#include "PlanningFixture.h"

#include "WendleUI/Chrome/AreaSwitch.h"
#include "WendleUI/Chrome/SidebarFooter.h"
#include "WendleUI/Chrome/SidebarRow.h"
#include "WendleUI/RootView/Sidebar.h"
#include "VeskarUI/Kit/Look.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QFontMetricsF>
#include <QLabel>
#include <QTest>
#include <QVBoxLayout>

using namespace wendle;
using namespace PlanningFixture;
using Kind = WendleModel::Screen::Kind;

namespace {

class ChromeTest : public PlanningTest {};

// One model serves three sidebars in turn: one without host functions, one whose host opens its
// own settings, and one whose host cannot. The order matters, as each part starts from the screen
// the part before it left.
TEST_F(ChromeTest, TheSidebarAloneAndHosted) {
    // Having a share link puts this board under the shared row as well, without taking it out of
    // the projects row: the counts expected below are 2 and 1, not 1 and 1.
    Board shared = board(2, QStringLiteral("Shared"));
    shared.share = ShareState();
    shared.share->link = ShareLink();
    WendleModel& m = makeModel({board(1, QStringLiteral("One")), shared});
    {
        Sidebar alone(m, host);
        showAt(alone, {260, 680});
        // The widget is 16 wider than its panel, and it keeps that width although 260 is asked
        // for. The hosted sidebar below follows the same sum: 196 + 16 = 212.
        EXPECT_EQ(alone.panelWidth(), 236);
        EXPECT_EQ(alone.width(), 252);
        EXPECT_EQ(alone.footer(), nullptr);
        ASSERT_NE(alone.offloadCard(), nullptr);
        // The card's lines read whole in the narrow sidebar: none is cut at its edge.
        for (const QLabel* line : alone.offloadCard()->findChildren<QLabel*>()) {
            // A wrapping label's size hint does not tell the height it needs at its present width,
            // so that height is asked for by width. A one-line label has no such dependence.
            const int needed = line->wordWrap() ? line->heightForWidth(line->width()) : line->sizeHint().height();
            EXPECT_LE(needed, line->height()) << line->text().toStdString();
            // Enough height does not prove that a one-line text fits, since it can still be cut at
            // the right edge. Its drawn width is therefore compared with the label's inner width.
            if (!line->wordWrap()) {
                EXPECT_LE(QFontMetrics(line->font()).horizontalAdvance(line->text()), line->contentsRect().width())
                    << line->text().toStdString();
            }
        }
        EXPECT_EQ(alone.projectsRow()->facts().count, 2);
        EXPECT_EQ(alone.sharedRow()->facts().count, 1);
        // The count is optional, and this checks that there is none at all: a count of 0 would
        // still be a value and would fail here.
        EXPECT_FALSE(alone.layoutsRow()->facts().count);
        EXPECT_TRUE(alone.projectsRow()->facts().on);
        // The dimmed card only announces.
        QTest::mouseClick(alone.offloadCard(), Qt::LeftButton);
        EXPECT_EQ(m.screen().kind, Kind::home);
        QTest::mouseClick(alone.settingsRow(), Qt::LeftButton);
        EXPECT_EQ(m.screen().kind, Kind::settings);
        EXPECT_TRUE(alone.settingsRow()->facts().on);
        EXPECT_FALSE(alone.projectsRow()->facts().on);
        QTest::mouseClick(alone.layoutsRow(), Qt::LeftButton);
        EXPECT_EQ(m.screen().kind, Kind::layouts);
        EXPECT_TRUE(alone.layoutsRow()->facts().on);
    }
    int switched = 0, settings = 0;
    PlanningHost shell;
    shell.sidebarWidth = 196;
    shell.note = QStringLiteral("Test mode: FAKE drives");
    shell.openVeskar = [&switched] { ++switched; };
    shell.openSettings = [&settings] { ++settings; };
    // The block above left the layouts screen in the model, so it is put back to home. Otherwise
    // the later check that a settings click leaves the page alone would have no home page to find.
    m.setScreen(WendleModel::Screen::home());
    Sidebar hosted(m, shell);
    showAt(hosted, {220, 680});
    EXPECT_EQ(hosted.width(), 212);
    ASSERT_NE(hosted.footer(), nullptr);
    EXPECT_EQ(hosted.offloadCard(), nullptr);
    EXPECT_EQ(hosted.footer()->areaSwitch()->to(), AreaSwitch::Area::veskar);
    ASSERT_NE(hosted.footer()->noteLine(), nullptr);
    EXPECT_EQ(hosted.footer()->noteLine()->accessibleName(), QStringLiteral("Test mode: FAKE drives"));
    // The host's settings window opens; the page stays.
    QTest::mouseClick(hosted.settingsRow(), Qt::LeftButton);
    EXPECT_EQ(settings, 1);
    EXPECT_EQ(m.screen().kind, Kind::home);
    QTest::mouseClick(hosted.footer()->areaSwitch(), Qt::LeftButton);
    EXPECT_EQ(switched, 1);
    // A host without a settings window: the in-window settings.
    shell.openSettings = nullptr;
    Sidebar noWindow(m, shell);
    showAt(noWindow, {220, 680});
    QTest::mouseClick(noWindow.settingsRow(), Qt::LeftButton);
    EXPECT_EQ(m.screen().kind, Kind::settings);
    EXPECT_TRUE(noWindow.settingsRow()->facts().on);
    // The earlier sidebar is still alive and follows the same model, so its settings row lights up
    // too, although its own click only called the host.
    EXPECT_TRUE(hosted.settingsRow()->facts().on);
}

// Being marked as soon decides whether a row can be pressed, and being the selected row does not
// change that: the third case is both and still counts 0 clicks. The name read out is the title
// alone, without the 1234.
TEST_F(ChromeTest, RowsShowCountsWithoutGroupingAndSoonRowsTakeNoClicks) {
    EXPECT_EQ(SidebarRow::countText(1234), QStringLiteral("1234"));
    EXPECT_EQ(SidebarRow::countText(0), QStringLiteral("0"));
    struct Case {
        bool soon, on;
        int clicks;
    };
    for (const Case c : {Case{false, false, 1}, Case{true, false, 0}, Case{true, true, 0}}) {
        int clicked = 0;
        SidebarRow row({QStringLiteral("paperplane"), QStringLiteral("Shared"), 1234, c.soon, c.on}, [&clicked] { ++clicked; });
        showAt(row, {200, 30});
        QTest::mouseClick(&row, Qt::LeftButton, Qt::NoModifier, QPoint(100, 15));  // the empty middle counts
        EXPECT_EQ(clicked, c.clicks);
        // The row is truly disabled rather than ignoring its callback, and Qt gives a disabled
        // widget no mouse presses.
        EXPECT_EQ(row.isEnabled(), !c.soon);
        EXPECT_EQ(row.accessibleName(), QStringLiteral("Shared"));
    }
}

// Three footers are compared: note shown, note present but hidden, and no note. Hiding keeps the
// space, so the footer does not change height when the note comes and goes; only a footer without
// a note is shorter.
TEST_F(ChromeTest, AHiddenNoteKeepsTheFootersHeight) {
    QWidget holder;
    auto* column = new QVBoxLayout(&holder);
    SidebarFooter::Facts facts;
    facts.note = QStringLiteral("Test mode: FAKE drives");
    // Adding the footers to the holder's layout makes the holder their parent, so they are deleted
    // with it and need no delete here.
    auto* shown = new SidebarFooter(facts, [] {}, [] {});
    facts.showNote = false;
    auto* hidden = new SidebarFooter(facts, [] {}, [] {});
    facts.note.reset();
    auto* none = new SidebarFooter(facts, [] {}, [] {});
    for (QWidget* w : {static_cast<QWidget*>(shown), static_cast<QWidget*>(hidden), static_cast<QWidget*>(none)})
        column->addWidget(w);
    showAt(holder, {176, 400});
    EXPECT_EQ(hidden->sizeHint().height(), shown->sizeHint().height());
    EXPECT_LT(none->sizeHint().height(), shown->sizeHint().height());
    // A child of a window not yet shown is never visible, so this says something only after the
    // holder is shown. The hidden note still has its line object, unlike the footer without a
    // note, which gives null.
    EXPECT_FALSE(hidden->noteLine()->isVisible());
    EXPECT_EQ(none->noteLine(), nullptr);
    // Without a note only the settings row, a gap of 8 and the area switch add up to the height,
    // so no empty space is left where the note would be.
    EXPECT_EQ(none->sizeHint().height(), none->settingsRow()->sizeHint().height() + 8 + none->areaSwitch()->sizeHint().height());
}

// The note is drawn in the secondary ink of the appearance in force, also
// after the palette turns dark and back.
TEST_F(ChromeTest, TheNoteFollowsTheAppearanceInForce) {
    // Starts from the application's palette and replaces two colours, so all other roles stay the
    // same between the light and dark variants.
    const auto appearance = [](const QColor& window, const QColor& text) {
        QPalette palette = QApplication::palette();
        palette.setColor(QPalette::Window, window);
        palette.setColor(QPalette::WindowText, text);
        return palette;
    };
    const QPalette light = appearance(QColor(236, 236, 236), QColor(0x1D, 0x1D, 0x1F));
    const QPalette dark = appearance(QColor(30, 30, 30), QColor(0xF5, 0xF5, 0xF7));
    QWidget holder;
    holder.setPalette(light);
    auto* column = new QVBoxLayout(&holder);
    SidebarFooter::Facts facts;
    facts.note = QStringLiteral("Test mode: FAKE drives");
    auto* footer = new SidebarFooter(facts, [] {}, [] {});
    column->addWidget(footer);
    showAt(holder, {176, 400});
    QLabel* note = nullptr;
    // The note line is a container, so the label that draws the text is found by its exact words.
    // The check after the loop stops the test before a null label could be used.
    for (QLabel* label : footer->noteLine()->findChildren<QLabel*>())
        if (label->text() == *facts.note) note = label;
    ASSERT_TRUE(note);
    // Only the holder's palette is set, so the note must pick up the change from its parent. The
    // first light pass checks the starting state, the last one that no dark ink stays behind.
    for (const QPalette* palette : {&light, &dark, &light}) {
        holder.setPalette(*palette);
        EXPECT_EQ(note->palette().color(QPalette::WindowText), Look::ink(*palette, Look::secondary));
    }
}

TEST_F(ChromeTest, TheAreaSwitchClicksInsideItsCardAndShadowsOnHover) {
    int runs = 0;
    AreaSwitch to(AreaSwitch::Area::wendle, [&runs] { ++runs; });
    showAt(to, {176, 53});
    EXPECT_EQ(to.accessibleName(), QStringLiteral("Switch to Veskar Wendle"));
    EXPECT_EQ(AreaSwitch::tip(AreaSwitch::Area::veskar), QStringLiteral("Switch to Veskar"));
    // The padding near a rounded corner counts; the very corner outside the card does not.
    QTest::mouseClick(&to, Qt::LeftButton, Qt::NoModifier, QPoint(8, 8));
    EXPECT_EQ(runs, 1);
    QTest::mouseClick(&to, Qt::LeftButton, Qt::NoModifier, QPoint(1, 1));
    EXPECT_EQ(runs, 1);
    QTest::mouseClick(&to, Qt::LeftButton, Qt::NoModifier, QPoint(150, 25));  // beside the arrow
    EXPECT_EQ(runs, 2);
    // The pointer over it, where it clicked; leaving and coming back.
    QTest::mouseMove(&to, QPoint(150, 25));
    EXPECT_TRUE(to.hovering());
    // Leave and enter events are sent straight to the widget, so the hover state does not depend
    // on where the real pointer is.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&to, &leave);
    EXPECT_FALSE(to.hovering());
    QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
    QCoreApplication::sendEvent(&to, &enter);
    EXPECT_TRUE(to.hovering());
}

// A screen reader hears which entry of the sidebar is the screen shown, as
// it hears a picked card, and presses a row as a click does.
TEST_F(ChromeTest, ScreenReadersHearWhichSidebarRowIsSelected) {
    WendleModel& m = makeModel({board(1, QStringLiteral("One"))});
    Sidebar side(m, host);
    showAt(side, {260, 680});
    const std::vector<SidebarRow*> rows{side.projectsRow(), side.sharedRow(), side.layoutsRow(), side.settingsRow()};
    struct Case {
        Kind screen;
        SidebarRow* selected;
    };
    for (const Case c : {Case{Kind::home, side.projectsRow()}, Case{Kind::layouts, side.layoutsRow()},
                         Case{Kind::settings, side.settingsRow()}}) {
        m.setScreen({c.screen, {}});
        // All four rows are looked at for each screen, so a row that stays selected after the
        // screen moved on fails as surely as one that is never selected.
        for (SidebarRow* row : rows) {
            SCOPED_TRACE(row->facts().title.toStdString());
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(row);
            ASSERT_NE(face, nullptr);
            EXPECT_EQ(face->role(), QAccessible::Button);
            EXPECT_EQ(face->text(QAccessible::Name), row->facts().title);
            EXPECT_EQ(face->state().selected, row == c.selected);
        }
    }
    // The shared row was not selected in any case above, so pressing it through the accessibility
    // interface is a real change of screen. The state is read again from the same interface
    // afterwards.
    QAccessibleInterface* shared = QAccessible::queryAccessibleInterface(side.sharedRow());
    ASSERT_NE(shared->actionInterface(), nullptr);
    shared->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(m.screen().kind, Kind::shared);
    EXPECT_TRUE(shared->state().selected);
}

// The sidebar's rows and the area switch are buttons the keyboard presses:
// Space and Return each run the action once, a held Return no more than once.
TEST_F(ChromeTest, SpaceAndReturnPressARowAndTheAreaSwitch) {
    int runs = 0;
    QWidget holder;
    auto* column = new QVBoxLayout(&holder);
    auto* row = new SidebarRow({QStringLiteral("house"), QStringLiteral("Home"), std::nullopt, false, false}, [&runs] { ++runs; });
    // Adds 10 where the row adds 1, so the shared counter also tells which of the two ran.
    auto* to = new AreaSwitch(AreaSwitch::Area::veskar, [&runs] { runs += 10; });
    column->addWidget(row);
    column->addWidget(to);
    showAt(holder, {176, 120});
    holder.activateWindow();
    // Keyboard focus is only held in an active window, so without this wait the focus checks below
    // could fail for reasons outside the buttons.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&holder));
    struct Case {
        QAbstractButton* button;
        int each;
    };
    for (const Case c : {Case{row, 1}, Case{to, 10}}) {
        SCOPED_TRACE(c.button->accessibleName().toStdString());
        c.button->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(c.button->hasFocus());
        runs = 0;
        QTest::keyClick(c.button, Qt::Key_Space);
        EXPECT_EQ(runs, c.each);
        QTest::keyClick(c.button, Qt::Key_Return);
        EXPECT_EQ(runs, 2 * c.each);
        QTest::keyClick(c.button, Qt::Key_Enter, Qt::KeypadModifier);
        EXPECT_EQ(runs, 3 * c.each);
        // A key click cannot stand for a held key, so the event is built by hand with its
        // auto-repeat flag set. For the area switch the counter goes 10, 20, 30 and must stay at
        // 30 here.
        QKeyEvent held(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(c.button, &held);
        EXPECT_EQ(runs, 3 * c.each) << "the key held down presses once";
    }
}

// The fitted title is a pair of font and text. Room is first gained by lowering the size from 13
// down to 11 pixels, and only below that is the text cut.
TEST_F(ChromeTest, ATitleTooWideShrinksThenIsCut) {
    AreaSwitch to(AreaSwitch::Area::wendle, [] {});
    const auto natural = to.fittedTitle(500);
    EXPECT_EQ(natural.second, QStringLiteral("Veskar Wendle"));
    EXPECT_EQ(natural.first.pixelSize(), 13);
    const double full = QFontMetricsF(natural.first).horizontalAdvance(natural.second);
    // A size of 11 needs roughly 11/13, or 85%, of the full width, so 93% is reached by shrinking
    // alone and the words stay whole.
    const auto shrunk = to.fittedTitle(full * 0.93);
    EXPECT_LT(shrunk.first.pixelSize(), 13);
    EXPECT_EQ(shrunk.second, QStringLiteral("Veskar Wendle"));
    // Half the width would take about 6.5 pixels, below the smallest size, so the font stops at 11
    // and the text ends in an ellipsis.
    const auto cut = to.fittedTitle(full * 0.5);
    EXPECT_EQ(cut.first.pixelSize(), 11);
    EXPECT_TRUE(cut.second.endsWith(QChar(0x2026)));
}

}  // namespace
