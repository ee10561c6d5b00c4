// The budget section reached from the keyboard on the board, with real keys
// in an offscreen window: Tab stops on "Customise", the total, each cost
// line's cells (its receipt cell last) and "Add a cost" in turn, Space in an
// empty receipt cell asks for a file, the menu key opens a line's menu from
// its cell, and Escape leaves for the section.
#include "BudgetBoardFixture.h"

#include "WendleUI/Budget/BudgetAddCostButton.h"
#include "WendleUI/Budget/BudgetCustomiseButton.h"
#include "WendleUI/Budget/BudgetItem.h"
#include "WendleUI/Budget/BudgetWords.h"
#include "WendleUI/Budget/MoneyFieldItem.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QTest>
#include <functional>

using namespace wendle;
using namespace PlanningFixture;

namespace {

class BudgetKeyboardTest : public BudgetBoardTest {
protected:
    BudgetRowItem* row(std::size_t n) const { return item()->rows().value(stored().lines.at(n).id); }
    QGraphicsItem* focused() const { return canvas->boardScene().focusItem(); }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        settle();
    }
    void type(const QString& keys) {
        QTest::keyClicks(QApplication::focusWidget(), keys);
        settle();
    }
    // The menu the keyboard opened, once it shows.
    QMenu* shownMenu() {
        QMenu* menu = nullptr;
        waitFor([&] { return (menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) && menu->isVisible(); });
        return menu;
    }
    static QStringList titles(const QMenu& menu) {
        QStringList out;
        for (const QAction* action : menu.actions())
            if (!action->isSeparator()) out << action->text();
        return out;
    }
};

}  // namespace

TEST_F(BudgetKeyboardTest, TabReachesEveryControlOfTheBlockInTurn) {
    Budget budget = Budget::starting();
    budget.currency = QStringLiteral("USD");
    budget.lines.resize(1);
    open(budget);
    ASSERT_TRUE(item());
    model->setZoom(1);
    canvas->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return canvas->hasFocus(); }));

    press(Qt::Key_Tab);
    EXPECT_EQ(model->pickedSection(), id(91)) << "first the section's strip";
    EXPECT_EQ(focused(), nullptr);
    press(Qt::Key_Tab);
    ASSERT_TRUE(dynamic_cast<BudgetCustomiseButton*>(focused()));
    EXPECT_EQ(model->pickedSection(), std::nullopt);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), item()->totalField()) << "the total next";
    type(QStringLiteral("900"));
    EXPECT_EQ(stored().total, 900);
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(dynamic_cast<BudgetCustomiseButton*>(focused())) << "Shift+Tab from the total goes back a stop";
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_TRUE(row(0)->editor());
    EXPECT_EQ(focused(), row(0)->editor());
    type(QStringLiteral("Van"));
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_TRUE(dynamic_cast<MoneyFieldItem*>(row(0)->editor()));
    type(QStringLiteral("120"));
    EXPECT_EQ(stored().lines[0].text.at(QStringLiteral("item")), QStringLiteral("Van"));
    EXPECT_EQ(stored().lines[0].amount, 120);

    // Past the last typed cell: the receipt cell, then "Add a cost", which Space and Return press.
    press(Qt::Key_Tab);
    EXPECT_EQ(row(0)->editor(), nullptr);
    EXPECT_EQ(focused(), row(0));
    EXPECT_TRUE(row(0)->receiptHasKeys());
    press(Qt::Key_Tab);
    EXPECT_FALSE(row(0)->receiptHasKeys());
    ASSERT_TRUE(item()->addCostButton());
    ASSERT_EQ(focused(), item()->addCostButton());
    press(Qt::Key_Space);
    press(Qt::Key_Return);
    ASSERT_EQ(stored().lines.size(), 3u);
    EXPECT_EQ(focused(), item()->addCostButton()) << "the keyboard stays on the row";

    // Back into the last line's receipt cell, then its last typed cell, where the menu key opens its menu.
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(row(2)->receiptHasKeys());
    press(Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_TRUE(dynamic_cast<MoneyFieldItem*>(row(2)->editor()));
    press(Qt::Key_Menu);
    QMenu* menu = shownMenu();
    ASSERT_TRUE(menu);
    EXPECT_EQ(titles(*menu), (QStringList{BudgetWords::addACostBelow(), BudgetWords::deleteThisCost()}));
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() == nullptr; }));
    ASSERT_TRUE(waitFor([&] { return canvas->hasFocus(); }));
    EXPECT_TRUE(row(2)->editor() && row(2)->editor()->hasFocus()) << "the typing goes on once the menu closes";
    const QUuid last = stored().lines[2].id;
    press(Qt::Key_F10, Qt::ShiftModifier);
    menu = shownMenu();
    ASSERT_TRUE(menu);
    menu->setActiveAction(menu->actions().constLast());
    QTest::keyClick(menu, Qt::Key_Return);
    ASSERT_TRUE(waitFor([&] { return stored().lines.size() == 2u; }));
    EXPECT_NE(stored().lines.back().id, last);

    // Escape from a cell ends the typing and picks the section; Tab goes on from it.
    canvas->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return canvas->hasFocus(); }));
    model->setSelection(std::nullopt);
    model->setPickedSection(id(91));
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_TRUE(row(0)->editor());
    press(Qt::Key_Escape);
    EXPECT_EQ(focused(), nullptr);
    EXPECT_EQ(row(0)->editor(), nullptr);
    EXPECT_EQ(model->pickedSection(), id(91));
    EXPECT_TRUE(canvas->hasFocus());
    press(Qt::Key_Tab);
    EXPECT_TRUE(dynamic_cast<BudgetCustomiseButton*>(focused()));
    EXPECT_EQ(model->pickedSection(), std::nullopt);
}

// A press elsewhere on the board takes the keyboard off a control reached
// with Tab: Space then pans the board instead of pressing it.
TEST_F(BudgetKeyboardTest, APressElsewhereTakesTheKeyboardOffAControl) {
    Budget budget = Budget::starting();
    budget.lines.resize(1);
    open(budget);
    ASSERT_TRUE(item());
    model->setZoom(1);
    canvas->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return canvas->hasFocus(); }));
    press(Qt::Key_Tab);  // the section, then its first control
    press(Qt::Key_Tab);
    auto* customise = dynamic_cast<BudgetCustomiseButton*>(focused());
    ASSERT_TRUE(customise);
    const QPoint elsewhere(5, 5);
    ASSERT_TRUE(canvas->items(elsewhere).isEmpty());
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, elsewhere);
    EXPECT_FALSE(customise->hasFocus());
    press(Qt::Key_Space);
    EXPECT_FALSE(customise->panel()) << "Space pans the board; it presses nothing";

    // Nor does the total, typed in after Tab, keep the keys.
    press(Qt::Key_Tab);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), customise);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), item()->totalField());
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, elsewhere);
    EXPECT_NE(focused(), item()->totalField());
}

// A line's receipt cell reached with Tab: Space asks for a file, as the
// paperclip does, and the file chosen becomes that line's receipt. Once the
// chooser has gone, chosen or cancelled, the cell has the keyboard again.
TEST_F(BudgetKeyboardTest, AReceiptIsAttachedFromTheKeyboard) {
    Budget budget = Budget::starting();
    budget.lines.resize(2);
    open(budget);
    ASSERT_TRUE(item());
    model->setZoom(1);
    QFile file(dir.filePath(QStringLiteral("fuel.pdf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") > 0);
    file.close();
    // In the chooser's place: a window over the board's that has the keyboard
    // while it is up, as the file dialog does, then gives its answer.
    int choosers = 0;
    QString answer;
    canvas->setReceiptChooser([&] {
        ++choosers;
        QDialog chooser(canvas->window());
        chooser.setWindowModality(Qt::WindowModal);
        auto* name = new QLineEdit(&chooser);
        chooser.show();
        chooser.activateWindow();
        EXPECT_TRUE(waitFor([&] { return name->hasFocus(); })) << "the chooser has the keyboard";
        EXPECT_FALSE(canvas->hasFocus());
        chooser.hide();
        return answer;
    });
    canvas->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return canvas->hasFocus(); }));
    for (int i = 0; i < 6; ++i) press(Qt::Key_Tab);
    ASSERT_TRUE(dynamic_cast<MoneyFieldItem*>(row(0)->editor())) << "the section, Customise, the total, item, group, amount";
    press(Qt::Key_Tab);
    ASSERT_TRUE(row(0)->receiptHasKeys());
    EXPECT_EQ(row(1)->editor(), nullptr);

    for (const bool chosen : {false, true}) {
        SCOPED_TRACE(chosen ? "chosen" : "cancelled");
        answer = chosen ? file.fileName() : QString();
        press(Qt::Key_Space);
        EXPECT_EQ(choosers, chosen ? 2 : 1);
        ASSERT_TRUE(waitFor([&] { return canvas->hasFocus() && row(0)->receiptHasKeys(); }))
            << "the keyboard back on the cell the chooser was opened from";
        EXPECT_EQ(focused(), row(0));
    }
    ASSERT_TRUE(waitFor([&] { return stored().lines[0].receipt.has_value(); }));
    EXPECT_EQ(stored().lines[0].receipt->caption, QStringLiteral("fuel.pdf"));
    EXPECT_FALSE(stored().lines[1].receipt.has_value()) << "only the line whose cell had the keyboard";
    // Tab goes on from the cell.
    press(Qt::Key_Tab);
    EXPECT_FALSE(row(0)->receiptHasKeys());
    EXPECT_TRUE(row(1)->editor() && row(1)->editor()->hasFocus());
}

// Each control shows it has the keyboard: drawn while it has it, its right
// edge, where no text reaches, is drawn otherwise. (The fields keep their
// drawing per screen, so each is drawn here by itself.)
TEST_F(BudgetKeyboardTest, AControlReachedByTabIsRinged) {
    Budget budget = Budget::starting();
    budget.lines.resize(1);
    open(budget);
    ASSERT_TRUE(item());
    canvas->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(waitFor([&] { return canvas->hasFocus(); }));
    const auto edge = [](QGraphicsItem& control) {
        const QRectF bounds = control.boundingRect();
        QImage image(bounds.size().toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.translate(-bounds.topLeft());
        QStyleOptionGraphicsItem option;
        option.exposedRect = bounds;
        control.paint(&p, &option, nullptr);
        p.end();
        return image.copy(image.width() - 5, 0, 5, image.height());
    };
    const struct {
        const char* name;
        std::function<QGraphicsItem*()> control;
    } cases[] = {
        {"the total", [&]() -> QGraphicsItem* { return item()->totalField(); }},
        {"Add a cost", [&]() -> QGraphicsItem* { return item()->addCostButton(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QGraphicsItem* control = c.control();
        ASSERT_TRUE(control);
        control->clearFocus();
        settle();
        const QImage before = edge(*control);
        control->setFocus(Qt::TabFocusReason);
        settle();
        ASSERT_TRUE(control->hasFocus());
        EXPECT_NE(edge(*control), before);
        control->clearFocus();
        settle();
    }
}
