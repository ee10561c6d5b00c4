/*
 * Tests layouts from their drawing and wording up to the screens that use them: the diagram's
 * block widths, the new-project sheet, the layouts screen with its cards, and the prompt that
 * saves a board as a layout. Saved layouts reach a model through the store on disk, written before
 * the model is made. A project is asked for by setting a draft on the model; under a root view the
 * presenter answers with a sheet, while a LayoutsView on its own leaves only the draft to check.
 * Sheets, menus and questions open and close through the event loop, so the tests poll for them,
 * and they read the model to see what was made, saved or deleted. Much of the work is on the
 * keyboard: held keys, Tab order, focus and scrolling.
 */
#include "PlanningFixture.h"
#include "TabRound.h"
#include "VeskarUI/Kit/TitleText.h"

#include "WendleUI/Layouts/CardGrid.h"
#include "WendleUI/Layouts/LayoutCard.h"
#include "WendleUI/Layouts/LayoutChip.h"
#include "WendleUI/Layouts/LayoutDiagram.h"
#include "WendleUI/Layouts/LayoutWords.h"
#include "WendleUI/Layouts/LayoutsView.h"
#include "WendleUI/Layouts/NewProjectSheet.h"
#include "WendleUI/Layouts/SaveLayoutPrompt.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace wendle;
using namespace PlanningFixture;
using Plans = LayoutDiagram::Plans;

namespace {

// Makes the same id for the same number on every run, with the number padded to the last twelve
// digits: lid(9) ends in 000000000009. Tests use it to name a saved layout in a draft without
// looking it up.
QUuid lid(int n) { return QUuid(QStringLiteral("20000000-0000-4000-8000-%1").arg(n, 12, 10, QLatin1Char('0'))); }

// Each call gives the section a new random id, so sections are told apart even when built from the
// same values. A nullopt stays unset, which is how the diagram's defaults are reached.
BoardSection placed(SectionKind kind, std::optional<double> x, std::optional<double> y, std::optional<double> width) {
    BoardSection s(QUuid::createUuid(), kind, QString());
    s.x = x;
    s.y = y;
    s.width = width;
    return s;
}

// A saved layout made on Mar 3, 2026 with the given sections.
SavedLayout savedLayout(int n, const QString& name, std::vector<BoardSection> sections) {
    SavedLayout l;
    l.id = lid(n);
    l.name = name;
    // Noon in local time. The subtitle shows the local date, so it reads March 3 whatever time
    // zone the tests run in.
    l.created = Date::fromQDateTime(QDateTime(QDate(2026, 3, 3), QTime(12, 0)));
    l.base = LayoutKind::production;
    l.sections = std::move(sections);
    return l;
}

TEST(LayoutDiagram, PlansAndBlockWidths) {
    // Production's five sections share the room by their widths.
    const Plans production = LayoutDiagram::plansOf(LayoutKind::production);
    ASSERT_EQ(production.size(), 5u);
    const std::vector<double> widths = LayoutDiagram::blockWidths(production, 500);
    // This leaves 500 - 14 - 12 = 474 to share. The widths add up to 2820, so the first block gets
    // 474 * 560 / 2820, about 94.1.
    const double room = 500 - 14 - 3 * 4;
    const double shares[] = {560, 560, 600, 460, 640};
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(widths[i], room * shares[i] / 2820, 1e-9);
    EXPECT_TRUE(LayoutDiagram::plansOf(LayoutKind::blank).empty());

    // Saved sections by y, then x; none counts 0; no width counts 500.
    const SavedLayout saved = savedLayout(1, "Mine", {placed(SectionKind::shots, 0, 400, 300),
                                                      placed(SectionKind::hero, 900, 0, 600),
                                                      placed(SectionKind::budget, std::nullopt, std::nullopt, std::nullopt),
                                                      placed(SectionKind::cover, 100, 0, 20)});
    // The budget has no place and so counts as 0, 0 and comes first. Cover and hero share y 0 and
    // follow by x, 100 before 900. Shots has x 0 but y 400, so it is last.
    const Plans expected{{SectionKind::budget, 500}, {SectionKind::cover, 20}, {SectionKind::hero, 600}, {SectionKind::shots, 300}};
    // The cover's 20 out of 1420 is a very small share: even of the full 160 asked for below it
    // would come to only 2.25, well under the floor of 8.
    EXPECT_EQ(LayoutDiagram::plansOf(saved), expected);
    // A share under 8 points still gets 8.
    EXPECT_EQ(LayoutDiagram::blockWidths(expected, 160)[1], 8);
}

// The date is the user's locale's abbreviated one, in its own order and words.
TEST(LayoutWords, ASavedLayoutsSubtitleHasItsShortDateAndStaysPlural) {
    struct Case {
        QLocale locale;
        const char* subtitle;
    };
    const Case cases[] = {
        {QLocale(QLocale::English, QLocale::UnitedStates), "Saved Mar 3, 2026 \u00B7 1 sections"},
        {QLocale(QLocale::German, QLocale::Germany), "Saved 3. M\u00E4rz 2026 \u00B7 1 sections"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "Saved 3 Mar 2026 \u00B7 1 sections"},
    };
    // A default-constructed QLocale is a copy of the current default. The loop changes that
    // default for the whole process, so it is put back at the end; the loop only uses EXPECT, so a
    // mismatch can't skip that.
    const QLocale before;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        QLocale::setDefault(c.locale);
        // The count is passed on its own and the layout is used only for its date, so it can be
        // empty while the text says 1.
        EXPECT_EQ(LayoutWords::savedSubtitle(savedLayout(1, "x", {}).created, 1).toStdString(), c.subtitle);
    }
    QLocale::setDefault(before);
}

// Adds a model that starts with saved layouts, and ways to open the new-project sheet. The open
// helpers return null when the sheet doesn't come up, so the caller has to assert the result
// before using it.
class LayoutsTest : public PlanningTest {
protected:
    // The layouts go through the disk, as they would from an earlier run. The inner scope closes
    // this Storage before the model is made. The model also gets one project, "Old", so project
    // counts in these tests start at 1.
    WendleModel& modelWith(const std::vector<SavedLayout>& layouts) {
        {
            Storage store(dir.path() + QStringLiteral("/store"), dir.path());
            store.saveLayouts(layouts);
        }
        return makeModel({board(1, QStringLiteral("Old"))});
    }
    // Shows the root view and asks for a new project with the draft.
    NewProjectSheet* openSheet(WendleRootView& view, const NewProjectDraft& draft) {
        // Setting the draft is the whole request: the root view's presenter sees it and puts up
        // the sheet. The view has to be showing already, which the two helpers below take care of.
        view.model().layouts().setNewProject(draft);
        if (!waitFor([&] { return view.presenter().presented() != nullptr; })) return nullptr;
        // The cast gives null when something other than the new-project sheet is presented, so a
        // wrong sheet fails in the caller instead of being used.
        auto* sheet = qobject_cast<NewProjectSheet*>(view.presenter().presented());
        if (!sheet || !QTest::qWaitForWindowExposed(sheet)) return nullptr;
        settle();
        return sheet;
    }
    // Shows the root view and opens the sheet on a fresh draft.
    NewProjectSheet* openFresh(WendleRootView& view) {
        showAt(view, {1100, 680});
        return openSheet(view, NewProjectDraft{});
    }
    // Shows the root view and opens the sheet on the saved layout lid(1).
    NewProjectSheet* openOnSaved(WendleRootView& view) {
        showAt(view, {1100, 680});
        NewProjectDraft draft;
        // Only an id is stored, so the model must have been made with a layout numbered 1 for a
        // chip to be picked.
        draft.saved = lid(1);
        return openSheet(view, draft);
    }
    // Returns all checked chips in row order and not just the first, so two picked at once, or
    // none, show up as a mismatch.
    static std::vector<QString> checked(const NewProjectSheet& sheet) {
        std::vector<QString> out;
        for (const LayoutChip* chip : sheet.chips())
            if (chip->isChecked()) out.push_back(chip->text());
        return out;
    }
};

TEST_F(LayoutsTest, ReturnCreatesTheProjectFirstAndOpensIt) {
    WendleModel& m = modelWith({});
    WendleRootView view(m);
    NewProjectSheet* sheet = openFresh(view);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(checked(*sheet), std::vector<QString>{"Production"});
    EXPECT_EQ(sheet->summaryLabel()->text(), Layouts::summary(LayoutKind::production));
    EXPECT_EQ(sheet->footerLabel()->text(), "Production");
    ASSERT_TRUE(waitFor([&] { return sheet->nameField()->hasFocus(); }));

    // The spaces around the name must go and the one inside must stay, so the title becomes "Green
    // Apple".
    QTest::keyClicks(sheet->nameField(), QStringLiteral("  Green Apple  "));
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return view.presenter().presented() == nullptr; }));
    EXPECT_FALSE(m.layouts().newProject());
    // "Old" and the new one.
    ASSERT_EQ(m.projects().size(), 2u);
    const auto made = m.projects().front();
    EXPECT_EQ(made->title, "Green Apple");
    EXPECT_EQ(made->layout, LayoutKind::production);
    EXPECT_EQ(m.screen(), WendleModel::Screen::board(made->id));

    // A name of spaces makes a board without a title, here a blank one.
    m.setScreen(WendleModel::Screen::home());
    // The same root view is used again. Making a project opened its board, so the home screen was
    // brought back first.
    sheet = openSheet(view, NewProjectDraft{});
    ASSERT_NE(sheet, nullptr);
    // Chips come in a fixed order: Production, Blank, then the saved layouts as stored. Index 1 is
    // Blank here and in the tests below, and 2 is the first saved one.
    QTest::mouseClick(sheet->chips()[1], Qt::LeftButton);
    EXPECT_EQ(checked(*sheet), std::vector<QString>{"Blank"});
    QTest::keyClicks(sheet->nameField(), QStringLiteral("   "));
    QTest::mouseClick(sheet->createButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return m.projects().size() == 3; }));
    EXPECT_EQ(m.projects().front()->title, QString());
    EXPECT_EQ(m.projects().front()->layout, LayoutKind::blank);
}

// Return held on "New project" repeats into the sheet once it opens: the
// repeats make nothing, a fresh press makes the one project.
TEST_F(LayoutsTest, AHeldReturnOpensTheSheetAndMakesNothingUntilPressedAgain) {
    // The two keys are separate in Qt: the main Return, and Enter on the number pad, which carries
    // the keypad modifier. Both have to behave alike.
    const std::pair<Qt::Key, Qt::KeyboardModifiers> keys[] = {{Qt::Key_Return, Qt::NoModifier},
                                                              {Qt::Key_Enter, Qt::KeypadModifier}};
    WendleModel& m = modelWith({});
    WendleRootView view(m);
    showAt(view, {1100, 680});
    for (const auto& [key, modifiers] : keys) {
        // The second pass starts on the board the first one made, where the button can't be
        // pressed, so it goes back home first.
        m.setScreen(WendleModel::Screen::home());
        settle();
        auto* button = view.findChild<QPushButton*>(QStringLiteral("newProject"));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(waitFor([&] { return button->isVisible(); }));
        const std::size_t before = m.projects().size();
        button->setFocus();
        // Pressed without a release, so the key still counts as held while the sheet opens.
        QTest::keyPress(button, key, modifiers);
        ASSERT_TRUE(waitFor([&] { return view.presenter().presented() != nullptr; })) << key;
        // If a repeat did create the project, the sheet would close and could be deleted. The
        // QPointer then turns null and the check below fails, where a plain pointer would be left
        // dangling.
        const QPointer<NewProjectSheet> sheet = qobject_cast<NewProjectSheet*>(view.presenter().presented());
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(sheet));
        // The repeats below go to the name field, where Return creates the project, so the
        // keyboard has to be there first.
        ASSERT_TRUE(waitFor([&] { return sheet->nameField()->hasFocus(); }));

        for (int i = 0; i < 3; ++i) {
            // The last argument marks the event as an auto-repeat, which is all that sets it apart
            // from a fresh press of the same key.
            QKeyEvent repeat(QEvent::KeyPress, key, modifiers, QStringLiteral("\r"), true);
            QApplication::sendEvent(sheet->nameField(), &repeat);
        }
        settle();
        ASSERT_EQ(m.projects().size(), before) << key;
        ASSERT_TRUE(sheet && sheet->isVisible()) << key;
        EXPECT_EQ(view.presenter().presented(), sheet.data()) << key;

        // The release ends the hold. The press after the typing is then a new one and is the first
        // that may create the project.
        QTest::keyRelease(sheet->nameField(), key, modifiers);
        QTest::keyClicks(sheet->nameField(), QStringLiteral("Held"));
        QTest::keyClick(sheet->nameField(), key, modifiers);
        ASSERT_TRUE(waitFor([&] { return view.presenter().presented() == nullptr; })) << key;
        ASSERT_EQ(m.projects().size(), before + 1) << key;
        EXPECT_EQ(m.projects().front()->title, "Held");
    }
}

TEST_F(LayoutsTest, ASavedDraftPicksItsLayoutAndEscapeCancels) {
    WendleModel& m = modelWith({savedLayout(1, "Launch look", {placed(SectionKind::hero, 0, 0, 600)})});
    WendleRootView view(m);
    NewProjectSheet* sheet = openOnSaved(view);
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(checked(*sheet), std::vector<QString>{"Launch look"});
    EXPECT_EQ(sheet->summaryLabel()->text(), "Your own layout: its sections where you put them, ready to fill in.");
    EXPECT_EQ(sheet->footerLabel()->text(), "Launch look");
    EXPECT_TRUE(sheet->nameField()->text().isEmpty());

    QTest::keyClick(sheet->nameField(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return view.presenter().presented() == nullptr; }));
    EXPECT_FALSE(m.layouts().newProject());
    EXPECT_EQ(m.projects().size(), 1u);

    // A draft naming a layout that is gone selects nothing and makes its own kind.
    NewProjectDraft draft;
    draft.layout = LayoutKind::story;
    // No saved layout has this id. The draft's own kind, Story, has no chip of its own either, so
    // no chip ends up checked while the footer still names what will be made.
    draft.saved = lid(9);
    sheet = openSheet(view, draft);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(checked(*sheet).empty());
    EXPECT_EQ(sheet->footerLabel()->text(), "Story");
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return m.projects().size() == 2; }));
    EXPECT_EQ(m.projects().front()->layout, LayoutKind::story);

    // The saved chip makes the board from the saved layout.
    m.setScreen(WendleModel::Screen::home());
    sheet = openSheet(view, NewProjectDraft{});
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->chips()[2], Qt::LeftButton);
    EXPECT_EQ(checked(*sheet), std::vector<QString>{"Launch look"});
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return m.projects().size() == 3; }));
    ASSERT_EQ(m.projects().front()->sections.size(), 1u);
    // The 600 was set only on the saved layout's section, so finding it here shows that the board
    // took over the sections and didn't just use the layout's base kind.
    EXPECT_EQ(m.projects().front()->sections[0].width, std::optional(600.0));
}

// A keyboard user reaches every control of the sheet by Tab, each layout too;
// Return presses the control that has the keyboard (a chip picks its layout,
// Cancel makes nothing) and makes the project only from the name field.
TEST_F(LayoutsTest, TheSheetsKeysReachEveryControlAndReturnOnCancelMakesNothing) {
    WendleModel& m = modelWith({savedLayout(1, "Launch look", {placed(SectionKind::hero, 0, 0, 600)})});
    WendleRootView view(m);
    showAt(view, {1100, 680});
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
        SCOPED_TRACE(key);
        // Each pass opens its own sheet, as Cancel closes the one before. A QPointer becomes null
        // if the closed sheet is deleted.
        QPointer<NewProjectSheet> sheet = openSheet(view, NewProjectDraft{});
        ASSERT_NE(sheet, nullptr);
        ASSERT_TRUE(waitFor([&] { return sheet->nameField()->hasFocus(); }));
        // Six controls are expected: the name field, three chips (two built in, one saved) and two
        // buttons.
        const std::optional<std::set<QWidget*>> reached = tabRound(*sheet, false, 6);
        ASSERT_TRUE(reached);
        const std::vector<LayoutChip*>& chips = sheet->chips();
        // Compared as sets, so a control that is left out or an extra one fails the test, but the
        // order Tab visits them in is not checked.
        std::set<QWidget*> controls{sheet->nameField(), sheet->cancelButton(), sheet->createButton()};
        controls.insert(chips.begin(), chips.end());
        EXPECT_EQ(*reached, controls);

        LayoutChip* blank = chips[1];
        blank->setFocus(Qt::TabFocusReason);
        QTest::keyClick(blank, key, modifiers);
        // Return on a chip must act on that chip alone. If it also reached the sheet's create
        // action, the sheet would be gone and a project made.
        EXPECT_EQ(checked(*sheet), std::vector<QString>{"Blank"});
        EXPECT_EQ(view.presenter().presented(), sheet.data()) << "Return on a chip picks it";

        sheet->cancelButton()->setFocus(Qt::TabFocusReason);
        QTest::keyClick(sheet->cancelButton(), key, modifiers);
        ASSERT_TRUE(waitFor([&] { return view.presenter().presented() == nullptr; }));
        EXPECT_FALSE(m.layouts().newProject());
        EXPECT_EQ(m.projects().size(), 1u) << "Return on Cancel makes nothing";
    }
}

TEST_F(LayoutsTest, ManyAndLongLayoutNamesKeepTheSheetItsWidthAndThePickedOneInView) {
    // 300 of the widest letter with no space among them, so the name can't wrap and is much wider
    // than the sheet.
    const QString name = QStringLiteral("Interview day ") + QString(300, u'W');
    // Last of six chips, further along the row than the sheet is wide.
    WendleModel& m = modelWith({savedLayout(2, "Pitch day", {}), savedLayout(3, "Stills", {}),
                                savedLayout(4, "Music video", {}), savedLayout(1, name, {placed(SectionKind::hero, 0, 0, 600)})});
    WendleRootView view(m);
    NewProjectSheet* sheet = openOnSaved(view);
    ASSERT_NE(sheet, nullptr);
    ASSERT_EQ(sheet->chips().size(), 6u);
    LayoutChip* picked = sheet->chips().back();
    ASSERT_TRUE(picked->isChecked());
    // A widget's visible region leaves out what its parents clip, so it equals the full rect only
    // when no edge is scrolled off. The scroll may come after the sheet is shown, so it is polled.
    EXPECT_TRUE(waitFor([&] { return picked->visibleRegion().boundingRect() == picked->rect(); }))
        << "the picked layout is scrolled into view";
    EXPECT_EQ(sheet->width(), 760);
    // A footer that grew with its text would push these buttons out of the sheet, so each must lie
    // fully inside it.
    for (QPushButton* button : {sheet->cancelButton(), sheet->createButton()})
        EXPECT_TRUE(sheet->rect().contains(button->geometry())) << button->text().toStdString();
    // The footer names the layout as far as it fits, cut with "…", and whole to a screen reader.
    QLabel* footer = sheet->footerLabel();
    EXPECT_LE(footer->geometry().right(), sheet->cancelButton()->geometry().left());
    EXPECT_TRUE(footer->text().startsWith(QStringLiteral("Interview day W")));
    EXPECT_TRUE(footer->text().endsWith(QChar(0x2026)));
    // Measures the shortened text in the label's own font. An ending "…" alone wouldn't show that
    // the text was cut short enough to fit.
    EXPECT_LE(footer->fontMetrics().horizontalAdvance(footer->text()), footer->contentsRect().width());
    EXPECT_EQ(footer->accessibleName(), name);

    // Back to a short name, the footer shows it whole.
    QTest::mouseClick(sheet->chips()[1], Qt::LeftButton);
    EXPECT_EQ(footer->text(), "Blank");
    EXPECT_EQ(sheet->width(), 760);
}

TEST_F(LayoutsTest, ThePickedChipShowsWhenTheKeyboardIsOnIt) {
    WendleModel& m = modelWith({});
    WendleRootView view(m);
    NewProjectSheet* sheet = openFresh(view);
    ASSERT_NE(sheet, nullptr);
    LayoutChip* production = sheet->chips().front();
    ASSERT_TRUE(production->isChecked());
    ASSERT_TRUE(waitFor([&] { return sheet->nameField()->hasFocus(); }));
    // Taken while the name field has the keyboard, so the chip is drawn as picked but not focused.
    // The second picture differs from it only in focus, and that has to be visible.
    const QImage away = production->grab().toImage();
    QTest::keyClick(sheet->nameField(), Qt::Key_Tab);
    ASSERT_TRUE(production->hasFocus());
    EXPECT_NE(production->grab().toImage(), away) << "Tab onto the picked layout changes nothing to be seen";
}

TEST_F(LayoutsTest, AChipReachedWithTheKeyboardIsScrolledIntoView) {
    // Six chips, wider together than the sheet: it opens scrolled to the last.
    WendleModel& m = modelWith({savedLayout(2, "Pitch day", {}), savedLayout(3, "Stills", {}),
                                savedLayout(4, "Music video", {}), savedLayout(1, "Interview day", {})});
    WendleRootView view(m);
    NewProjectSheet* sheet = openOnSaved(view);
    ASSERT_NE(sheet, nullptr);
    const std::vector<LayoutChip*>& chips = sheet->chips();
    ASSERT_EQ(chips.size(), 6u);
    // True only when no part of the widget is clipped by the scrolled row.
    const auto wholeInView = [](QWidget* w) { return w->visibleRegion().boundingRect() == w->rect(); };
    // Waits for both the opening scroll and the focus to finish. A late scroll to the picked chip
    // could otherwise undo the one that Tab causes.
    ASSERT_TRUE(waitFor([&] { return wholeInView(chips.back()) && sheet->nameField()->hasFocus(); }));
    // If the first chip were already in view, the check after Tab would pass without any
    // scrolling.
    ASSERT_FALSE(wholeInView(chips.front()));

    QTest::keyClick(sheet->nameField(), Qt::Key_Tab);
    ASSERT_TRUE(chips.front()->hasFocus());
    EXPECT_TRUE(waitFor([&] { return wholeInView(chips.front()); })) << "Tab from the name shows the first chip";

    sheet->cancelButton()->setFocus(Qt::TabFocusReason);
    // Qt has a separate key for Shift+Tab, so the event carries Key_Backtab together with the
    // Shift modifier.
    QTest::keyClick(sheet->cancelButton(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(chips.back()->hasFocus());
    EXPECT_TRUE(waitFor([&] { return wholeInView(chips.back()); })) << "Shift+Tab from Cancel shows the last chip";
}

// A layout's name is the user's: "Ann & Bo" reads as written on its chip and
// card, and the Alt key Qt would take from its "&" (Alt+Space) picks nothing.
TEST_F(LayoutsTest, ALayoutNamedWithAnAmpersandReadsAsWrittenAndTakesNoAltKey) {
    // Qt takes the character after a single "&" as the Alt key of a button. In "Ann & Bo" that
    // character is the space, which gives Alt+Space. Asking Qt for it here confirms the key before
    // the tests press it.
    const QKeyCombination taken = QKeySequence::mnemonic(QStringLiteral("Ann & Bo"))[0];
    ASSERT_EQ(taken, QKeyCombination(Qt::AltModifier, Qt::Key_Space));
    WendleModel& m = modelWith({savedLayout(1, "Ann & Bo", {placed(SectionKind::hero, 0, 0, 600)})});
    {
        LayoutsView view(m);
        showAt(view, {900, 680});
        ASSERT_EQ(view.savedGrid()->cards().size(), 1u);
        auto* card = qobject_cast<LayoutCard*>(view.savedGrid()->cards()[0]);
        ASSERT_NE(card, nullptr);
        // The button's text is turned back by readTitle() before it is compared, whereas the
        // accessible name must be the plain name as it is.
        EXPECT_EQ(Texts::readTitle(card->text()), "Ann & Bo");
        EXPECT_EQ(card->accessibleName(), "Ann & Bo");
        // Away from every card, where Space would press the one with the keyboard.
        view.setFocus(Qt::OtherFocusReason);
        QTest::keyClick(&view, taken.key(), taken.keyboardModifiers());
        // A shortcut presses a button through animateClick(): it goes down at once and clicks a
        // moment later. So the pressed state is checked right away, and its effect only after
        // settle().
        EXPECT_FALSE(card->isDown()) << "Alt+Space pressed the layout's card";
        settle();
        EXPECT_FALSE(m.layouts().newProject()) << "Alt+Space started a project from the layout";
    }
    WendleRootView view(m);
    NewProjectSheet* sheet = openFresh(view);
    ASSERT_NE(sheet, nullptr);
    // Kept to compare with later: Alt+Space must leave the same chip picked as when the sheet
    // opened.
    const std::vector<QString> before = checked(*sheet);
    ASSERT_EQ(before.size(), 1u);
    LayoutChip* own = sheet->chips().back();
    EXPECT_EQ(Texts::readTitle(own->text()), "Ann & Bo");
    EXPECT_EQ(own->accessibleName(), "Ann & Bo");
    ASSERT_TRUE(waitFor([&] { return sheet->nameField()->hasFocus(); }));
    QTest::keyClick(sheet->nameField(), taken.key(), taken.keyboardModifiers());
    EXPECT_FALSE(own->isDown()) << "Alt+Space pressed the layout's chip";
    settle();
    EXPECT_EQ(checked(*sheet), before) << "Alt+Space picked the layout";
    EXPECT_FALSE(own->isChecked());
    // Picked by a click, the footer names it as written.
    QTest::mouseClick(own, Qt::LeftButton);
    EXPECT_EQ(sheet->footerLabel()->text(), "Ann & Bo");
}

TEST_F(LayoutsTest, TheLayoutsScreenStartsProjectsAndDeletesSavedLayoutsAfterAsking) {
    WendleModel& m = modelWith({});
    LayoutsView view(m);
    showAt(view, {900, 680});
    // Production and Blank, in that order, as with the sheet's chips.
    ASSERT_EQ(view.builtInGrid()->cards().size(), 2u);
    EXPECT_EQ(qobject_cast<QAbstractButton*>(view.builtInGrid()->cards()[1])->text(), "Blank");
    EXPECT_FALSE(view.savedGrid()->isVisible());
    EXPECT_EQ(view.savedHint(), QStringLiteral("Set a board up the way you like it, then choose Export \u203A Save as a "
                                               "layout. It shows here, ready for new boards."));
    QTest::mouseClick(view.builtInGrid()->cards()[1], Qt::LeftButton);
    ASSERT_TRUE(m.layouts().newProject());
    EXPECT_EQ(m.layouts().newProject()->layout, LayoutKind::blank);
    EXPECT_FALSE(m.layouts().newProject()->saved);

    // Saved elsewhere: shown at once.
    m.layouts().saveLayout(id(1), "Launch look");
    // The layout was saved through the model and not from this screen, so the view has to notice
    // it and add the card by itself.
    settle();
    ASSERT_EQ(view.savedGrid()->cards().size(), 1u);
    EXPECT_TRUE(view.savedGrid()->isVisible());
    EXPECT_EQ(view.savedHint(), "Boards you've saved as layouts. Right-click one to delete it.");
    auto* card = qobject_cast<LayoutCard*>(view.savedGrid()->cards()[0]);
    ASSERT_NE(card, nullptr);
    // Built from the layout's own creation time and not from today's date, so a run that passes
    // midnight between saving and checking still agrees.
    const QString day = QLocale().toString(m.layouts().all()[0].created.toQDateTime().toLocalTime().date(), "MMM d, yyyy");
    EXPECT_EQ(card->subtitle(), "Saved " + day + " \u00B7 5 sections");
    QTest::mouseClick(card, Qt::LeftButton);
    // The draft from the Blank card was never cleared, so this also shows that a click on a saved
    // card replaces it.
    EXPECT_EQ(m.layouts().newProject()->saved, std::optional(m.layouts().all()[0].id));

    // Sends the event a right-click would cause, with the card's centre both in its own and in
    // screen coordinates. The menu is polled after sendEvent() returns, so it must open without
    // blocking.
    const auto rightClick = [&] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, card->rect().center(), card->mapToGlobal(card->rect().center()));
        QApplication::sendEvent(card, &event);
        return waitFor([&] { return view.openMenu() && view.openMenu()->isVisible(); });
    };
    // Goes from the open menu through the question to the button with the given text, and checks
    // the wording on the way. Call it only after rightClick() has succeeded, since it uses the
    // open menu without waiting for it.
    const auto answer = [&](const QString& button) {
        QMenu* menu = view.openMenu();
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->text(), "Delete layout");
        // trigger() runs the action but leaves the menu up, where a real click would also close
        // it, so that is done by hand.
        menu->actions()[0]->trigger();
        menu->close();
        ASSERT_TRUE(waitFor([&] { return view.question() && view.question()->isVisible(); }));
        QMessageBox* box = view.question();
        EXPECT_EQ(box->text(), QStringLiteral("Delete the layout \u201CLaunch look\u201D?"));
        EXPECT_EQ(box->informativeText(), "Boards already made from it aren't changed. This can't be undone.");
        // The view remembers the layout in deleting() while the question is open. It must be empty
        // again after either answer, which is checked at the end.
        EXPECT_EQ(view.deleting()->name, "Launch look");
        for (QAbstractButton* b : box->buttons())
            if (b->text() == button) QTest::mouseClick(b, Qt::LeftButton);
        ASSERT_TRUE(waitFor([&] { return !view.question(); }));
        EXPECT_FALSE(view.deleting());
    };
    ASSERT_TRUE(rightClick());
    // Cancel comes first, because it must leave the layout in place for the second round to
    // delete.
    answer("Cancel");
    EXPECT_EQ(m.layouts().all().size(), 1u);
    ASSERT_TRUE(rightClick());
    answer("Delete layout");
    EXPECT_TRUE(m.layouts().all().empty());
    settle();
    EXPECT_FALSE(view.savedGrid()->isVisible());
    // The first 18 characters are enough to tell the hint for an empty screen from the one about
    // right-clicking.
    EXPECT_EQ(view.savedHint().left(18), "Set a board up the");

    // Built-in cards have no menu.
    QWidget* builtIn = view.builtInGrid()->cards()[0];
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), builtIn->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(builtIn, &event);
    // Gives a menu time to appear, so that finding none means that none was opened.
    settle();
    EXPECT_FALSE(view.openMenu());
}

// A name of one long word (an address pasted as the name) is asked about
// whole: the question breaks it where it must rather than running off the box.
// A name as long as a pasted page is asked about by its start, cut with a
// mark. Either way the box stays on the screen with its buttons in reach.
TEST_F(LayoutsTest, ALongNameKeepsTheDeleteQuestionOnTheScreen) {
    for (const LongName& n : longNames()) {
        SCOPED_TRACE(n.what);
        // Each name gets its own model and view, so the card at index 0 is always the one with the
        // long name.
        WendleModel& m = modelWith({savedLayout(1, n.text, {})});
        LayoutsView view(m);
        showAt(view, {900, 680});
        ASSERT_EQ(view.savedGrid()->cards().size(), 1u);
        QWidget* card = view.savedGrid()->cards()[0];
        QContextMenuEvent event(QContextMenuEvent::Mouse, card->rect().center(), card->mapToGlobal(card->rect().center()));
        QApplication::sendEvent(card, &event);
        ASSERT_TRUE(waitFor([&] { return view.openMenu() && view.openMenu()->isVisible(); }));
        view.openMenu()->actions()[0]->trigger();
        view.openMenu()->close();
        ASSERT_TRUE(waitFor([&] { return view.question() && view.question()->isVisible(); }));
        QMessageBox* box = view.question();
        settle();
        // The text before and after the name is handed over separately, so the name's part of the
        // question can be judged by itself, whole or shortened.
        EXPECT_TRUE(asksAboutLongName(*box, box->text(), QStringLiteral("Delete the layout \u201C"), n,
                                      QStringLiteral("\u201D?")));
        // Dismissing the box without choosing a button has to count as no: the layout is still
        // there afterwards.
        box->reject();
        ASSERT_TRUE(waitFor([&] { return !view.question(); }));
        EXPECT_EQ(m.layouts().all().size(), 1u);
    }
}

TEST_F(LayoutsTest, TheLayoutsScreenIsUsedWithTheKeyboard) {
    WendleModel& m = modelWith({savedLayout(1, "Launch look", {placed(SectionKind::hero, 0, 0, 600)})});
    LayoutsView view(m);
    showAt(view, {900, 680});
    ASSERT_EQ(view.savedGrid()->cards().size(), 1u);
    QWidget* production = view.builtInGrid()->cards()[0];
    QWidget* blank = view.builtInGrid()->cards()[1];
    QWidget* saved = view.savedGrid()->cards()[0];

    // Tab goes from card to card; Return and Enter start a project as a click does.
    production->setFocus();
    QTest::keyClick(production, Qt::Key_Tab);
    ASSERT_TRUE(blank->hasFocus());
    QTest::keyClick(blank, Qt::Key_Return);
    ASSERT_TRUE(m.layouts().newProject());
    EXPECT_EQ(m.layouts().newProject()->layout, LayoutKind::blank);
    EXPECT_FALSE(m.layouts().newProject()->saved);
    // Cleared so that the draft found after Enter can only come from the saved card.
    m.layouts().setNewProject(std::nullopt);
    QTest::keyClick(blank, Qt::Key_Tab);
    ASSERT_TRUE(saved->hasFocus());
    QTest::keyClick(saved, Qt::Key_Enter, Qt::KeypadModifier);
    ASSERT_TRUE(m.layouts().newProject());
    EXPECT_EQ(m.layouts().newProject()->saved, std::optional(lid(1)));
    m.layouts().setNewProject(std::nullopt);

    // Shift+F10, for keyboards without a menu key, opens the saved card's menu:
    // the layout is deleted without the mouse.
    QTest::keyClick(saved, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(waitFor([&] { return view.openMenu() && view.openMenu()->isVisible(); }));
    ASSERT_EQ(view.openMenu()->actions().size(), 1);
    view.openMenu()->actions()[0]->trigger();
    view.openMenu()->close();
    ASSERT_TRUE(waitFor([&] { return view.question() && view.question()->isVisible(); }));
    for (QAbstractButton* b : view.question()->buttons())
        if (b->text() == "Delete layout") QTest::mouseClick(b, Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return m.layouts().all().empty(); }));
    // Deleting from the card's menu must not also press the card, which would have started a
    // project.
    EXPECT_FALSE(m.layouts().newProject());
}

// Many saved layouts make the screen scroll. A card the keyboard comes to
// from the sidebar (Tab onto the first, Shift+Tab round onto the last) is
// scrolled into sight, so Return never starts from a layout out of view.
TEST_F(LayoutsTest, ACardReachedFromTheSidebarIsScrolledIntoSight) {
    // Eight saved cards in a window only 560 high are there to make the page longer than its view.
    // The scroll bar's maximum is checked below, since without room to scroll the test would show
    // nothing.
    std::vector<SavedLayout> many;
    for (int i = 1; i <= 8; ++i)
        many.push_back(savedLayout(i, QStringLiteral("Layout %1").arg(i), {placed(SectionKind::hero, 0, 0, 600)}));
    WendleModel& m = modelWith(many);
    WendleRootView view(m);
    showAt(view, {1000, 560});
    // QApplication::focusWidget(), used below, is null while no window of the program is active,
    // so the window has to be active first.
    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    m.setScreen(WendleModel::Screen{WendleModel::Screen::Kind::layouts, {}});
    settle();
    auto* layouts = view.findChild<LayoutsView*>();
    ASSERT_NE(layouts, nullptr);
    QScrollBar* bar = layouts->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    // The card's rect is moved into the viewport's coordinates, which already include the
    // scrolling, and must fit there completely.
    const auto wholeInSight = [&](QWidget* card) {
        return layouts->viewport()->rect().contains(QRect(card->mapTo(layouts->viewport(), QPoint(0, 0)), card->size()));
    };
    // Finds the sidebar's row by the name a screen reader gets. The layouts screen's own widgets
    // are left out, as are hidden ones and those Tab doesn't stop at, because the test goes on
    // from here with Tab. Returns null if there is no such row.
    const auto sidebarRow = [&](const QString& name) -> QWidget* {
        for (QWidget* w : view.findChildren<QWidget*>())
            if (w->accessibleName() == name && w->focusPolicy() & Qt::TabFocus && w->isVisible() && !layouts->isAncestorOf(w))
                return w;
        return nullptr;
    };
    struct Case {
        const char* from;
        bool back;
        int scrolledTo;  // 0 the top, 1 the bottom
        QWidget* card;
    };
    // Each case starts at the end of the page away from its card. Tab from "Settings" leads to the
    // first card with the page at the bottom; Shift+Tab from "All projects" goes round to the last
    // card with the page at the top.
    const Case cases[] = {{"Settings", false, 1, layouts->builtInGrid()->cards().front()},
                          {"All projects", true, 0, layouts->savedGrid()->cards().back()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        QWidget* row = sidebarRow(QString::fromUtf8(c.from));
        ASSERT_NE(row, nullptr);
        bar->setValue(c.scrolledTo ? bar->maximum() : 0);
        // The card must start out at least partly hidden, or the check after Tab would pass
        // without scrolling.
        ASSERT_FALSE(wholeInSight(c.card));
        row->setFocus(Qt::TabFocusReason);
        QTest::keyClick(row, Qt::Key_Tab, c.back ? Qt::ShiftModifier : Qt::NoModifier);
        ASSERT_EQ(QApplication::focusWidget(), c.card);
        EXPECT_TRUE(wholeInSight(c.card));
    }

    // The keyboard coming back with the window leaves the screen where the user scrolled it.
    bar->setValue(0);
    ASSERT_TRUE(awayAndBack(view));
    // The last case left the keyboard on the last card, which is out of sight again with the bar
    // at 0. Focus coming back with the window must not scroll to it, so scrolling can't simply
    // follow every gain of focus.
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == layouts->savedGrid()->cards().back(); }));
    EXPECT_EQ(bar->value(), 0);
}

// Deleting a saved layout leaves the keyboard on a card: the one it was on,
// else the one that took the deleted card's place, or the one before it when
// the deleted card was the last.
TEST_F(LayoutsTest, DeletingASavedLayoutKeepsTheKeyboardOnACard) {
    WendleModel& m = modelWith({savedLayout(1, "Launch look", {}), savedLayout(2, "Stills", {}), savedLayout(3, "Reel", {})});
    LayoutsView view(m);
    showAt(view, {900, 680});
    // The card's menu (Shift+F10, the keyboard's right-click), then "Delete layout".
    const auto deleteWithMenuOf = [&](QWidget* card) {
        // The key goes straight to the given card without moving the focus, so a layout can be
        // deleted while the keyboard stays on another card.
        QTest::keyClick(card, Qt::Key_F10, Qt::ShiftModifier);
        ASSERT_TRUE(waitFor([&] { return view.openMenu() && view.openMenu()->isVisible(); }));
        view.openMenu()->actions()[0]->trigger();
        view.openMenu()->close();
        ASSERT_TRUE(waitFor([&] { return view.question() && view.question()->isVisible(); }));
        for (QAbstractButton* b : view.question()->buttons())
            if (b->text() == "Delete layout") QTest::keyClick(b, Qt::Key_Space);
        ASSERT_TRUE(waitFor([&] { return !view.question(); }));
        settle();
    };
    // Asks the view for its focus widget instead of the application, which works even when the
    // window isn't active. Anything other than a layout card gives a text that matches no name, so
    // the failure message says what happened.
    const auto focusedName = [&] {
        auto* card = qobject_cast<LayoutCard*>(view.focusWidget());
        return card ? card->text() : QStringLiteral("(no card)");
    };
    // The keyboard is on "Stills" while "Launch look" is deleted, so it must simply stay where it
    // is.
    view.savedGrid()->cards()[1]->setFocus();
    deleteWithMenuOf(view.savedGrid()->cards()[0]);
    ASSERT_EQ(m.layouts().all().size(), 2u);
    EXPECT_EQ(focusedName(), "Stills");
    // Now the focused card itself goes. "Reel" moves into the place of "Stills" and takes the
    // keyboard.
    deleteWithMenuOf(view.focusWidget());
    ASSERT_EQ(m.layouts().all().size(), 1u);
    EXPECT_EQ(focusedName(), "Reel");
    // "Reel" is the last card and the only saved one, so the keyboard moves back across the grids
    // to "Blank", the last built-in card.
    deleteWithMenuOf(view.focusWidget());
    ASSERT_TRUE(m.layouts().all().empty());
    EXPECT_EQ(focusedName(), "Blank");
}

TEST_F(LayoutsTest, ALineBreakInALayoutsNameIsDrawnOnItsOneLine) {
    // "Save as a layout" keeps a line break inside a name; the cards and chips draw it as a space.
    WendleModel& m = modelWith({savedLayout(1, "Two\nlines", {}), savedLayout(2, "Two lines", {})});
    LayoutsView view(m);
    showAt(view, {900, 680});
    ASSERT_EQ(view.savedGrid()->cards().size(), 2u);
    // Both layouts have the same date and no sections, so the name is the only thing that could
    // make the two pictures differ.
    EXPECT_EQ(view.savedGrid()->cards()[0]->grab().toImage(), view.savedGrid()->cards()[1]->grab().toImage());
    // Never shown: grab() can draw a widget without a window. Index 2 and 3 are the two saved
    // layouts, after Production and Blank, and neither is picked.
    NewProjectSheet sheet(m);
    ASSERT_EQ(sheet.chips().size(), 4u);
    EXPECT_EQ(sheet.chips()[2]->grab().toImage(), sheet.chips()[3]->grab().toImage());
}

// A layout's name too long for its line is cut with "…" where its reader
// stops, on the layouts screen's cards and the new-project sheet's chips alike.
TEST_F(LayoutsTest, ALongLayoutNameIsCutWhereItsReaderStops) {
    // Holds titles for both reading directions. A name read from right to left ends on the left,
    // so that is the side where it has to be cut.
    const std::vector<LongTitle> cases = longTitlesBothWays();
    // The name's ink: where a button drawn with the name differs from one
    // drawn without it.
    const auto nameOf = [](QAbstractButton& named, QAbstractButton& unnamed) {
        // The named button takes its preferred size and the unnamed one is given the same, so
        // everything but the name falls on the same pixels in both and drops out of the
        // comparison.
        named.resize(named.sizeHint());
        unnamed.resize(named.size());
        const QImage a = named.grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage b = unnamed.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // Starts empty and grows by each pixel that differs, ending as the smallest box around the
        // name. It gets one pixel more on each side, so the ink doesn't touch the edge of the
        // copy.
        QRect differs;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) differs |= QRect(x, y, 1, 1);
        return a.copy(differs.adjusted(-1, -1, 1, 1));
    };
    for (const LongTitle& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cards carry the same subtitle, so it cancels out and only the title remains in the
        // picture.
        LayoutCard card(c.title, QStringLiteral("3 sections"), {}), bare(QString(), QStringLiteral("3 sections"), {});
        const ElidedEnds onCard = elidedEnds(nameOf(card, bare));
        EXPECT_EQ(onCard.left, c.rightToLeft);
        EXPECT_EQ(onCard.right, !c.rightToLeft);
        LayoutChip chip(c.title, {}), bareChip(QString(), {});
        const ElidedEnds onChip = elidedEnds(nameOf(chip, bareChip));
        EXPECT_EQ(onChip.left, c.rightToLeft);
        EXPECT_EQ(onChip.right, !c.rightToLeft);
    }
}

TEST(SaveLayoutPrompt, NamesAreTrimmedOfSpacesAndTabsOnly) {
    struct Case {
        const char* typed;
        const char* saved;
    };
    // Only the ends are trimmed: the two spaces inside "Shoot  day" stay, and so do line breaks,
    // even at the end. Wide, no-break and thin spaces are trimmed like plain ones. A name with
    // nothing left becomes "My layout".
    const Case cases[] = {
        {"   ", "My layout"},
        {"", "My layout"},
        {" \tShoot  day\t ", "Shoot  day"},
        {"Two\nlines\n", "Two\nlines\n"},
        // The spaces a keyboard of another script types, or a pasted name holds.
        {"\u3000\u3000", "My layout"},
        {"\u00A0Shoot day\u2009", "Shoot day"},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveLayoutPrompt::savedName(QString::fromUtf8(c.typed)), QString::fromUtf8(c.saved)) << c.typed;
    // The name offered at the start follows the same fallback: an untitled board offers "My
    // layout", a titled one its own title.
    EXPECT_EQ(SaveLayoutPrompt::startName(QString()), "My layout");
    EXPECT_EQ(SaveLayoutPrompt::startName("Launch film"), "Launch film");
}

TEST_F(LayoutsTest, ThePromptSavesOnReturnAndNothingOnEscape) {
    WendleModel& m = modelWith({});
    {
        // Lives in its own scope so that it is gone before the second prompt opens on the same
        // model.
        SaveLayoutPrompt prompt(m, id(1), SaveLayoutPrompt::startName("Old"));
        showAt(prompt, prompt.sizeHint());
        EXPECT_EQ(prompt.nameField()->text(), "Old");
        QTest::keyClick(prompt.nameField(), Qt::Key_Escape);
        EXPECT_TRUE(m.layouts().all().empty());
        EXPECT_EQ(prompt.result(), QDialog::Rejected);
    }
    SaveLayoutPrompt prompt(m, id(1), "Old");
    showAt(prompt, prompt.sizeHint());
    // The field already holds "Old". Selecting it makes the typing replace it, as otherwise the
    // two would be joined into one name.
    prompt.nameField()->selectAll();
    QTest::keyClicks(prompt.nameField(), QStringLiteral("  Launch look "));
    QTest::keyClick(prompt.nameField(), Qt::Key_Return);
    ASSERT_EQ(m.layouts().all().size(), 1u);
    EXPECT_EQ(m.layouts().all()[0].name, "Launch look");
    EXPECT_FALSE(prompt.isVisible());
}

// Tab reaches the prompt's field and both buttons; Return on Cancel saves nothing.
TEST_F(LayoutsTest, ThePromptsKeysReachEveryControlAndReturnOnCancelSavesNothing) {
    WendleModel& m = modelWith({});
    SaveLayoutPrompt prompt(m, id(1), SaveLayoutPrompt::startName("Old"));
    showAt(prompt, prompt.sizeHint());
    prompt.nameField()->setFocus();
    // Three stops are expected: the field, Cancel and Save. As with the sheet, the order they are
    // visited in isn't checked.
    const std::optional<std::set<QWidget*>> reached = tabRound(prompt, false, 3);
    ASSERT_TRUE(reached);
    EXPECT_EQ(*reached, (std::set<QWidget*>{prompt.nameField(), prompt.cancelButton(), prompt.saveButton()}));
    prompt.cancelButton()->setFocus(Qt::TabFocusReason);
    // Cancel has to take Return for itself. If the key went on to the prompt's own save action, a
    // layout would be stored.
    QTest::keyClick(prompt.cancelButton(), Qt::Key_Return);
    EXPECT_TRUE(m.layouts().all().empty());
    EXPECT_EQ(prompt.result(), QDialog::Rejected);
    EXPECT_FALSE(prompt.isVisible());
}

// "Save as a layout…" is chosen from its menu with Return: the key still held
// repeats into the prompt that opens, and saves nothing until pressed again.
TEST_F(LayoutsTest, AHeldReturnFromTheMenuSavesNothingUntilPressedAgain) {
    WendleModel& m = modelWith({});
    for (const auto& [key, modifiers] : {std::pair{Qt::Key_Return, Qt::NoModifier}, std::pair{Qt::Key_Enter, Qt::KeypadModifier}}) {
        // Saving closes the prompt, so each key gets a new one.
        SaveLayoutPrompt prompt(m, id(1), SaveLayoutPrompt::startName("Old"));
        showAt(prompt, prompt.sizeHint());
        prompt.nameField()->setFocus();
        // Taken in each pass, because the model is shared: it is 0 for Return and 1 for Enter.
        const std::size_t before = m.layouts().all().size();
        for (int i = 0; i < 3; ++i) {
            // Marked as an auto-repeat by its last argument. The prompt must ignore these, stay
            // open and save nothing.
            QKeyEvent repeat(QEvent::KeyPress, key, modifiers, QStringLiteral("\r"), true);
            QApplication::sendEvent(prompt.nameField(), &repeat);
        }
        EXPECT_EQ(m.layouts().all().size(), before) << key;
        EXPECT_TRUE(prompt.isVisible()) << key;
        // Ends the hold, so the click that follows is a fresh press and the first one allowed to
        // save.
        QTest::keyRelease(prompt.nameField(), key, modifiers);
        QTest::keyClick(prompt.nameField(), key, modifiers);
        ASSERT_EQ(m.layouts().all().size(), before + 1) << key;
        // A new layout is added at the end. Both passes save the name "Old", so a name already in
        // use doesn't stop the save or replace the earlier layout: the count goes from 1 to 2.
        EXPECT_EQ(m.layouts().all().back().name, "Old");
        EXPECT_FALSE(prompt.isVisible());
    }
}

}  // namespace
