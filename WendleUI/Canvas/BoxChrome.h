#pragma once
#include "WendleUI/Canvas/BoxDrag.h"
#include "WendleUI/Canvas/CanvasLook.h"

#include <QGraphicsItem>
#include <memory>
#include <optional>

namespace wendle {

class HoverHelpItem;
class LiftEase;

// What a box of a hero, cover or brief section wears on an editable board,
// drawn over its content: the blue outline 3 points outside it while it is
// the active box or dragged; the handles on its right edge, bottom edge and
// corner while the pointer is over it, it is active or dragged, each with its
// resize cursor; and, while it is moved, the lift (a little larger, casting a
// shadow), eased on a spring. It takes no clicks: the canvas finds the
// handles under the pointer itself.
//
// While a drag runs the box stands on the board at its live frame, above
// everything, out of any parent; `letGo` puts it back in its stacking order
// under the parent it is given.
class BoxChrome final : public QGraphicsItem {
public:
    static constexpr double kOutlineOut = 3;
    static constexpr double kOutlineWidth = 2;
    static constexpr double kCornerStroke = 1.5;
    static constexpr double kLiftScale = 1.015;
    static constexpr double kShadowOpacity = 0.22;
    static constexpr double kShadowRadius = 20;
    static constexpr double kShadowDrop = 12;

    explicit BoxChrome(QGraphicsItem* box);
    ~BoxChrome() override;

    struct Shown {
        QSizeF size;
        bool editable = false;
        bool active = false;
        bool operator==(const Shown&) const = default;
    };
    void show(const Shown& shown, const CanvasLook& look);
    // The pointer is over the box (its handles included).
    void setOver(bool over);
    bool over() const { return over_; }
    bool showsHandles() const;
    HoverHelpItem* handle(BoxDrag::Grip grip) const;

    // The box shown at a live frame (scene points), moved out of its parent
    // while it has one, on top; lifted while moved.
    void hold(const QRectF& live, bool lifted);
    // Back under `home` (none: on the board itself) in its stacking order; the owner puts it at its place.
    void letGo(QGraphicsItem* home);
    bool held() const { return rest_.has_value(); }
    LiftEase& liftEase();

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void follow();
    void showLift(double amount);

    QGraphicsItem& box_;
    Shown shown_;
    CanvasLook look_;
    bool over_ = false;
    bool lifted_ = false;
    // The stacking order it rests at, while it is held.
    std::optional<double> rest_;
    HoverHelpItem* right_;
    HoverHelpItem* bottom_;
    HoverHelpItem* corner_;
    std::unique_ptr<LiftEase> ease_;
};

}  // namespace wendle
