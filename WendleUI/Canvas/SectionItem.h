#pragma once
#include "WendleCore/Board/Section.h"
#include "WendleCore/Layout/Geometry.h"
#include "WendleUI/Canvas/CanvasLook.h"

#include <QGraphicsItem>

namespace wendle {

// One section on the canvas as a framed placeholder: its 34-point title strip
// with the title and picture count over a rule, and the body's frame.
class SectionItem final : public QGraphicsItem {
public:
    static constexpr double kStrip = 34;

    SectionItem(const BoardSection& section, const Rect& frame, std::size_t index, const CanvasLook& look);
    // False when nothing shown changed.
    bool show(const BoardSection& section, const Rect& frame, std::size_t index, bool picked, const CanvasLook& look);
    const BoardSection& section() const { return section_; }
    QRectF frame() const { return QRectF(pos(), size_); }
    bool picked() const { return picked_; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    BoardSection section_;
    QSizeF size_;
    bool picked_ = false;
    CanvasLook look_;
};

}  // namespace wendle
