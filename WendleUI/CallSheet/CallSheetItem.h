#pragma once
#include "WendleUI/CallSheet/CallSheetLayout.h"

#include <QGraphicsItem>
#include <functional>

namespace wendle {

// A logistics section's call sheet, a child of the section's item below its
// title strip: the card in the section's "sheet" fill, one row per shown row
// filling the section's height (label column, value cell, a rule between
// rows), the picked or typed-in row outlined in blue, and, when every row is
// deleted, a line saying how to bring one back. Read-only it shows what a
// client may see and takes no clicks.
class CallSheetItem final : public QGraphicsItem {
public:
    struct Shown {
        CallSheetLayout::Facts facts;
        QSizeF size;
        bool darkWindow = false;
        CallSheetLayout::SheetInks light, dark;  // the content's colours in either scheme
    };
    // The row under a point of the item, and whether it is on its label.
    struct Hit {
        QString key;
        bool label = false;
    };

    explicit CallSheetItem(QGraphicsItem* parent);
    ~CallSheetItem() override;
    void show(Shown shown);
    const Shown& shown() const { return shown_; }
    const std::vector<CallSheetLayout::PlacedRow>& rows() const { return rows_; }
    const CallSheetLayout::PlacedRow* row(const QString& key) const;
    std::optional<Hit> hitAt(QPointF point) const;
    // The row being typed in; none while no row is.
    const CallSheetLayout::PlacedRow* typedRow() const;
    // A right click on the sheet: the row under it (empty on the empty-state text) and where.
    void setMenu(std::function<void(const QString& key, QPoint screenPos)> menu) { menu_ = std::move(menu); }
    // The colours the content takes on the sheet's fill.
    const CallSheetLayout::SheetInks& inks() const;

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void contextMenuEvent(QGraphicsSceneContextMenuEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    void paintRow(QPainter& p, const CallSheetLayout::PlacedRow& row, bool first, const CallSheetLayout::SheetInks& inks) const;
    void paintValue(QPainter& p, const CallSheetLayout::PlacedRow& row, const CallSheetLayout::SheetInks& inks) const;

    Shown shown_;
    std::vector<CallSheetLayout::PlacedRow> rows_;
    std::function<void(const QString&, QPoint)> menu_;
};

}  // namespace wendle
