#pragma once
#include "WendleCore/Board/MediaItem.h"
#include "WendleUI/Canvas/CanvasLook.h"

#include <QGraphicsItem>
#include <QImage>
#include <functional>

namespace wendle {

// One picture of a picture section, a child of its section's item at the
// picture's frame: the picture filling the tile over the muted fill, the "GIF"
// badge, the caption strip, the cover star, the time badge of a video frame,
// the remove button while hovered and the blue border while picked or while a
// drop hovers over it. The canvas handles its clicks, drags, menu and drops.
class PictureTile final : public QGraphicsItem {
public:
    // The picture drawn at a spot in board points on a screen of `dpr` device
    // pixels a point; null while none is ready.
    using Pictures = std::function<QImage(const MediaItem& item, const QRectF& spot, double dpr)>;
    // What the tile shows besides its picture.
    struct Look {
        CanvasLook colours;
        bool readOnly = false;
        bool picked = false;
        bool cover = false;
        bool operator==(const Look&) const = default;
    };

    PictureTile(const MediaItem& item, QSizeF size, Pictures pictures, QGraphicsItem* parent);
    // False when nothing shown changed.
    bool show(const MediaItem& item, QSizeF size, const Look& look);
    const MediaItem& item() const { return item_; }
    QSizeF size() const { return size_; }
    const Look& look() const { return look_; }
    // Drawn faded in its place while it is dragged, alone or with a group.
    void setLifted(bool lifted);
    bool lifted() const { return lifted_; }
    // Drawn from a picture of itself in device pixels, unless off (while the
    // zoom moves). A faded tile is always: its fade then falls on the tile as
    // a whole. Drawn straight onto the view, each of its layers would fade on
    // its own and the fill would show through the picture, so the tile would
    // change its look when the zoom comes to rest under a drag.
    void setCaching(bool on);
    // A drop hovers over it.
    void setTargeted(bool targeted);
    bool targeted() const { return targeted_; }
    bool hovering() const { return hovering_; }
    // The remove button's circle, shown while hovered (tile coordinates).
    QRectF removeButton() const;
    bool onRemoveButton(QPointF scenePoint) const;

    // Where the badges and the caption strip fall (tile coordinates; empty
    // when not shown). With a caption the time badge and the cover star stand
    // on its strip, so neither hides the caption's words.
    QRectF captionStrip() const;
    QRectF captionText() const;
    QRectF timeBadge() const;
    QRectF coverBadge() const;

    // Whether a caption shows its strip: something left after trimming spaces
    // and tabs (line breaks count as something).
    static bool showsCaption(const std::optional<QString>& caption);
    // The picture filling the rectangle, centred and cut to it, over the muted fill.
    static void paintPicture(QPainter& painter, const QImage& picture, const QRectF& rect, const CanvasLook& look);

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    void followCaching();
    void paintBadges(QPainter& painter) const;
    // A loop's frame cut to the tile at its size on screen, copied pixel for
    // pixel over the muted fill; false when the frame is not such a cut.
    bool paintFitted(QPainter& painter, const QImage& frame, const QRectF& rect) const;

    MediaItem item_;
    QSizeF size_;
    Pictures pictures_;
    Look look_;
    bool caching_ = true;
    bool lifted_ = false;
    bool targeted_ = false;
    bool hovering_ = false;
};

}  // namespace wendle
