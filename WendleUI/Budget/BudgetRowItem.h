#pragma once
#include "WendleCore/Production/Budget.h"
#include "WendleUI/Budget/BudgetLook.h"

#include <QGraphicsItem>
#include <QUuid>
#include <map>
#include <vector>

namespace wendle {

class BoardBudgets;
class BudgetTextCell;
class MoneyFieldItem;

// One cost line of the budget table on the board, 34 high: its cells in the
// shown columns' widths. Editable, text and amounts are typed in place, a
// file dropped on the row becomes its receipt and the row has its menu;
// read-only it shows plain text and takes nothing.
class BudgetRowItem final : public QGraphicsItem {
public:
    static constexpr double kHeight = 34;

    // What every row of one table shares.
    struct Table {
        std::vector<BudgetColumn> columns;
        std::map<QString, double> widths;
        QString currency;
        bool cents = false;
        bool readOnly = true;
        BudgetLook look;
        double width = 0;
        BoardBudgets* budgets = nullptr;  // none: nothing is changed
        BoardBudgets* receipts = nullptr;  // opens a line's receipt, also read-only; none: nothing opens
        QUuid section;
        QUuid board;
        bool operator==(const Table& o) const {
            return columns == o.columns && widths == o.widths && currency == o.currency && cents == o.cents &&
                   readOnly == o.readOnly && look == o.look && width == o.width && budgets == o.budgets &&
                   receipts == o.receipts && section == o.section && board == o.board;
        }
    };

    BudgetRowItem(const BudgetLine& line, const Table& table, QGraphicsItem* parent);
    // False when nothing shown changed.
    bool show(const BudgetLine& line, const Table& table);
    const BudgetLine& line() const { return line_; }
    // The cell's width, 80 for a column the widths leave out.
    static double cellWidth(const Table& table, const BudgetColumn& column);
    bool dropOn() const { return dropOn_; }
    // The row's menu, in order (a divider before deleting); none read-only.
    enum class Entry { addBelow, viewReceipt, removeReceipt, deleteCost };
    std::vector<Entry> menuEntries() const;
    void act(Entry entry);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void dragEnterEvent(QGraphicsSceneDragDropEvent* event) override;
    void dragLeaveEvent(QGraphicsSceneDragDropEvent* event) override;
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    void placeCells();
    void followHelp();
    QString money(double value) const;
    void paintReceiptThumb(QPainter& p, const QRectF& thumb, qreal scale) const;
public:
    // The receipt cell's place in the row; empty without a receipt column.
    QRectF receiptRect() const;

private:

    BudgetLine line_;
    Table table_;
    bool dropOn_ = false;
    std::map<QString, BudgetTextCell*> texts_;
    std::map<QString, MoneyFieldItem*> amounts_;
};

}  // namespace wendle
