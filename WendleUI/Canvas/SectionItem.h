#pragma once
#include "WendleCore/Board/Section.h"
#include "WendleCore/Layout/Geometry.h"
#include "WendleUI/Canvas/CanvasLook.h"

#include <QGraphicsItem>
#include <optional>

namespace wendle {

// One section on the canvas as a framed placeholder: its 34-point title strip
// with the title and picture count over a rule, and the body's frame.
class SectionItem final : public QGraphicsItem {
public:
    static constexpr double kStrip = 34;     // the strip and the gap below it
    static constexpr double kStripRow = 24;  // the strip itself

    SectionItem(const BoardSection& section, const Rect& frame, std::size_t index, const CanvasLook& look);
    // False when nothing shown changed.
    bool show(const BoardSection& section, const Rect& frame, std::size_t index, bool picked, const CanvasLook& look);
    const BoardSection& section() const { return section_; }
    // While a drag runs: the frame shown in place of the stored one, above the
    // other sections; none puts the stored frame back.
    void setLive(const std::optional<Rect>& live);
    bool moving() const { return live_.has_value(); }
    // Drawn without editing prompts or empty slots.
    void setReadOnly(bool readOnly);
    bool readOnly() const { return readOnly_; }
    // The picture count beside the title; empty without pictures.
    QString count() const;
    QRectF frame() const { return QRectF(pos(), size_); }
    bool picked() const { return picked_; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    BoardSection section_;
    QSizeF size_;
    bool picked_ = false;
    bool over_ = false;
    bool readOnly_ = false;
    CanvasLook look_;
    // The stored frame and layer while a live frame shows.
    std::optional<Rect> live_;
    QRectF stored_;
    double storedZ_ = 0;
};

}  // namespace wendle
