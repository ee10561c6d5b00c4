#pragma once
#include "WendleCore/Board/Section.h"
#include "WendleCore/Layout/Geometry.h"
#include "WendleUI/Canvas/CanvasLook.h"
#include "WendleUI/Small/SteadyPicture.h"

#include <QGraphicsItem>
#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

namespace wendle {

class HoverHelpItem;
class LiftEase;
class SectionTextItem;

// One section on the canvas as a framed placeholder: its 34-point title strip
// with the title and picture count over a rule, and the body's frame.
class SectionItem final : public QGraphicsItem {
public:
    static constexpr double kStrip = 34;     // the strip and the gap below it
    static constexpr double kStripRow = 24;  // the strip itself

    SectionItem(const BoardSection& section, const Rect& frame, std::size_t index, const CanvasLook& look);
    ~SectionItem() override;
    // False when nothing shown changed.
    bool show(const BoardSection& section, const Rect& frame, std::size_t index, bool picked, const CanvasLook& look);
    // The section's new budget, which its budget block draws: the section's own drawing stays.
    void takeBudget(const std::optional<Budget>& budget) { section_.budget = budget; }
    const BoardSection& section() const { return section_; }
    // While a drag runs: the frame shown in place of the stored one, above the
    // other sections; none puts the stored frame back. A section being moved
    // (not sized) is lifted: a little larger, casting a shadow, both eased in
    // and out on a spring.
    void setLive(const std::optional<Rect>& live, bool lifted = false);
    bool moving() const { return live_.has_value(); }
    bool lifted() const { return lifted_; }
    // The spring of the lifted look (made on the first move).
    LiftEase& liftEase();
    // The lifted section's shadow: black at this opacity, this soft, this far down.
    static constexpr double kLiftScale = 1.01;
    static constexpr double kShadowOpacity = 0.2;
    static constexpr double kShadowRadius = 22;
    static constexpr double kShadowDrop = 12;
    // The areas that show the open hand over the strip and the cross over the
    // corner handle, with their help texts (none read-only).
    HoverHelpItem* stripHelp() const { return stripHelp_; }
    HoverHelpItem* handleHelp() const { return handleHelp_; }
    // Drawn without editing prompts or empty slots.
    void setReadOnly(bool readOnly);
    bool readOnly() const { return readOnly_; }
    // How far the title's rule runs: at least the section's width.
    void setStripWidth(double width);
    double stripWidth() const { return std::max(stripWidth_, size_.width()); }
    // The picture count beside the title; empty without pictures.
    QString count() const;
    QRectF frame() const { return QRectF(pos(), size_); }
    // How the item keeps its drawing off paper.
    CacheMode cachedMode() const;
    // The section's text boxes, standing on the board in the free cards'
    // stacking order: they move with the section and go with it.
    const std::vector<SectionTextItem*>& boxes() const { return riders_; }
    bool picked() const { return picked_; }
    // A drag of files or pictures over a picture section: its empty slots edged in blue.
    void setDropOn(bool on) {
        if (on == dropOn_) return;
        dropOn_ = on;
        redraw();
    }
    bool dropOn() const { return dropOn_; }
    // Whether a scene point lies on the body below the title strip.
    bool bodyContains(QPointF scenePoint) const {
        return QRectF(pos() + QPointF(0, kStrip), QSizeF(size_.width(), std::max(0.0, size_.height() - kStrip))).contains(scenePoint);
    }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant& value) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    void placeHelp();
    // The title strip: title and picture count over its rule.
    void paintStrip(QPainter& p) const;
    // Drawn anew, the strip's picture too.
    void redraw() {
        strip_.forget();
        update();
    }

    BoardSection section_;
    QSizeF size_;
    bool picked_ = false;
    bool over_ = false;
    bool readOnly_ = false;
    bool dropOn_ = false;
    CanvasLook look_;
    // The stored frame and layer while a live frame shows.
    std::optional<Rect> live_;
    QRectF stored_;
    double storedZ_ = 0;
    bool lifted_ = false;
    double stripWidth_ = 0;
    HoverHelpItem* stripHelp_;
    HoverHelpItem* handleHelp_;
    std::unique_ptr<LiftEase> ease_;
    void showLift(double amount);
    std::vector<SectionTextItem*> riders_;
    // The strip of an uncached section, kept as a picture while the scale stays.
    SteadyPicture strip_;
    friend class SectionTextItem;
};

}  // namespace wendle
