#pragma once
#include "WendleCore/Board/Section.h"
#include "WendleUI/Budget/BudgetRowItem.h"
#include "WendleUI/Budget/BudgetSummary.h"
#include "WendleUI/Budget/BudgetLook.h"
#include "WendleUI/Small/SteadyPicture.h"

#include <QColor>
#include <QGraphicsItem>
#include <QHash>
#include <optional>
#include <vector>

namespace wendle {

class BudgetAddCostButton;
class MoneyFieldItem;

// The budget block of a budget section on the board, below its title strip:
// what the client sees, the summary boxes, the spending bar, the table of cost
// lines and the group totals, with 16 of padding and 12 between parts, so it
// is always budgetSectionHeight high. Rows are items of their own kept by line
// id, so a keystroke redraws one row; what lies above and below the rows is
// drawn from a picture of it while the scale stays. Read-only it shows what
// the board's share lets a client see, with no controls, menus or drops.
class BudgetItem final : public QGraphicsItem {
public:
    static constexpr double kPadding = 16;
    static constexpr double kGap = 12;

    // The block of a budget section (made, followed or taken away) on the
    // section item at `top`; `budgets` none: nothing is changed.
    static BudgetItem* follow(QGraphicsItem& section, double top, const BoardSection& shown,
                              const std::optional<BudgetShare>& share, bool readOnly, const BudgetLook& look,
                              double width, BoardBudgets* budgets, const QUuid& board);

    BudgetItem(QGraphicsItem* parent);
    void show(const BoardSection& section, const std::optional<BudgetShare>& share, bool readOnly,
              const BudgetLook& look, double width, BoardBudgets* budgets, const QUuid& board);

    double height() const;
    const Budget& budget() const { return budget_; }
    const BudgetSummary& summary() const { return summary_; }
    // The colours it is drawn in (the dark ones on a dark sheet too).
    const BudgetLook& look() const { return look_; }
    // The share sentence of the top row; empty read-only.
    QString shareText() const;
    // Whether the full table shows, or only the plain total line (or nothing).
    bool showsTable() const;
    const QHash<QUuid, BudgetRowItem*>& rows() const { return rows_; }
    // The row below (`next`) or above this one; none past either end.
    BudgetRowItem* rowBeside(const BudgetRowItem& row, bool next) const;
    MoneyFieldItem* totalField() const { return total_; }
    // The "Add a cost" row's place; empty read-only.
    QRectF addCostRect() const;
    // The spending bar's place; empty when it is not shown.
    QRectF barRect() const;
    BudgetAddCostButton* addCostButton() const { return addCost_; }
    // Where the board's Tab stops in the block, in order: "Customise", the
    // total, each cost line (its cells one by one, the receipt last) and "Add a cost";
    // none read-only.
    std::vector<QGraphicsItem*> tabStops() const;
    // Where the rows' photo receipts come from; set once, kept for rows made later.
    void setPictures(BudgetRowItem::Pictures pictures);
    bool hasPictures() const { return bool(pictures_); }
    // The rows' photo receipts drawn again (a copy came in).
    void redrawPictures();
    // What an empty line's paperclip asks for its receipt with; none: it takes none.
    void setAskForReceipt(BudgetRowItem::AskForReceipt ask) { askForReceipt_ = std::move(ask); }
    const BudgetRowItem::AskForReceipt& askForReceipt() const { return askForReceipt_; }
    // Whether the parts above and below the rows are kept as pictures now.
    bool keepsPictures() const { return head_.kept() || foot_.kept(); }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;

private:
    struct Layout {
        std::optional<double> topRow, boxes, bar, table, groups;
    };
    Layout layout() const;
    // Everything but the rows that meets `seen` (the block's points).
    void paintParts(QPainter& p, const QRectF& seen, QWidget* widget);
    // The block drawn anew, its pictures too.
    void redraw();
    std::vector<BudgetLine> shownLines() const;
    void followRows(double tableTop);
    void paintBoxes(QPainter& p, double top) const;
    void paintTable(QPainter& p, double top, const QRectF& seen) const;
    // The rows meeting `seen` (the block's points), each at its place.
    void paintRows(QPainter& p, const QRectF& seen, QWidget* widget, bool rested) const;
    // Tab in the total field (Shift+Tab: `next` false); false: the board's Tab order goes on.
    bool tabFromTotal(bool next);
    // The keyboard's stop on "Add a cost" (made, placed or taken away).
    void followAddCost();
    // The bar's help, over its place while it shows.
    void followBarHelp();

    Budget budget_;
    std::optional<BudgetShare> share_;
    bool readOnly_ = true;
    bool darkSheet_ = false;
    std::optional<QColor> sheet_;
    BudgetLook look_;
    double width_ = 0;
    BoardBudgets* budgets_ = nullptr;
    QUuid section_;
    QUuid board_;
    BudgetSummary summary_;
    BudgetRowItem::Table table_;
    QHash<QUuid, BudgetRowItem*> rows_;
    std::vector<BudgetRowItem*> order_;  // the rows top to bottom
    double rowsTop_ = -1;                // the first row's top; none below 0
    BudgetRowItem::Pictures pictures_;
    BudgetRowItem::AskForReceipt askForReceipt_;
    double height_ = 0, tableHeight_ = 0;
    std::size_t shownCount_ = 0;
    QString spentText_, taxText_;
    MoneyFieldItem* total_ = nullptr;
    BudgetAddCostButton* addCost_ = nullptr;
    QGraphicsRectItem* barHelp_ = nullptr;
    bool shownOnce_ = false;
    SteadyPicture head_, foot_;  // above and below the rows
    double lastScale_ = 0;       // the screen scale last drawn at; 0: none, or paper
};

}  // namespace wendle
