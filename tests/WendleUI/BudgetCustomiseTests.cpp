// The budget's customise panel over a real model and store, offscreen: opened
// by the section's "Customise" button on the board, every control clicked or
// typed in for real, each change stored at once as its own undo step and an
// Undo shown in the open panel.
#include "BudgetBoardFixture.h"

#include "VeskarUI/Kit/ToggleSwitch.h"
#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleUI/Budget/BudgetColumnList.h"
#include "WendleUI/Budget/BudgetCustomise.h"
#include "WendleUI/Budget/BudgetCustomiseButton.h"
#include "WendleUI/Budget/BudgetItem.h"
#include "WendleUI/Budget/MoneyFieldItem.h"
#include "WendleUI/Budget/MoneyLineEdit.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QScreen>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// The default locale for the length of a test, as the application's own.
struct CustomiseLocale {
    explicit CustomiseLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~CustomiseLocale() { QLocale::setDefault(before); }
    QLocale before = QLocale();
};

const QLocale kAustralia(QLocale::English, QLocale::Australia);
const QLocale kGermany(QLocale::German, QLocale::Germany);

class BudgetCustomiseTest : public BudgetBoardTest {
protected:
    BudgetCustomiseButton* button() const {
        for (QGraphicsItem* i : canvas->boardScene().items())
            if (auto* found = dynamic_cast<BudgetCustomiseButton*>(i)) return found;
        return nullptr;
    }
    // A click on the section's "Customise" button, and the panel it opens.
    BudgetCustomise* panel() {
        BudgetCustomiseButton* shown = button();
        EXPECT_TRUE(shown);
        if (!shown) return nullptr;
        clickInScene(*canvas, shown->mapToScene(shown->boundingRect().center()));
        EXPECT_TRUE(waitFor([&] { return shown->panel() && shown->panel()->isVisible(); }));
        return shown->panel();
    }
    std::size_t steps() const { return undoSteps(*model, 1); }
    static void click(QWidget* widget) {
        ASSERT_TRUE(widget);
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, widget->rect().center());
        settle();
    }
    // Types into a field of the panel as the user does, each key a moment apart.
    static void type(QWidget* field, const QString& keys) {
        field->setFocus(Qt::MouseFocusReason);
        for (QChar c : keys) QTest::keyClick(field, c.toLatin1());
        settle();
    }
    // The add menu's entries as it shows them.
    static QStringList entries(QMenu* menu) {
        QStringList texts;
        for (QAction* a : menu->actions()) texts << a->text();
        return texts;
    }
    // Opens the add menu with a click and clicks its entry.
    static void choose(BudgetColumnList* columns, const QString& entry) {
        bool chosen = false;
        QTimer::singleShot(0, [&] {
            QMenu* menu = columns->addMenu();
            if (!waitFor([&] { return menu->isVisible(); })) return;
            for (QAction* a : menu->actions())
                if (a->text() == entry) {
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(a).center());
                    chosen = true;
                }
            if (!chosen) menu->close();
        });
        QTest::mouseClick(columns->addButton(), Qt::LeftButton);
        settle();
        EXPECT_TRUE(chosen) << entry.toStdString();
    }
};

Budget audBudget() {
    Budget b = Budget::starting();
    b.currency = QStringLiteral("AUD");
    return b;
}

}  // namespace

// The button opens the panel under itself; Escape closes it, a second click
// on the button too, and a read-only board has no button.
TEST_F(BudgetCustomiseTest, TheButtonOpensThePanelUnderIt) {
    const CustomiseLocale australia(kAustralia);
    open(audBudget());
    BudgetCustomise* shown = panel();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->width(), BudgetCustomise::kWidth);
    EXPECT_TRUE(shown->windowFlags().testFlag(Qt::Popup));
    const QRectF place = button()->mapRectToScene(button()->boundingRect());
    const QPoint under = canvas->viewport()->mapToGlobal(canvas->mapFromScene(place.bottomLeft()));
    // Under the button when the screen has room below it, and whole on its screen.
    const QRect room = shown->screen()->availableGeometry();
    EXPECT_TRUE(room.contains(shown->geometry()));
    if (under.y() + 6 + shown->height() <= room.bottom()) {
        EXPECT_GE(shown->geometry().top(), under.y());
    }
    QTest::keyClick(shown, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return button()->panel() == nullptr; }));

    shown = panel();
    ASSERT_TRUE(shown);
    clickInScene(*canvas, place.center());
    EXPECT_TRUE(waitFor([&] { return button()->panel() == nullptr; }));

    model->update(id(1), [](Board& b) { b.away = BoardAway{Date::now()}; });
    settle();
    EXPECT_EQ(button(), nullptr);
}

// Tab from the canvas stops on the section, then on the button; Space opens
// the panel, Escape closes it, Return opens it again, and Tab goes on past it.
TEST_F(BudgetCustomiseTest, TheButtonOpensFromTheKeyboard) {
    const CustomiseLocale australia(kAustralia);
    open(audBudget());
    ASSERT_TRUE(button());
    canvas->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return canvas->hasFocus(); }));
    QTest::keyClick(canvas.get(), Qt::Key_Tab);
    QTest::keyClick(canvas.get(), Qt::Key_Tab);
    settle();
    ASSERT_TRUE(button()->hasFocus());
    EXPECT_EQ(model->selection(), std::nullopt);

    QTest::keyClick(canvas.get(), Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return button()->panel() && button()->panel()->isVisible(); }));
    QTest::keyClick(button()->panel(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return button()->panel() == nullptr; }));
    // The offscreen platform gives the window back no activation of its own.
    canvas->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(canvas.get()));
    ASSERT_TRUE(waitFor([&] { return canvas->hasFocus(); }));
    EXPECT_TRUE(button()->hasFocus()) << "the keyboard stays on the button";

    QTest::keyClick(canvas.get(), Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return button()->panel() && button()->panel()->isVisible(); }));
    QTest::keyClick(button()->panel(), Qt::Key_Escape);
    ASSERT_TRUE(waitFor([&] { return button()->panel() == nullptr; }));

    QTest::keyClick(canvas.get(), Qt::Key_Tab);
    settle();
    EXPECT_FALSE(button()->hasFocus()) << "Tab goes on past the button";
}

// Summary off disables the box checkboxes and shows the total row; on again
// hides it unless the budget box is unticked. All three unticked are stored,
// all ticked again store none; a hidden spent box leaves two half boxes.
TEST_F(BudgetCustomiseTest, ShowSwitchesAndBoxes) {
    const CustomiseLocale australia(kAustralia);
    open(audBudget());
    BudgetCustomise* shown = panel();
    ASSERT_TRUE(shown);
    EXPECT_FALSE(shown->totalRow()->isVisible());
    click(shown->summarySwitch());
    EXPECT_FALSE(stored().showSummary);
    EXPECT_FALSE(shown->boxCheck(BudgetBox::spent)->isEnabled());
    EXPECT_TRUE(shown->totalRow()->isVisible());
    type(shown->totalField(), QStringLiteral("900"));
    EXPECT_EQ(stored().total, 900);
    click(shown->summarySwitch());
    EXPECT_TRUE(stored().showSummary);
    EXPECT_TRUE(shown->boxCheck(BudgetBox::spent)->isEnabled());
    EXPECT_FALSE(shown->totalRow()->isVisible());

    click(shown->boxCheck(BudgetBox::budget));
    EXPECT_TRUE(shown->totalRow()->isVisible()) << "the budget box is hidden";
    click(shown->boxCheck(BudgetBox::spent));
    click(shown->boxCheck(BudgetBox::left));
    EXPECT_EQ(stored().hiddenBoxes, (std::set<BudgetBox>{BudgetBox::budget, BudgetBox::spent, BudgetBox::left}));
    for (BudgetBox box : allBudgetBoxes) click(shown->boxCheck(box));
    EXPECT_EQ(stored().hiddenBoxes, std::nullopt) << "none hidden, not an empty set";

    click(shown->boxCheck(BudgetBox::spent));
    ASSERT_EQ(item()->summary().boxes.size(), 2u);
    EXPECT_EQ(item()->summary().boxes[0].box, BudgetBox::budget);
    EXPECT_EQ(item()->summary().boxes[1].box, BudgetBox::left);
    const double inner = item()->boundingRect().width() - 2 * BudgetItem::kPadding;
    ASSERT_TRUE(item()->totalField());
    EXPECT_DOUBLE_EQ(item()->totalField()->textWidth(), (inner - 10) / 2 - 24) << "two boxes of half width";

    for (ToggleSwitch* toggle : {shown->barSwitch(), shown->totalLineSwitch(), shown->groupTotalsSwitch()})
        click(toggle);
    EXPECT_FALSE(stored().showBar);
    EXPECT_FALSE(stored().showTotalLine);
    EXPECT_FALSE(stored().showGroupTotals);
}

// Titles typed in place (emptied: the usual title), arrows that stop at the
// ends, the add menu's kinds, and take-off buttons that keep item and amount.
TEST_F(BudgetCustomiseTest, ColumnsAreRenamedMovedAddedAndTakenOff) {
    const CustomiseLocale australia(kAustralia);
    Budget start = audBudget();
    for (BudgetLine& l : start.lines) l.tax = 4;
    open(start);
    BudgetCustomise* shown = panel();
    ASSERT_TRUE(shown);
    BudgetColumnList* columns = shown->columns();
    ASSERT_EQ(columns->rows().size(), 4u);

    QLineEdit* group = columns->rows()[1].title;
    group->setFocus(Qt::MouseFocusReason);
    group->selectAll();
    QTest::keyClick(group, Qt::Key_Backspace);
    settle();
    EXPECT_EQ(stored().columns[1].title, QStringLiteral("Group")) << "emptied: the usual title";
    EXPECT_EQ(group->text(), QString()) << "the field keeps what is typed";
    EXPECT_EQ(group->placeholderText(), QStringLiteral("Group"));
    type(group, QStringLiteral("Crew"));
    EXPECT_EQ(stored().columns[1].title, QStringLiteral("Crew"));

    EXPECT_FALSE(columns->rows().front().left->isEnabled());
    EXPECT_TRUE(columns->rows().front().right->isEnabled());
    EXPECT_FALSE(columns->rows().back().right->isEnabled());
    EXPECT_TRUE(columns->rows().back().left->isEnabled());
    for (std::size_t i : {0u, 2u}) {
        const BudgetColumnList::Row& row = columns->rows()[i];
        EXPECT_FALSE(row.takeOff->isEnabled());
        EXPECT_EQ(row.takeOff->toolTip(), QStringLiteral("A budget always has ") + (i == 0 ? "Item" : "Amount"));
    }
    EXPECT_EQ(columns->rows()[1].takeOff->toolTip(), QStringLiteral("Take this column off"));
    click(columns->rows().front().right);
    EXPECT_EQ(stored().columns[0].id, QStringLiteral("group"));
    EXPECT_EQ(stored().columns[1].id, QStringLiteral("item"));
    EXPECT_EQ(columns->rows()[0].title->text(), QStringLiteral("Crew"));

    EXPECT_EQ(entries(columns->addMenu()), (QStringList{"Tax", "Your own column"}));
    choose(columns, QStringLiteral("Tax"));
    ASSERT_EQ(stored().columns.size(), 5u);
    EXPECT_EQ(stored().columns[3].kind, BudgetColumn::Kind::tax) << "before the receipt column";
    EXPECT_EQ(stored().columns[3].title, QStringLiteral("Tax"));
    EXPECT_EQ(entries(columns->addMenu()), (QStringList{"Your own column"}));
    choose(columns, QStringLiteral("Your own column"));
    EXPECT_EQ(stored().columns[4].title, QStringLiteral("Notes"));
    EXPECT_EQ(entries(columns->addMenu()), (QStringList{"Your own column"}));

    ASSERT_EQ(columns->rows().size(), 6u);
    click(columns->rows()[3].takeOff);
    for (const BudgetLine& l : stored().lines) EXPECT_EQ(l.tax, std::nullopt) << "the tax column took the taxes";
    EXPECT_EQ(entries(columns->addMenu()), (QStringList{"Tax", "Your own column"}));
}

// One column: both arrows are disabled.
TEST_F(BudgetCustomiseTest, ALoneColumnCannotMove) {
    const CustomiseLocale australia(kAustralia);
    Budget lone = audBudget();
    lone.columns = {BudgetColumn(QStringLiteral("item"), BudgetColumn::Kind::item)};
    open(lone);
    BudgetCustomise* shown = panel();
    ASSERT_TRUE(shown);
    ASSERT_EQ(shown->columns()->rows().size(), 1u);
    EXPECT_FALSE(shown->columns()->rows()[0].left->isEnabled());
    EXPECT_FALSE(shown->columns()->rows()[0].right->isEnabled());
}

// The computer's code first and nowhere else, a budget's own code right after
// it, and the amounts switch showing 1800 both ways as ICU writes it.
TEST_F(BudgetCustomiseTest, CurrencyAndCentsAsTheLocaleWritesThem) {
    const struct {
        const char* what;
        QLocale locale;
        std::optional<QString> currency;
        QStringList listed;
        int selected;
        QString whole, cents;
    } cases[] = {
        {"an Australian-dollar budget in English (Australia)", kAustralia, QString("AUD"),
         {"This computer's (AUD)", "USD", "NZD", "GBP", "EUR", "CAD", "JPY", "SGD", "HKD", "ZAR"}, 0,
         "$1,800", "$1,800.00"},
        {"a franc budget in English (Australia)", kAustralia, QString("CHF"),
         {"This computer's (AUD)", "CHF", "USD", "NZD", "GBP", "EUR", "CAD", "JPY", "SGD", "HKD", "ZAR"}, 1,
         {}, {}},  // as ICU writes francs for the locale
        {"a euro budget in German", kGermany, std::nullopt,
         {"This computer's (EUR)", "AUD", "USD", "NZD", "GBP", "CAD", "JPY", "SGD", "HKD", "ZAR"}, 0,
         QString::fromUtf8("1.800\u00a0€"), QString::fromUtf8("1.800,00\u00a0€")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const CustomiseLocale locale(c.locale);
        Budget b = Budget::starting();
        b.currency = c.currency;
        open(b);
        BudgetCustomise* shown = panel();
        ASSERT_TRUE(shown);
        QStringList listed;
        for (int i = 0; i < shown->currencyChoice()->count(); ++i) listed << shown->currencyChoice()->itemText(i);
        EXPECT_EQ(listed, c.listed);
        EXPECT_EQ(shown->currencyChoice()->currentIndex(), c.selected);
        const QString code = b.currencyCode();
        EXPECT_EQ(shown->wholeAmounts()->text(), c.whole.isEmpty() ? Budget::money(1800, code, false, QLocale()) : c.whole);
        EXPECT_EQ(shown->centAmounts()->text(), c.cents.isEmpty() ? Budget::money(1800, code, true, QLocale()) : c.cents);
        EXPECT_TRUE(shown->wholeAmounts()->isChecked());

        click(shown->centAmounts());
        EXPECT_TRUE(stored().cents);
        EXPECT_TRUE(shown->centAmounts()->isChecked());
        // The arrow key picks the next code, which is stored; the first choice stores none.
        QComboBox* choice = shown->currencyChoice();
        choice->setFocus();
        QTest::keyClick(choice, Qt::Key_Down);
        settle();
        EXPECT_EQ(stored().currency, std::optional<QString>(c.listed[c.selected + 1]));
        EXPECT_EQ(shown->wholeAmounts()->text(), Budget::money(1800, c.listed[c.selected + 1], false, QLocale()));
        while (choice->currentIndex() > 0) {
            QTest::keyClick(choice, Qt::Key_Up);
            settle();
        }
        EXPECT_EQ(stored().currency, std::nullopt);
        QTest::keyClick(shown, Qt::Key_Escape);
        canvas.reset();
        model.reset();
        settle();
    }
}

// The arrow keys walk the currencies in the order the picker shows them, each
// stored as it is reached, never back to one already passed; once the
// keyboard leaves the picker, the budget's own code stands first again.
TEST_F(BudgetCustomiseTest, TheArrowKeysWalkTheCurrenciesInTheirShownOrder) {
    const CustomiseLocale australia(kAustralia);
    open(Budget::starting());
    BudgetCustomise* shown = panel();
    ASSERT_TRUE(shown);
    QComboBox* choice = shown->currencyChoice();
    QStringList listed;
    for (int i = 0; i < choice->count(); ++i) listed << choice->itemText(i);
    choice->setFocus(Qt::TabFocusReason);
    for (int step = 1; step <= 4; ++step) {
        SCOPED_TRACE(step);
        QTest::keyClick(choice, Qt::Key_Down);
        settle();
        EXPECT_EQ(stored().currency, std::optional<QString>(listed[step]));
        EXPECT_EQ(choice->currentText(), listed[step]);
    }
    QTest::keyClick(choice, Qt::Key_Up);
    settle();
    EXPECT_EQ(stored().currency, std::optional<QString>(listed[3]));
    shown->summarySwitch()->setFocus(Qt::BacktabFocusReason);
    settle();
    EXPECT_EQ(choice->itemText(1), listed[3]);
    EXPECT_EQ(choice->currentIndex(), 1);
}

// Every switch, checkbox, move, take-off, add, currency and cents change is
// one undo step, and Undo shows in the open panel at once; a title typed in
// one go is one step; each total stored from the panel is a step of its own.
TEST_F(BudgetCustomiseTest, EachChoiceIsOneUndoStep) {
    const CustomiseLocale australia(kAustralia);
    open(audBudget());
    BudgetCustomise* shown = panel();
    ASSERT_TRUE(shown);
    const auto rowButton = [shown](std::size_t row, QToolButton* BudgetColumnList::Row::*button) {
        return shown->columns()->rows().at(row).*button;
    };
    const struct {
        const char* what;
        std::function<void()> act;
        std::size_t steps;
    } changes[] = {
        {"summary switch", [&] { click(shown->summarySwitch()); }, 1},
        {"summary back on", [&] { click(shown->summarySwitch()); }, 1},
        {"bar switch", [&] { click(shown->barSwitch()); }, 1},
        {"total line switch", [&] { click(shown->totalLineSwitch()); }, 1},
        {"group totals switch", [&] { click(shown->groupTotalsSwitch()); }, 1},
        {"checkbox", [&] { click(shown->boxCheck(BudgetBox::left)); }, 1},
        {"move right", [&] { click(rowButton(0, &BudgetColumnList::Row::right)); }, 1},
        {"move left", [&] { click(rowButton(2, &BudgetColumnList::Row::left)); }, 1},
        {"take off", [&] { click(rowButton(0, &BudgetColumnList::Row::takeOff)); }, 1},
        {"add", [&] { choose(shown->columns(), QStringLiteral("Tax")); }, 1},
        {"currency", [&] {
             shown->currencyChoice()->setFocus();
             QTest::keyClick(shown->currencyChoice(), Qt::Key_Down);
             settle();
         }, 1},
        {"cents", [&] { click(shown->centAmounts()); }, 1},
        {"a title typed in one go", [&] { type(shown->columns()->rows().at(0).title, QStringLiteral("Crew")); }, 1},
        {"two totals typed", [&] {
             click(shown->summarySwitch());
             type(shown->totalField(), QStringLiteral("12"));
         }, 3},
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.what);
        // Focus leaves the fields between changes, as a click elsewhere takes it.
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        const Budget before = stored();
        const std::size_t stepsBefore = steps();
        change.act();
        EXPECT_NE(stored(), before);
        EXPECT_EQ(steps(), stepsBefore + change.steps);
        if (change.steps != 1) continue;
        if (QWidget* focus = QApplication::focusWidget()) focus->clearFocus();
        model->undo();
        settle();
        EXPECT_EQ(stored(), before);
        // The open panel shows the undone budget.
        EXPECT_EQ(shown->summarySwitch()->isChecked(), before.showSummary);
        EXPECT_EQ(shown->barSwitch()->isChecked(), before.showBar);
        EXPECT_EQ(shown->centAmounts()->isChecked(), before.cents);
        EXPECT_EQ(shown->columns()->rows().size(), before.columns.size());
        for (std::size_t i = 0; i < before.columns.size(); ++i)
            EXPECT_EQ(shown->columns()->rows().at(i).id, before.columns[i].id);
        model->redo();
        settle();
        EXPECT_NE(stored(), before);
    }
}

// Tab walks the panel in reading order, the columns' rows between the show
// list and "Add a column", and does so again after the columns change. A
// column moved with Space keeps the keyboard on its own arrow, so it can be
// moved again; a column taken off leaves it on the row that takes its place.
TEST_F(BudgetCustomiseTest, TheKeyboardWalksThePanelInOrderAndStaysWithAMovedColumn) {
    const CustomiseLocale australia(kAustralia);
    open(audBudget());
    BudgetCustomise* shown = panel();
    ASSERT_TRUE(shown);
    BudgetColumnList* columns = shown->columns();
    // The panel's controls that Tab reaches from the summary switch, in turn.
    const auto walk = [&] {
        std::vector<QWidget*> seen;
        shown->summarySwitch()->setFocus(Qt::TabFocusReason);
        for (QWidget* at = QApplication::focusWidget(); at && seen.size() < 60;) {
            seen.push_back(at);
            QTest::keyClick(at, Qt::Key_Tab);
            settle();
            at = QApplication::focusWidget();
            if (at == seen.front()) break;
        }
        return seen;
    };
    const auto place = [&](QWidget* w) { return w->mapTo(shown, w->rect().center()); };
    const auto checkWalk = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::vector<QWidget*> seen = walk();
        for (std::size_t i = 1; i < seen.size(); ++i) {
            const QPoint a = place(seen[i - 1]), b = place(seen[i]);
            EXPECT_TRUE(b.y() > a.y() + 4 || (std::abs(b.y() - a.y()) <= 4 && b.x() > a.x()))
                << seen[i]->metaObject()->className() << " " << seen[i]->accessibleName().toStdString() << " after "
                << seen[i - 1]->metaObject()->className() << " " << seen[i - 1]->accessibleName().toStdString();
        }
        const auto reached = [&](QWidget* w) { return std::find(seen.begin(), seen.end(), w) != seen.end(); };
        for (const BudgetColumnList::Row& row : columns->rows()) EXPECT_TRUE(reached(row.title));
        EXPECT_TRUE(reached(columns->addButton()));
        EXPECT_TRUE(reached(shown->currencyChoice()));
    };
    checkWalk("as opened");

    QToolButton* right = columns->rows()[0].right;
    right->setFocus(Qt::TabFocusReason);
    QTest::keyClick(right, Qt::Key_Space);
    settle();
    ASSERT_EQ(stored().columns[1].id, QStringLiteral("item"));
    ASSERT_EQ(QApplication::focusWidget(), columns->rows()[1].right) << "on the moved column's arrow";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    settle();
    EXPECT_EQ(stored().columns[2].id, QStringLiteral("item")) << "moved again";
    EXPECT_EQ(QApplication::focusWidget(), columns->rows()[2].right);

    QToolButton* takeOff = columns->rows()[0].takeOff;
    ASSERT_EQ(stored().columns[0].kind, BudgetColumn::Kind::group);
    takeOff->setFocus(Qt::TabFocusReason);
    QTest::keyClick(takeOff, Qt::Key_Space);
    settle();
    ASSERT_EQ(stored().columns.size(), 3u);
    EXPECT_TRUE(columns->rows()[0].box->isAncestorOf(QApplication::focusWidget()))
        << "on the row now first";
    checkWalk("after the columns changed");

    // Tab reaches the chosen amounts segment; the arrow keys choose the other.
    ASSERT_TRUE(shown->wholeAmounts()->isChecked());
    shown->wholeAmounts()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(shown->wholeAmounts(), Qt::Key_Right);
    settle();
    EXPECT_TRUE(stored().cents);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    settle();
    EXPECT_FALSE(stored().cents);

    // Escape closes the panel from a column's title field too.
    QLineEdit* title = columns->rows()[0].title;
    title->setFocus(Qt::TabFocusReason);
    QTest::keyClick(title, Qt::Key_Escape);
    EXPECT_TRUE(waitFor([&] { return button()->panel() == nullptr; }));
}

// A column's arrow or take-off button that can't be pressed reads dimmer than
// one that can, in a dark palette as in a light one.
TEST_F(BudgetCustomiseTest, ButtonsThatCannotBePressedReadDimmerInEitherPalette) {
    const CustomiseLocale australia(kAustralia);
    const QPalette before = QApplication::palette();
    const struct {
        const char* what;
        QPalette palette;
    } palettes[] = {
        {"light", QPalette(QColor(236, 236, 236))},
        {"dark", QPalette(QColor(45, 45, 45), QColor(30, 30, 30))},
    };
    // How far the button's brightest or darkest ink stands from its ground.
    const auto contrast = [](QToolButton* button) {
        const QImage drawn = button->grab().toImage();
        const int ground = qGray(drawn.pixel(0, 0));
        int most = 0;
        for (int y = 0; y < drawn.height(); ++y)
            for (int x = 0; x < drawn.width(); ++x) most = std::max(most, std::abs(qGray(drawn.pixel(x, y)) - ground));
        return most;
    };
    for (const auto& p : palettes) {
        SCOPED_TRACE(p.what);
        QApplication::setPalette(p.palette);
        open(audBudget());
        BudgetCustomise* shown = panel();
        ASSERT_TRUE(shown);
        const BudgetColumnList::Row& first = shown->columns()->rows().front();
        ASSERT_FALSE(first.left->isEnabled());
        ASSERT_TRUE(first.right->isEnabled());
        ASSERT_FALSE(first.takeOff->isEnabled());
        const int pressable = contrast(first.right);
        EXPECT_GT(pressable, 60);
        EXPECT_LT(contrast(first.left), pressable * 0.7);
        EXPECT_LT(contrast(first.takeOff), pressable * 0.7);
        QTest::keyClick(shown, Qt::Key_Escape);
        canvas.reset();
        model.reset();
        settle();
    }
    QApplication::setPalette(before);
}

// Rows shown and hidden (the budget total's row, column rows added and
// taken off) leave the panel as tall as what it holds, no taller: never
// swollen with gaps between its parts, nor running off the bottom of the
// screen while it would fit on it.
TEST_F(BudgetCustomiseTest, ThePanelKeepsToItsContentAsRowsComeAndGo) {
    const CustomiseLocale australia(kAustralia);
    open(audBudget());
    BudgetCustomise* shown = panel();
    ASSERT_TRUE(shown);
    const QRect room = shown->screen()->availableGeometry();
    const int before = shown->height();
    const auto takeOffOwn = [&] {
        const auto& rows = shown->columns()->rows();
        click(rows.at(rows.size() - 2).takeOff);
    };
    const struct {
        const char* what;
        std::function<void()> act;
    } steps[] = {
        {"summary off: the total's row shows", [&] { click(shown->summarySwitch()); }},
        {"summary on: it goes", [&] { click(shown->summarySwitch()); }},
        {"budget box unticked: it shows", [&] { click(shown->boxCheck(BudgetBox::budget)); }},
        {"ticked again: it goes", [&] { click(shown->boxCheck(BudgetBox::budget)); }},
        {"a column added", [&] { choose(shown->columns(), QStringLiteral("Your own column")); }},
        {"another", [&] { choose(shown->columns(), QStringLiteral("Your own column")); }},
        {"a third", [&] { choose(shown->columns(), QStringLiteral("Your own column")); }},
        {"a fourth", [&] { choose(shown->columns(), QStringLiteral("Your own column")); }},
        {"one taken off", takeOffOwn},
        {"another", takeOffOwn},
        {"a third", takeOffOwn},
        {"the last", takeOffOwn},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(shown->height(), shown->sizeHint().height());
        if (shown->sizeHint().height() <= room.height()) {
            EXPECT_TRUE(room.contains(shown->geometry()));
        }
    }
    EXPECT_EQ(shown->height(), before);
}

// A panel opened just above the bottom of the screen stays whole on it as a
// column added makes it taller.
TEST_F(BudgetCustomiseTest, ThePanelGrownStaysWholeOnItsScreen) {
    const CustomiseLocale australia(kAustralia);
    open(audBudget());
    BudgetCustomise* shown = panel();
    ASSERT_TRUE(shown);
    const QRect room = shown->screen()->availableGeometry();
    // The button's place with room for the panel under it, and no more.
    const QRect button(room.left() + 200, room.bottom() - 6 - shown->height() - 24, 90, 24);
    shown->showUnder(button);
    ASSERT_EQ(shown->geometry().top(), button.bottom() + 6);
    ASSERT_TRUE(room.contains(shown->geometry()));
    choose(shown->columns(), QStringLiteral("Your own column"));
    EXPECT_TRUE(room.contains(shown->geometry()));
    EXPECT_EQ(shown->height(), shown->sizeHint().height());
}
