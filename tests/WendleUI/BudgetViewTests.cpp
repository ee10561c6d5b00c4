// The budget section on the board over a real model: the summary and bar, the
// share texts, the table's rows and heights, typing amounts, drops and the
// client's read-only view.
#include "BudgetBoardFixture.h"
#include "Support/TextRecorder.h"

#include "WendleCore/Layout/BudgetMeasures.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleModel/Budgets/BoardBudgets.h"
#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleUI/Budget/BudgetItem.h"
#include "WendleUI/Budget/BudgetLook.h"
#include "WendleUI/Budget/BudgetSummary.h"
#include "WendleUI/Budget/MoneyFieldItem.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsSceneDragDropEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QImage>
#include <QPainter>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QToolTip>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <utility>

using namespace wendle;
using namespace PlanningFixture;

namespace {

BudgetLine costLine(const QString& item, std::optional<double> amount, const QString& group = {}) {
    std::map<QString, QString> text{{QStringLiteral("item"), item}};
    if (!group.isEmpty()) text[QStringLiteral("group")] = group;
    return BudgetLine(QUuid::createUuid(), text, amount, std::nullopt, std::nullopt);
}

Budget spending(std::optional<double> total, std::vector<std::optional<double>> amounts) {
    Budget b = Budget::starting();
    b.currency = QStringLiteral("USD");
    b.total = total;
    b.lines.clear();
    for (std::optional<double> a : amounts) b.lines.push_back(costLine(QStringLiteral("Cost"), a));
    return b;
}

QString usd(double v) { return Budget::money(v, QStringLiteral("USD"), false, QLocale()); }

class BudgetViewTest : public BudgetBoardTest {
protected:
    BudgetRowItem* row(std::size_t n) const { return item()->rows().value(stored().lines.at(n).id); }
    // The amount cell of line n typed in: its editor, which has the keyboard.
    MoneyFieldItem* amountField(std::size_t n) const {
        return dynamic_cast<MoneyFieldItem*>(row(n)->startEditing(QStringLiteral("amount")));
    }
    void typeInto(MoneyFieldItem& field, const QString& keys) {
        for (QChar c : keys) {
            QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(canvas->viewport(), &press);
        }
        (void)field;
        settle();
    }
    // The camera at zoom 1 on the section, `below` points under its top.
    void lookAtSection(double below) {
        const Rect frame = sectionFrames(model->boardHandle(id(1))->sections, *model->boardHandle(id(1))).value(id(91));
        model->setZoom(1);
        model->setCamera({frame.midX(), frame.minY() + below});
        settle();
    }
    // The text menu opened by a secondary click at a point of the scene, and
    // its Paste entry (none when it has none).
    std::pair<QMenu*, QAction*> textMenuAt(QPointF at) {
        const QPoint point = canvas->mapFromScene(at);
        QContextMenuEvent press(QContextMenuEvent::Mouse, point, canvas->viewport()->mapToGlobal(point));
        QApplication::sendEvent(canvas->viewport(), &press);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QAction* paste = nullptr;
        if (menu)
            for (QAction* action : menu->actions())
                if (action->text().remove(u'&').startsWith(QLatin1String("Paste"))) paste = action;
        return {menu, paste};
    }
    void key(Qt::Key k) {
        QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier);
        QApplication::sendEvent(canvas->viewport(), &press);
        settle();
    }
};

// A budget drawn by itself, as a client's page or the board shows it.
struct LoneBudget {
    QGraphicsScene scene;
    BudgetItem* item = new BudgetItem(nullptr);
    LoneBudget(const Budget& budget, const std::optional<BudgetShare>& share, bool readOnly, double width = 700) {
        scene.addItem(item);
        BoardSection section(QUuid::createUuid(), SectionKind::budget, QStringLiteral("Budget"));
        section.budget = budget;
        item->show(section, share, readOnly, BudgetLook{}, width, nullptr, QUuid::createUuid());
    }
};

}  // namespace

TEST(BudgetSummary, BoxesAndBarSayWhereTheMoneyIs) {
    // 1,350 spent of 1,000: "Over" 350 in red, a full red bar.
    const BudgetSummary over = BudgetSummary::of(spending(1000, {1000, 350}), false);
    ASSERT_EQ(over.boxes.size(), 3u);
    EXPECT_EQ(over.boxes[2].title, QStringLiteral("OVER"));
    EXPECT_EQ(over.boxes[2].value, usd(350));
    EXPECT_TRUE(over.boxes[2].red);
    EXPECT_EQ(over.boxes[1].value, usd(1350));
    ASSERT_TRUE(over.bar);
    EXPECT_EQ(over.bar->fraction, 1);
    EXPECT_TRUE(over.bar->red);
    EXPECT_EQ(over.bar->help, QStringLiteral("135% of the budget spent"));

    // No total: "–" read-only, the prompt editable (an empty value), "Left" "–", no bar.
    for (bool readOnly : {true, false}) {
        const BudgetSummary none = BudgetSummary::of(spending(std::nullopt, {40}), readOnly);
        EXPECT_EQ(none.boxes[0].value, readOnly ? QStringLiteral("\u2013") : QString());
        EXPECT_EQ(none.boxes[2].title, QStringLiteral("LEFT"));
        EXPECT_EQ(none.boxes[2].value, QStringLiteral("\u2013"));
        EXPECT_FALSE(none.bar);
    }
    // A total of 0: no bar, and "Over" once anything is spent.
    EXPECT_FALSE(BudgetSummary::of(spending(0, {}), false).bar);
    EXPECT_EQ(BudgetSummary::of(spending(0, {}), false).boxes[2].title, QStringLiteral("LEFT"));
    EXPECT_EQ(BudgetSummary::of(spending(0, {5}), false).boxes[2].title, QStringLiteral("OVER"));
    // Spent to the cent: nothing left, and not over.
    const BudgetSummary spentOut = BudgetSummary::of(spending(0.3, {0.1, 0.2}), false);
    EXPECT_EQ(spentOut.boxes[2].title, QStringLiteral("LEFT"));
    EXPECT_FALSE(spentOut.boxes[2].red);
    EXPECT_FALSE(spentOut.bar->red);
    // Under budget: blue, 42%.
    const BudgetSummary under = BudgetSummary::of(spending(1000, {420}), false);
    EXPECT_FALSE(under.bar->red);
    EXPECT_DOUBLE_EQ(under.bar->fraction, 0.42);
    EXPECT_EQ(under.bar->help, QStringLiteral("42% of the budget spent"));
    // Halves away from zero; a share past what a whole number holds is still written out.
    EXPECT_EQ(BudgetSummary::of(spending(1000, {4.995}), false).bar->help, QStringLiteral("0% of the budget spent"));
    EXPECT_EQ(BudgetSummary::of(spending(1000, {5}), false).bar->help, QStringLiteral("1% of the budget spent"));
    EXPECT_EQ(BudgetSummary::of(spending(1000, {-4}), false).bar->help, QStringLiteral("0% of the budget spent"));
    EXPECT_EQ(BudgetSummary::of(spending(1, {1e18}), false).bar->help,
              QStringLiteral("100000000000000000000% of the budget spent"));
}

// For a table of budgets the drawn block is exactly as high as the board
// measures it, editable and for a client.
TEST(BudgetItemHeight, TheBlockIsAsHighAsTheBoardMeasuresIt) {
    struct Case {
        const char* what;
        std::function<void(Budget&)> change;
    };
    const Case cases[] = {
        {"as it starts", [](Budget&) {}},
        {"summary off", [](Budget& b) { b.showSummary = false; }},
        {"bar with a total", [](Budget& b) { b.total = 900; }},
        {"total line off", [](Budget& b) { b.showTotalLine = false; }},
        {"group totals", [](Budget& b) { b.lines[0] = costLine("Van", 80, "Transport"); }},
        {"no lines", [](Budget& b) { b.lines.clear(); }},
        {"spent box hidden", [](Budget& b) { b.hiddenBoxes = std::set<BudgetBox>{BudgetBox::spent}; }},
    };
    const std::optional<BudgetShare> shares[] = {std::nullopt, BudgetShare::totals(), BudgetShare::make(true, false),
                                                 BudgetShare::make(true, true)};
    for (const Case& c : cases)
        for (const auto& share : shares)
            for (bool readOnly : {false, true}) {
                SCOPED_TRACE(std::string(c.what) + (readOnly ? " read-only" : " editable"));
                Budget b = Budget::starting();
                b.lines[1] = costLine("Lunch", 25);
                c.change(b);
                LoneBudget lone(b, share, readOnly);
                EXPECT_DOUBLE_EQ(lone.item->boundingRect().height(),
                                 budgetSectionHeight(b, readOnly, share && share->lines));
            }
}

// The group totals take two lines at most: a budget of many groups in a
// narrow block draws nothing in its frame below the second line.
TEST(BudgetItemGroups, ManyGroupsTakeTwoLinesAtMost) {
    Budget b = Budget::starting();
    b.currency = QStringLiteral("USD");
    b.lines.clear();
    for (int i = 0; i < 16; ++i)
        b.lines.push_back(costLine(QStringLiteral("Cost"), 100 + i, QStringLiteral("Group%1").arg(i)));
    LoneBudget lone(b, BudgetShare::make(true, false), true, 360);
    const QRectF block = lone.item->boundingRect();
    QImage drawn(block.size().toSize(), QImage::Format_ARGB32);
    drawn.fill(Qt::transparent);
    {
        QPainter painter(&drawn);
        lone.scene.render(&painter, QRectF(QPointF(), block.size()), lone.item->sceneBoundingRect());
    }
    // The groups' frame: the last 44 points above the block's 16 of padding.
    const int groupsTop = int(block.height()) - 16 - 44;
    const int twoLines = groupsTop + int(std::ceil(2 * QFontMetricsF(planningFont(12.5)).lineSpacing()));
    const auto inked = [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 16; x < drawn.width() - 16; ++x)
                if (qAlpha(drawn.pixel(x, y)) > 0 && drawn.pixelColor(x, y) != drawn.pixelColor(4, y)) return true;
        return false;
    };
    EXPECT_TRUE(inked(groupsTop, twoLines)) << "the first two lines are drawn";
    EXPECT_FALSE(inked(twoLines, groupsTop + 44)) << "nothing of a third line";
}

// A column title too long for its column and a total wider than the amount
// column are shortened to fit their cells, as a line's cells are: clipped
// instead, the right-aligned total showed only its last figures, a smaller
// sum than the real one, and the title was cut mid-letter.
TEST(BudgetItemTable, TheHeaderAndTotalLineFitTheirCells) {
    Budget b = Budget::starting();
    b.currency = QStringLiteral("USD");
    b.columns.front().title = QStringLiteral("Equipment crew and location hire for every one of the shoot days");
    b.lines.clear();
    for (int i = 0; i < 3; ++i) b.lines.push_back(costLine(QStringLiteral("Cost"), 480'000'000'000.0));
    ASSERT_TRUE(b.showTotalLine);
    const double width = 700;
    LoneBudget lone(b, std::nullopt, false, width);
    const QRectF block = lone.item->boundingRect();
    const QImage like(block.size().toSize(), QImage::Format_ARGB32);
    TextRecorder drawn(&like);
    {
        QPainter painter(&drawn);
        lone.scene.render(&painter, QRectF(QPointF(), block.size()), lone.item->sceneBoundingRect());
    }
    const std::map<QString, double> widths = budgetColumnWidths(b.columns, width - 2 * BudgetItem::kPadding);
    // Where each cell's text may go: 6 in from both sides of its column.
    std::vector<std::pair<double, double>> cells;
    double x = BudgetItem::kPadding;
    for (const BudgetColumn& column : b.columns) {
        cells.emplace_back(x + 6, x + widths.at(column.id) - 6);
        x += widths.at(column.id);
    }
    const double rowsTop = budgetFirstRowTop(b, false);
    const double totalTop = rowsTop + budgetRowHeight * double(b.lines.size() + 1);  // below "Add a cost"
    const struct {
        const char* what;
        double top, bottom;
    } bands[] = {{"header", rowsTop - 26, rowsTop}, {"total line", totalTop, totalTop + budgetRowHeight}};
    for (const auto& band : bands) {
        SCOPED_TRACE(band.what);
        int seen = 0;
        for (const TextRecorder::Run& run : drawn.runs) {
            if (run.at.y() <= band.top || run.at.y() >= band.bottom) continue;
            ++seen;
            const bool inACell = std::any_of(cells.begin(), cells.end(), [&](const auto& cell) {
                return run.at.x() >= cell.first - 0.5 && run.at.x() + run.width <= cell.second + 0.5;
            });
            EXPECT_TRUE(inACell) << run.text.toStdString() << " from " << run.at.x() << " to " << run.at.x() + run.width;
        }
        EXPECT_GE(seen, 2) << "the title and amount texts are drawn";
    }
}

// Read-only with lines but not receipts: blank lines and the receipt column
// are hidden; a line with only a receipt shows. Without lines no rows.
TEST(BudgetItemHeight, TheClientSeesWhatTheShareLets) {
    Budget b = Budget::starting();
    b.lines[0] = costLine("Van", 80);
    b.lines[2].receipt = MediaItem(QUuid::createUuid(), QStringLiteral("r.jpg"), 1, std::nullopt, false);
    LoneBudget lines(b, BudgetShare::make(true, false), true);
    EXPECT_EQ(lines.item->rows().size(), 2u);
    EXPECT_TRUE(lines.item->rows().contains(b.lines[0].id));
    EXPECT_TRUE(lines.item->rows().contains(b.lines[2].id));
    EXPECT_FALSE(lines.item->rows().contains(b.lines[1].id));
    EXPECT_EQ(lines.item->shareText(), QString());
    EXPECT_EQ(lines.item->totalField(), nullptr);
    for (BudgetRowItem* r : lines.item->rows()) {
        EXPECT_TRUE(r->menuEntries().empty());
        EXPECT_FALSE(r->acceptDrops());
        EXPECT_TRUE(r->childItems().empty()) << "no editors read-only";
    }
    LoneBudget totals(b, BudgetShare::totals(), true);
    EXPECT_TRUE(totals.item->rows().empty());
    EXPECT_FALSE(totals.item->showsTable());
}

TEST_F(BudgetViewTest, TheShareTextSaysWhatTheClientSees) {
    open(spending(1000, {1350}));
    ASSERT_TRUE(item());
    const std::pair<std::optional<BudgetShare>, const char*> cases[] = {
        {std::nullopt, "Only you see this"},
        {BudgetShare::totals(), "Your client sees the totals"},
        {BudgetShare::make(true, false), "Your client sees every line"},
        {BudgetShare::make(true, true), "Your client sees every line and receipt"},
    };
    for (const auto& [share, text] : cases) {
        model->budgets().setBudgetShare(share, id(1));
        settle();
        EXPECT_EQ(item()->shareText(), QString::fromUtf8(text));
    }
    EXPECT_EQ(item()->summary().boxes[2].title, QStringLiteral("OVER"));
    EXPECT_DOUBLE_EQ(item()->boundingRect().height(), budgetSectionHeight(stored()));
}

// Typing in an amount stores each change; letters keep the amount, Return
// shows the currency text, an Undo while typing leaves the typed text, and a
// keystroke leaves the other rows as they were.
TEST_F(BudgetViewTest, AmountsAreTypedInPlace) {
    open(spending(1000, {100, 200, 300}));
    ASSERT_TRUE(item());
    MoneyFieldItem* field = amountField(0);
    ASSERT_TRUE(field);
    BudgetRowItem* other = row(1);
    field->setFocus();
    settle();
    EXPECT_EQ(field->toPlainText(), QStringLiteral("100"));
    typeInto(*field, QStringLiteral("5"));
    EXPECT_EQ(stored().lines[0].amount, 1005);
    EXPECT_EQ(row(1), other) << "the other rows stay";
    typeInto(*field, QStringLiteral("x"));
    EXPECT_EQ(stored().lines[0].amount, 1005);
    model->undo();
    settle();
    EXPECT_EQ(stored().lines[0].amount, 100);
    EXPECT_EQ(field->toPlainText(), QStringLiteral("1005x"));
    key(Qt::Key_Return);
    EXPECT_EQ(row(0)->editor(), nullptr) << "the editing ended";
    EXPECT_EQ(row(0)->cellText(QStringLiteral("amount")), usd(100));
}

// An amount picked whole and pasted over while a popup or another window
// has had the keyboard for a while becomes the pasted amount: the picked
// text stays picked, and a paste through the field's own menu is stored.
TEST_F(BudgetViewTest, AnAmountPastedOverAfterTheKeyboardWasAwayIsThePastedAmount) {
    open(spending(1000, {100}));
    ASSERT_TRUE(item());
    lookAtSection(300);
    const auto byMenu = [&](MoneyFieldItem& field) {
        const auto [menu, paste] = textMenuAt(field.mapToScene(field.boundingRect().center()));
        ASSERT_TRUE(menu) << "the field's text menu opens";
        ASSERT_TRUE(paste && paste->isEnabled());
        // As a picked entry does: the menu goes, the window has the keyboard
        // again (the offscreen platform gives it back only when asked), then
        // the entry acts.
        menu->close();
        canvas->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(canvas.get()));
        paste->trigger();
    };
    const auto afterAnotherWindow = [&](MoneyFieldItem&) {
        QWidget other;
        showAt(other, {200, 100});
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        canvas->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(canvas.get()));
        QTest::keyClick(canvas->viewport(), Qt::Key_V, Qt::ControlModifier);
    };
    const struct {
        const char* way;
        std::function<void(MoneyFieldItem&)> paste;
        QString clip;
        double after;
    } ways[] = {
        {"the field's menu", byMenu, QStringLiteral("45"), 45},
        {"the paste key after another window", afterAnotherWindow, QStringLiteral("62.5"), 62.5},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        MoneyFieldItem* field = amountField(0);
        ASSERT_TRUE(field);
        field->setFocus();
        settle();
        QTest::keyClick(canvas->viewport(), Qt::Key_A, Qt::ControlModifier);
        ASSERT_TRUE(field->textCursor().hasSelection());
        QApplication::clipboard()->setText(w.clip);
        w.paste(*field);
        settle();
        EXPECT_EQ(stored().lines[0].amount, w.after);
        key(Qt::Key_Return);
        EXPECT_EQ(row(0)->cellText(QStringLiteral("amount")), usd(w.after));
    }
}

// A press on a cell puts an editor in that cell alone; what is typed goes to
// its own line, Return or a press elsewhere ends it and the row draws the
// text again. At rest no row holds an editor.
TEST_F(BudgetViewTest, APressedCellTypesIntoItsOwnLine) {
    open(spending(1000, {100, 200, 300}));
    ASSERT_TRUE(item());
    const Rect frame = sectionFrames(model->boardHandle(id(1))->sections, *model->boardHandle(id(1))).value(id(91));
    model->setZoom(1);
    model->setCamera({frame.midX(), frame.minY() + 300});
    settle();
    for (BudgetRowItem* r : item()->rows()) EXPECT_TRUE(r->childItems().empty()) << "no editor at rest";
    const auto press = [&](std::size_t n, double x) {
        clickInScene(*canvas, row(n)->mapToScene(QPointF(x, BudgetRowItem::kHeight / 2)));
    };
    const auto typed = [&](const QString& keys) {
        QTest::keyClicks(canvas->viewport(), keys);
        settle();
    };
    // The item cell of the third line, pressed past its text.
    press(2, 60);
    ASSERT_TRUE(row(2)->editor());
    EXPECT_TRUE(row(2)->editor()->hasFocus());
    EXPECT_EQ(row(0)->editor(), nullptr);
    EXPECT_EQ(row(1)->editor(), nullptr);
    typed(QStringLiteral(" van"));
    EXPECT_EQ(stored().lines[2].text.at(QStringLiteral("item")), QStringLiteral("Cost van"));
    EXPECT_EQ(stored().lines[1].text.at(QStringLiteral("item")), QStringLiteral("Cost"));
    key(Qt::Key_Return);
    EXPECT_EQ(row(2)->editor(), nullptr);
    EXPECT_EQ(row(2)->cellText(QStringLiteral("item")), QStringLiteral("Cost van"));

    // The second line's amount, pressed at its right end: the plain number, typed after.
    press(1, row(1)->receiptRect().left() - 8);
    ASSERT_TRUE(dynamic_cast<MoneyFieldItem*>(row(1)->editor()));
    EXPECT_EQ(row(1)->cellText(QStringLiteral("amount")), QStringLiteral("200"));
    typed(QStringLiteral("5"));
    EXPECT_EQ(stored().lines[1].amount, 2005);
    EXPECT_EQ(stored().lines[0].amount, 100);
    EXPECT_EQ(stored().lines[2].amount, 300);
    // A press on the first line's item ends that typing and starts this one.
    press(0, 60);
    EXPECT_EQ(row(1)->editor(), nullptr);
    EXPECT_EQ(row(1)->cellText(QStringLiteral("amount")), usd(2005));
    ASSERT_TRUE(row(0)->editor());
    typed(QStringLiteral("s"));
    EXPECT_EQ(stored().lines[0].text.at(QStringLiteral("item")), QStringLiteral("Costs"));
    EXPECT_EQ(stored().lines[1].amount, 2005);
}

// Typing in one cell and then straight away in another, by a press or Tab, is
// a step for each cell (the budget's total among them): Undo takes back the
// last cell's typing alone.
TEST_F(BudgetViewTest, EachCellTypedInIsAStepOfItsOwn) {
    standTheModelsTimeStill();
    open(spending(1000, {100, 200}));
    ASSERT_TRUE(item());
    lookAtSection(300);
    const auto typed = [&](const QString& keys) {
        QTest::keyClicks(canvas.get(), keys);
        settle();
    };
    MoneyFieldItem* total = item()->totalField();
    ASSERT_TRUE(total);
    clickInScene(*canvas, total->mapToScene(total->boundingRect().center()));
    ASSERT_TRUE(total->hasFocus());
    typed(QStringLiteral("0"));
    ASSERT_EQ(stored().total, 10000);
    clickInScene(*canvas, row(0)->mapToScene(QPointF(row(0)->receiptRect().left() - 8, BudgetRowItem::kHeight / 2)));
    ASSERT_TRUE(dynamic_cast<MoneyFieldItem*>(row(0)->editor()));
    typed(QStringLiteral("5"));
    clickInScene(*canvas, row(1)->mapToScene(QPointF(60, BudgetRowItem::kHeight / 2)));
    ASSERT_TRUE(row(1)->editor());
    typed(QStringLiteral("s"));
    QTest::keyClick(canvas.get(), Qt::Key_Tab);
    settle();
    typed(QStringLiteral("Crew"));
    const auto second = [&] { return stored().lines[1].text; };
    using Texts = std::map<QString, QString>;
    ASSERT_EQ(stored().lines[0].amount, 1005);
    ASSERT_EQ(second(), (Texts{{QStringLiteral("item"), QStringLiteral("Costs")}, {QStringLiteral("group"), QStringLiteral("Crew")}}));
    model->undo();
    settle();
    EXPECT_EQ(second(), (Texts{{QStringLiteral("item"), QStringLiteral("Costs")}}));
    EXPECT_EQ(stored().lines[0].amount, 1005);
    model->undo();
    settle();
    EXPECT_EQ(second(), (Texts{{QStringLiteral("item"), QStringLiteral("Cost")}}));
    EXPECT_EQ(stored().lines[0].amount, 1005);
    model->undo();
    settle();
    EXPECT_EQ(stored().lines[0].amount, 100);
    EXPECT_EQ(stored().total, 10000);
    model->undo();
    settle();
    EXPECT_EQ(stored().total, 1000);
}

// A total too wide for its box at the box's size is written smaller, down to
// 0.6 of it, rather than over the Spent box beside it.
TEST_F(BudgetViewTest, TheTotalIsWrittenSmallerRatherThanOverTheNextBox) {
    open(spending(123456, {100}));
    model->update(id(1), [](Board& b) { b.sections.front().width = 400; });
    settle();
    ASSERT_TRUE(item());
    MoneyFieldItem* total = item()->totalField();
    ASSERT_TRUE(total);
    ASSERT_EQ(total->toPlainText(), usd(123456));
    const double boxWidth = (400 - 2 * BudgetItem::kPadding - 2 * 10) / 3.0;
    const auto textRight = [&] { return total->mapToParent(QPointF(total->document()->idealWidth(), 0)).x(); };
    EXPECT_LE(textRight(), BudgetItem::kPadding + boxWidth - 12 + 0.5);
    EXPECT_LT(total->font().pixelSize(), 22);
    EXPECT_GE(total->font().pixelSize(), 13);
    // A total that fits keeps the box's own size.
    model->budgets().updateBudget(id(91), id(1), [](Budget& b) { b.total = 900; });
    settle();
    EXPECT_EQ(total->font(), planningFont(22, QFont::DemiBold));
}

// Read-only, an amount too wide for its box is written whole in a smaller
// size, as the editable total is, never cut short: its figures stand lower
// than those of an amount that fits.
TEST(BudgetItemBoxes, AReadOnlyAmountTooWideIsWrittenSmallerNotCutShort) {
    const double width = 400;
    LoneBudget lone(spending(123456, {1000}), BudgetShare::totals(), true, width);
    ASSERT_EQ(lone.item->summary().boxes.size(), 3u);
    const QRectF block = lone.item->boundingRect();
    QImage drawn(block.size().toSize(), QImage::Format_ARGB32);
    drawn.fill(Qt::white);
    {
        QPainter painter(&drawn);
        lone.scene.render(&painter, QRectF(QPointF(), block.size()), lone.item->sceneBoundingRect());
    }
    const double boxWidth = (width - 2 * BudgetItem::kPadding - 2 * 10) / 3.0;
    // The rows the value of box n inks, between its title and the box's foot.
    const auto inkedRows = [&](int n) {
        const int left = int(BudgetItem::kPadding + n * (boxWidth + 10)) + 12;
        const QColor well = drawn.pixelColor(left - 6, int(BudgetItem::kPadding) + 35);
        int top = -1, bottom = -1;
        for (int y = int(BudgetItem::kPadding) + 28; y < int(BudgetItem::kPadding) + 66; ++y)
            for (int x = left; x < int(left + boxWidth - 24); ++x)
                if (drawn.pixelColor(x, y) != well) {
                    if (top < 0) top = y;
                    bottom = y;
                }
        return top < 0 ? 0 : bottom - top + 1;
    };
    const int fits = inkedRows(1);  // the spent $1,000
    ASSERT_GT(fits, 10);
    for (int n : {0, 2}) {
        SCOPED_TRACE(n == 0 ? "budget" : "left");
        EXPECT_LT(inkedRows(n), fits);
        EXPECT_GE(inkedRows(n), int(fits * 0.55));
    }
}

// A section never given a budget shows the starting lines; what is typed into
// them from the first key on is kept on the line it was typed in.
TEST_F(BudgetViewTest, TypingIntoABudgetNeverStoredKeepsEveryKey) {
    open(std::nullopt);
    ASSERT_TRUE(item());
    ASSERT_EQ(item()->rows().size(), 3u);
    lookAtSection(300);
    // The rows top to bottom, as drawn.
    const auto drawn = [&] {
        std::vector<BudgetRowItem*> rows(item()->rows().begin(), item()->rows().end());
        std::sort(rows.begin(), rows.end(), [](auto* a, auto* b) { return a->scenePos().y() < b->scenePos().y(); });
        return rows;
    };
    BudgetRowItem* second = drawn().at(1);
    clickInScene(*canvas, second->mapToScene(QPointF(60, BudgetRowItem::kHeight / 2)));
    ASSERT_TRUE(second->editor());
    QTest::keyClicks(canvas->viewport(), QStringLiteral("Van"));
    settle();
    ASSERT_TRUE(model->boardHandle(id(1))->sections.front().budget);
    ASSERT_EQ(stored().lines.size(), 3u);
    EXPECT_EQ(stored().lines[1].text, (std::map<QString, QString>{{QStringLiteral("item"), QStringLiteral("Van")}}));
    EXPECT_TRUE(Budget::isBlank(stored().lines[0]));
    ASSERT_TRUE(drawn().at(1)->editor());
    EXPECT_EQ(drawn().at(1)->editor()->toPlainText(), QStringLiteral("Van"));
}

// A cell is one line: lines pasted into it are joined, each run of breaks one
// space, whether by the paste key or from the cell's own menu (as a middle
// click pastes too).
TEST_F(BudgetViewTest, LinesPastedIntoACellStayOnOneLine) {
    open(spending(1000, {100}));
    ASSERT_TRUE(item());
    const Rect frame = sectionFrames(model->boardHandle(id(1))->sections, *model->boardHandle(id(1))).value(id(91));
    model->setZoom(1);
    model->setCamera({frame.midX(), frame.minY() + 300});
    settle();
    const QPointF at = row(0)->mapToScene(QPointF(60, BudgetRowItem::kHeight / 2));
    clickInScene(*canvas, at);
    ASSERT_TRUE(row(0)->editor());
    const auto byKey = [&] { QTest::keyClick(canvas->viewport(), Qt::Key_V, Qt::ControlModifier); };
    const auto byMenu = [&] {
        const auto [menu, paste] = textMenuAt(at);
        ASSERT_TRUE(menu) << "the cell's text menu opens";
        ASSERT_TRUE(paste && paste->isEnabled());
        paste->trigger();
        menu->close();
    };
    const struct {
        const char* way;
        std::function<void()> paste;
        QString clip;
        QString after;
    } ways[] = {
        {"the paste key", byKey, QStringLiteral(" van\nand\r\ndriver"), QStringLiteral("Cost van and driver")},
        {"the cell's menu", byMenu, QStringLiteral(" for\n\r\nthe\u2028day"),
         QStringLiteral("Cost van and driver for the day")},
        {"a no-break space", byKey, QStringLiteral(" 10\u00A0h\u2028x"),
         QStringLiteral("Cost van and driver for the day 10\u00A0h x")},
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        QApplication::clipboard()->setText(w.clip);
        w.paste();
        settle();
        EXPECT_EQ(stored().lines[0].text.at(QStringLiteral("item")), w.after);
    }
}

// Tab moves the typing along the line's cells and on to the next line,
// Shift+Tab back; neither types a tab into a cell, and Tab past the last
// cell ends the typing.
TEST_F(BudgetViewTest, TabMovesTheTypingFromCellToCell) {
    Budget budget = spending(std::nullopt, {std::nullopt, std::nullopt});
    budget.lines[0].text.clear();
    budget.lines[1].text.clear();
    open(budget);
    ASSERT_TRUE(item());
    const Rect frame = sectionFrames(model->boardHandle(id(1))->sections, *model->boardHandle(id(1))).value(id(91));
    model->setZoom(1);
    model->setCamera({frame.midX(), frame.minY() + 300});
    settle();
    clickInScene(*canvas, row(0)->mapToScene(QPointF(60, BudgetRowItem::kHeight / 2)));
    ASSERT_TRUE(row(0)->editor());
    const auto typed = [&](const QString& keys) {
        QTest::keyClicks(canvas.get(), keys);
        settle();
    };
    const auto tab = [&](Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(canvas.get(), Qt::Key_Tab, modifiers);
        settle();
    };
    typed(QStringLiteral("Van hire"));
    tab();
    typed(QStringLiteral("Transport"));
    tab();
    ASSERT_TRUE(dynamic_cast<MoneyFieldItem*>(row(0)->editor()));
    typed(QStringLiteral("120"));
    tab();  // the receipt cell, which takes no typing, then the next line's item
    EXPECT_EQ(row(0)->editor(), nullptr);
    EXPECT_TRUE(row(0)->receiptHasKeys());
    tab();
    ASSERT_TRUE(row(1)->editor());
    typed(QStringLiteral("Lens"));
    tab(Qt::ShiftModifier);  // back past the receipt cell to the amount above, the caret after it
    EXPECT_TRUE(row(0)->receiptHasKeys());
    tab(Qt::ShiftModifier);
    ASSERT_TRUE(dynamic_cast<MoneyFieldItem*>(row(0)->editor()));
    typed(QStringLiteral("5"));
    const BudgetLine first = stored().lines[0];
    EXPECT_EQ(first.text.at(QStringLiteral("item")), QStringLiteral("Van hire"));
    EXPECT_EQ(first.text.at(QStringLiteral("group")), QStringLiteral("Transport"));
    EXPECT_EQ(first.amount, 1205);
    EXPECT_EQ(stored().lines[1].text.at(QStringLiteral("item")), QStringLiteral("Lens"));
    // On to the last cells of the last line, then past them.
    for (int i = 0; i < 4; ++i) tab();
    ASSERT_TRUE(dynamic_cast<MoneyFieldItem*>(row(1)->editor()));
    tab();
    EXPECT_TRUE(row(1)->receiptHasKeys());
    tab();
    EXPECT_FALSE(row(1)->receiptHasKeys());
    EXPECT_EQ(row(1)->editor(), nullptr);
    EXPECT_EQ(row(0)->editor(), nullptr);
    for (const BudgetLine& l : stored().lines)
        for (const auto& [column, text] : l.text) EXPECT_FALSE(text.contains(u'\t')) << column.toStdString();

    // From the budget box's total, Tab goes on to the first cost's first cell.
    MoneyFieldItem* total = item()->totalField();
    ASSERT_TRUE(total);
    clickInScene(*canvas, total->mapToScene(total->boundingRect().center()));
    ASSERT_TRUE(total->hasFocus());
    typed(QStringLiteral("900"));
    tab();
    EXPECT_FALSE(total->hasFocus());
    EXPECT_EQ(stored().total, 900);
    ASSERT_TRUE(row(0)->editor());
    EXPECT_FALSE(dynamic_cast<MoneyFieldItem*>(row(0)->editor())) << "the item cell, not the amount";
    typed(QStringLiteral("s"));
    EXPECT_EQ(stored().lines[0].text.at(QStringLiteral("item")), QStringLiteral("Van hires"));
}

// A board away on the other computer is the user's own, only not to be
// changed here: every cost line shows, whatever a client would see, and none
// takes typing.
TEST_F(BudgetViewTest, ABoardAwayShowsEveryLineAndTakesNone) {
    open(spending(1000, {100, 200, 300}));
    ASSERT_TRUE(item());
    ASSERT_FALSE(model->boardHandle(id(1))->budgetShare) << "only the user sees the budget";
    model->handoff().setAway(id(1), BoardAway{Date::now()});
    settle();
    ASSERT_TRUE(item());
    ASSERT_EQ(item()->rows().size(), 3);
    EXPECT_EQ(row(1)->cellText(QStringLiteral("amount")), usd(200));
    EXPECT_EQ(row(0)->startEditing(QStringLiteral("item")), nullptr);
    EXPECT_TRUE(row(0)->menuEntries().empty());
    EXPECT_EQ(item()->totalField(), nullptr);
}

// Three files dropped on a line: the first becomes its receipt.
TEST_F(BudgetViewTest, ADropKeepsTheFirstFile) {
    open(spending(1000, {100}));
    QStringList names;
    QList<QUrl> urls;
    for (const char* name : {"a.pdf", "b.pdf", "c.pdf"}) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0);
        urls << QUrl::fromLocalFile(f.fileName());
    }
    QMimeData data;
    data.setUrls(urls);
    BudgetRowItem* target = row(0);
    for (QEvent::Type type : {QEvent::GraphicsSceneDragEnter, QEvent::GraphicsSceneDrop}) {
        QGraphicsSceneDragDropEvent event(type);
        event.setMimeData(&data);
        event.setPossibleActions(Qt::CopyAction);
        event.setProposedAction(Qt::CopyAction);
        canvas->boardScene().sendEvent(target, &event);
        if (type == QEvent::GraphicsSceneDragEnter) {
            EXPECT_TRUE(target->dropOn());
        }
    }
    ASSERT_TRUE(waitFor([&] { return stored().lines[0].receipt.has_value(); }));
    EXPECT_EQ(stored().lines[0].receipt->caption, QStringLiteral("a.pdf"));
}

// Files dragged in the window over a line tint it while they are over it;
// dropped, the first becomes its receipt and no card is made of it.
TEST_F(BudgetViewTest, FilesDroppedOnALineInTheWindowBecomeItsReceipt) {
    open(spending(1000, {100, 200}));
    ASSERT_TRUE(item());
    const Rect frame = sectionFrames(model->boardHandle(id(1))->sections, *model->boardHandle(id(1))).value(id(91));
    model->setZoom(1);
    model->setCamera({frame.midX(), frame.minY() + 300});
    settle();
    QList<QUrl> urls;
    for (const char* name : {"fuel.pdf", "van.pdf"}) {
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("%PDF-1.4\n") > 0);
        urls << QUrl::fromLocalFile(f.fileName());
    }
    QMimeData files;
    files.setUrls(urls);
    const auto at = [&](std::size_t n) {
        return canvas->mapFromScene(row(n)->mapToScene(QPointF(60, BudgetRowItem::kHeight / 2)));
    };
    QWidget* port = canvas->viewport();
    QDragEnterEvent enter(at(0), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &enter);
    QDragMoveEvent overFirst(at(0), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &overFirst);
    EXPECT_TRUE(row(0)->dropOn());
    QDragMoveEvent overSecond(at(1), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &overSecond);
    EXPECT_FALSE(row(0)->dropOn()) << "the tint follows the files";
    EXPECT_TRUE(row(1)->dropOn());
    const std::size_t cards = model->boardHandle(id(1))->free.size();
    QDropEvent drop(at(1), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(port, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_FALSE(row(1)->dropOn());
    ASSERT_TRUE(waitFor([&] { return stored().lines[1].receipt.has_value(); }));
    EXPECT_EQ(stored().lines[1].receipt->caption, QStringLiteral("fuel.pdf"));
    EXPECT_FALSE(stored().lines[0].receipt.has_value());
    settle();
    EXPECT_EQ(model->boardHandle(id(1))->free.size(), cards) << "no card is made of the file";
}

// A pan draws the cells' texts from pictures made once the scale has been
// drawn twice: the table must look as it did glyph by glyph, at either pixel
// ratio, and the texts go with the line's change.
TEST(BudgetRowPictures, ATableDrawnFromItsTextPicturesLooksAsDrawnGlyphByGlyph) {
    Budget b = Budget::starting();
    b.lines[0] = costLine(QStringLiteral("Van hire, two days"), 420, QStringLiteral("Transport"));
    b.lines[1] = costLine(QStringLiteral("Fuel"), 85.5, QStringLiteral("Transport"));
    LoneBudget lone(b, std::nullopt, false);
    const QRectF area = lone.item->boundingRect();
    const auto drawn = [&](double ratio) {
        QImage image((area.size() * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter p(&image);
        lone.scene.render(&p, area, area);
        return image;
    };
    const auto largestDifference = [](const QImage& x, const QImage& y) {
        int most = 0;
        for (int row = 0; row < x.height(); ++row)
            for (int col = 0; col < x.width(); ++col) {
                const QRgb a = x.pixel(col, row), c = y.pixel(col, row);
                most = std::max({most, std::abs(qRed(a) - qRed(c)), std::abs(qGreen(a) - qGreen(c)),
                                  std::abs(qBlue(a) - qBlue(c))});
            }
        return most;
    };
    for (double ratio : {1.0, 2.0}) {
        const QImage glyphs = drawn(ratio);
        EXPECT_FALSE(lone.item->keepsPictures()) << "the first drawing at a scale is direct";
        drawn(ratio);  // the second drawing at this scale makes the pictures
        EXPECT_TRUE(lone.item->keepsPictures()) << "the parts above and below the rows";
        const QImage pictured = drawn(ratio);
        ASSERT_EQ(glyphs.size(), pictured.size());
        EXPECT_LE(largestDifference(glyphs, pictured), 8) << "at ratio " << ratio;
    }
    // A changed line draws its new text, not the old picture.
    const QImage before = drawn(1);
    Budget changed = b;
    changed.lines[1].text[QStringLiteral("item")] = QStringLiteral("Diesel for the generator");
    BoardSection section(QUuid::createUuid(), SectionKind::budget, QStringLiteral("Budget"));
    section.budget = changed;
    const QUuid board = QUuid::createUuid();
    lone.item->show(section, std::nullopt, false, BudgetLook{}, 700, nullptr, board);
    drawn(1);
    const QImage typed = drawn(1);
    EXPECT_GT(largestDifference(before, typed), 100);
    // A new total changes the summary above the rows: its picture is made anew.
    changed.total = 5000;
    section.budget = changed;
    lone.item->show(section, std::nullopt, false, BudgetLook{}, 700, nullptr, board);
    EXPECT_FALSE(lone.item->keepsPictures());
    EXPECT_GT(largestDifference(typed, drawn(1)), 100) << "the new total, not the old picture";
}

// Only the left button works the receipt cell: a right or middle click on the
// paperclip opens no file chooser (the right one is for the row's menu), and
// one on a kept receipt opens no viewer; the left button does both.
TEST_F(BudgetViewTest, OnlyTheLeftButtonWorksTheReceiptCell) {
    Budget budget = spending(1000, {100, 200});
    budget.lines[1].receipt = MediaItem(QUuid::createUuid(), QStringLiteral("kept.pdf"), 0.7, std::nullopt, false);
    open(budget);
    ASSERT_TRUE(item());
    lookAtSection(300);
    const auto receiptAt = [&](std::size_t n) {
        return canvas->mapFromScene(row(n)->mapToScene(row(n)->receiptRect().center()));
    };
    int choosers = 0;
    canvas->setReceiptChooser([&] {
        ++choosers;
        return QString();
    });
    for (Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        QTest::mouseClick(canvas->viewport(), button, Qt::NoModifier, receiptAt(0));
        QTest::mouseClick(canvas->viewport(), button, Qt::NoModifier, receiptAt(1));
        settle();
    }
    EXPECT_EQ(choosers, 0);
    EXPECT_FALSE(model->budgets().viewingReceipt().has_value());

    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::NoModifier, receiptAt(0));
    EXPECT_EQ(choosers, 1);
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, Qt::NoModifier, receiptAt(1));
    ASSERT_TRUE(waitFor([&] { return model->budgets().viewingReceipt().has_value(); }));
    EXPECT_EQ(model->budgets().viewingReceipt()->line, stored().lines[1].id);
}

// Held over, the spending bar says how much of the budget is spent, "Add a
// cost" what it makes and an empty line's paperclip what it takes.
TEST_F(BudgetViewTest, TheBarTheAddRowAndThePaperclipSayWhatTheyDo) {
    open(spending(1000, {420}));
    ASSERT_TRUE(item());
    lookAtSection(200);
    const auto helpAt = [&](const QGraphicsItem& over, const QPointF& point) {
        const QPoint at = canvas->mapFromScene(over.mapToScene(point));
        QTest::mouseMove(canvas->viewport(), at);
        settle();
        QHelpEvent help(QEvent::ToolTip, at, canvas->viewport()->mapToGlobal(at));
        QApplication::sendEvent(canvas->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    ASSERT_FALSE(item()->barRect().isEmpty());
    EXPECT_EQ(helpAt(*item(), item()->barRect().center()), QStringLiteral("42% of the budget spent"));
    EXPECT_EQ(helpAt(*item(), item()->addCostRect().center()), QStringLiteral("A new line for a cost"));
    EXPECT_EQ(helpAt(*row(0), row(0)->receiptRect().center()),
              QStringLiteral("Add a photo or PDF of the receipt (or drop one on the line)"));
}

// An empty line on an editable board says what its item and group cells
// take, faintly ("What it is", "Crew, Gear…"); its amount cell says nothing.
TEST_F(BudgetViewTest, EmptyItemAndGroupCellsSayWhatTheyTake) {
    Budget budget = spending(1000, {std::nullopt, 50});
    budget.lines[0].text.clear();
    budget.lines[1].text = {{QStringLiteral("item"), QStringLiteral("Van")}};
    open(budget);
    ASSERT_TRUE(item());
    settle();
    // A column's cell of line n as drawn: whether anything is drawn in it,
    // and the darkest grey it holds.
    struct Drawn {
        bool inked = false;
        int darkest = 255;
    };
    const auto drawnIn = [&](std::size_t n, const QString& column) {
        BudgetRowItem* r = row(n);
        const std::map<QString, double> widths = budgetColumnWidths(budget.columns, r->boundingRect().width());
        double x = 0;
        QRectF cell;
        for (const BudgetColumn& c : budget.columns) {
            const double w = widths.count(c.id) ? widths.at(c.id) : 80;
            if (c.id == column) cell = QRectF(x, 0, w, BudgetRowItem::kHeight - 1);
            x += w;
        }
        QImage image(cell.size().toSize() * 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            canvas->boardScene().render(&painter, QRectF(QPointF(), image.size()), r->mapRectToScene(cell));
        }
        Drawn d;
        const QRgb background = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int px = 0; px < image.width(); ++px) {
                if (image.pixel(px, y) == background) continue;
                d.inked = true;
                d.darkest = std::min(d.darkest, qGray(image.pixel(px, y)));
            }
        return d;
    };
    const int faint = qGray(item()->look().faint().rgb());
    const int ink = qGray(item()->look().ink().rgb());
    for (const auto& [n, column] : {std::pair<std::size_t, const char*>{0, "item"}, {0, "group"}, {1, "group"}}) {
        SCOPED_TRACE(std::to_string(n) + " " + column);
        const Drawn hint = drawnIn(n, QString::fromUtf8(column));
        EXPECT_TRUE(hint.inked);
        EXPECT_GT(hint.darkest, (faint + ink) / 2) << "drawn faintly";
    }
    EXPECT_FALSE(drawnIn(0, QStringLiteral("amount")).inked);
    EXPECT_LT(drawnIn(1, QStringLiteral("item")).darkest, (faint + ink) / 2) << "words in ink";
}

// A budget section an older file holds without a budget shows the starting
// budget; made short by its corner it stays as tall as that budget needs.
TEST_F(BudgetViewTest, ABudgetNeverStoredStaysAsTallAsItsBlockWhenMadeShortByItsCorner) {
    open(std::nullopt);
    model->setZoom(1);
    model->setCamera({500, 700});
    settle();
    const Rect before = sectionFrames(model->boardHandle(id(1))->sections, *model->boardHandle(id(1))).value(id(91));
    const QPointF corner = canvas->viewportPoint({before.maxX() + 2, before.maxY() + 2});
    const QPointF to = canvas->viewportPoint({before.maxX() + 2, before.minY() + 100});
    dragInViewport(*canvas, corner, to);
    ASSERT_TRUE(model->boardHandle(id(1))->sections.front().height);
    ASSERT_NE(item(), nullptr);
    const QRectF frame = canvas->boardScene().sectionItem(id(91))->frame();
    EXPECT_LT(frame.height(), before.h());
    EXPECT_DOUBLE_EQ(frame.height(), item()->height() + SectionItem::kStrip);

    model->undo();
    settle();
    EXPECT_DOUBLE_EQ(canvas->boardScene().sectionItem(id(91))->frame().height(), before.h());
}

// A sheet in a fill of its own is written in the look of that fill, whatever
// the window's: words light on a dark fill, dark on a light one (the window
// dark or not), as the call sheet and the cards write theirs.
TEST(BudgetItemLook, TheWordsFollowTheSheetsFillBeforeTheWindow) {
    const struct {
        const char* what;
        std::optional<QString> fill;
        bool darkWindow, darkWords;
    } cases[] = {
        {"no fill, light window", std::nullopt, false, false},
        {"no fill, dark window", std::nullopt, true, true},
        {"dark fill, light window", QStringLiteral("#1C1C1E"), false, true},
        {"light fill, dark window", QStringLiteral("#FFF5D6"), true, false},
        {"light fill, light window", QStringLiteral("#FFF5D6"), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QGraphicsScene scene;
        auto* item = new BudgetItem(nullptr);
        scene.addItem(item);
        BoardSection section(QUuid::createUuid(), SectionKind::budget, QStringLiteral("Budget"));
        section.budget = Budget::starting();
        if (c.fill) section.fills = TextMap{{QStringLiteral("sheet"), *c.fill}};
        item->show(section, std::nullopt, false, BudgetLook::forAppearance(c.darkWindow), 700, nullptr,
                   QUuid::createUuid());
        EXPECT_EQ(item->look(), BudgetLook::forAppearance(c.darkWords));
    }
}

// Text typed past the end of its cell stays inside the cell, its end (where
// the caret is) in view, and Home brings its start back: drawn on, a long
// item ran over the group and amount beside it, an amount over the receipt.
TEST_F(BudgetViewTest, TextTypedPastItsCellStaysInsideIt) {
    Budget budget = spending(std::nullopt, {std::nullopt});
    budget.lines[0].text.clear();
    open(budget);
    ASSERT_TRUE(item());
    lookAtSection(300);
    const auto caretInScene = [](const QGraphicsTextItem& editor) {
        const QTextCursor cursor = editor.textCursor();
        const QTextLayout* layout = cursor.block().layout();
        const double x = layout->position().x() + layout->lineForTextPosition(cursor.positionInBlock())
                                                      .cursorToX(cursor.positionInBlock());
        return editor.mapToScene(QPointF(x, 1)).x();
    };
    const struct {
        const char* column;
        QString keys;
    } cells[] = {
        {"item", QStringLiteral("Equipment crew and location hire for every one of the shoot days")},
        {"amount", QStringLiteral("123456789012345678901234567890")},
    };
    for (const auto& cell : cells) {
        SCOPED_TRACE(cell.column);
        QGraphicsTextItem* editor = row(0)->startEditing(QString::fromLatin1(cell.column));
        ASSERT_TRUE(editor);
        const double home = editor->mapToScene(QPointF(0, 0)).x();
        const double wide = editor->textWidth();
        QTest::keyClicks(canvas.get(), cell.keys);
        settle();
        ASSERT_EQ(row(0)->editor(), editor);
        ASSERT_GT(editor->document()->size().width(), wide) << "longer than its cell";
        const QRectF seen = editor->mapToScene(editor->shape()).boundingRect();
        const double room = BudgetLook::kRingRoom;
        EXPECT_NEAR(seen.left(), home - room, 0.5);
        EXPECT_NEAR(seen.right(), home + wide + room, 0.5);
        EXPECT_TRUE(editor->flags() & QGraphicsItem::ItemClipsToShape) << "nothing drawn outside it";
        const double caret = caretInScene(*editor);
        EXPECT_GE(caret, home - 0.5);
        EXPECT_LE(caret, home + wide + 0.5) << "the end typed is in view";
        // The menu key opens the line's menu under the cell, not where the slid
        // text begins (the amount's lies by the screen's edge, which moves its menu).
        QTest::keyClick(canvas.get(), Qt::Key_Menu);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_TRUE(menu);
        const QPoint under = canvas->viewport()->mapToGlobal(canvas->mapFromScene(QPointF(home, 0)));
        if (QLatin1String(cell.column) == QLatin1String("item")) {
            EXPECT_NEAR(menu->pos().x(), under.x(), 6);
        }
        menu->close();
        ASSERT_TRUE(waitFor([] { return QApplication::activePopupWidget() == nullptr; }));
        canvas->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(canvas.get()));
        ASSERT_TRUE(waitFor([&] { return editor->hasFocus(); }));
        QTest::keyClick(canvas.get(), Qt::Key_Home);
        settle();
        EXPECT_NEAR(caretInScene(*editor), home, 0.5) << "the start is back in view";
        EXPECT_NEAR(editor->mapToScene(editor->shape()).boundingRect().left(), home - room, 0.5);
    }
    EXPECT_EQ(stored().lines[0].amount, 123456789012345678901234567890.0);
}
