#pragma once
#include "WendleCore/Board/FreeCard.h"
#include "WendleUI/Canvas/CanvasLook.h"
#include "WendleUI/Canvas/CardFace.h"

#include <QGraphicsItem>

namespace wendle {

// One top-level free card on the canvas, drawn with the face of its kind and
// the pick's ring. The face is laid out once per value of what it shows; it is
// cached in device pixels, and below 0.4 device pixels a point its texts become
// grey bars.
class CardItem final : public QGraphicsItem {
public:
    static constexpr double kLodLimit = 0.4;

    CardItem(const FreeCard& card, std::size_t index, const CanvasLook& look, const FaceContext& context = {});
    // False when nothing shown changed.
    bool show(const FreeCard& card, std::size_t index, bool picked, const CanvasLook& look,
              const FaceContext& context = {});
    const FreeCard& card() const { return card_; }
    bool picked() const { return picked_; }
    const CardFace& face() const { return face_; }
    const FaceContext& context() const { return context_; }
    // The laid-out height in board points.
    double laidOutHeight() const { return face_.height; }

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // What the face depends on besides the card: the linked shot, a column's
    // children, the board inside's name and count.
    struct Links {
        std::optional<Shot> shot;
        std::vector<FreeCard> children;
        std::optional<std::pair<QString, std::size_t>> inside;
        bool operator==(const Links&) const = default;
    };
    static Links linksOf(const FreeCard& card, const FaceContext& context);
    bool sameFace(const FreeCard& card, const FaceContext& context, const Links& links) const;

    FreeCard card_;
    bool picked_ = false;
    CanvasLook look_;
    FaceContext context_;
    Links links_;
    CardFace face_;
};

}  // namespace wendle
