#pragma once
#include "WendleCore/Board/Section.h"
#include "WendleUI/Canvas/CanvasLook.h"

#include "WendleUI/VideoPlayer/PlayingVideoItem.h"

#include <QGraphicsItem>
#include <QImage>
#include <optional>

namespace wendle {

// One hero-video box of a hero or cover section, a child of the section's
// item: a video's tile (its poster, the length, the "Hero 01" badge and the
// strip with "Find frames" and the button that takes it off the board), or, on an editable board
// without that video, the drop area that asks for one. Read-only, a tile shows
// only its poster and length, and there is no drop area.
class BoxChrome;

class HeroVideoBox final : public QGraphicsItem {
public:
    struct Shown {
        QString key;                    // the box key ("video:" and the path, or "video")
        QSizeF size;
        std::optional<HeroVideo> video;
        std::size_t index = 0;          // the video's place among the board's hero videos
        std::optional<QImage> poster;   // none while it is read, or for a movie without a picture
        bool cover = false;             // a cover section's wording
        bool readOnly = false;
        bool picked = false;            // the active box (its outline is the chrome's)
        bool lit = false;               // files are dragged over this box
        bool printing = false;          // black under the still, no symbol
        CanvasLook look;
        bool operator==(const Shown&) const;
    };

    explicit HeroVideoBox(QGraphicsItem* parent);
    // False when nothing shown changed.
    bool show(Shown shown);
    const Shown& shown() const { return shown_; }
    // Nothing: the drop area (or read-only, no box at all).
    bool isTile() const { return shown_.video.has_value(); }
    // Where the drop area draws its film symbol (none: left out), its title and
    // its line, in a box of this size.
    struct DropLayout {
        std::optional<QRectF> symbol;
        QRectF title;
        std::optional<QRectF> line;
    };
    static DropLayout dropLayout(QSizeF box, bool cover);
    // The "Hero 01" badge of an editable tile, in the box's coordinates; empty without one.
    QRectF badgeRect() const;
    // The remove button of a tile's strip, in the box's coordinates; empty without one.
    QRectF removeRect() const;
    // The strip's "Find frames" button, left of the remove button; empty without one.
    QRectF findFramesRect() const;
    // Whether that button shows its words beside its symbol: only while they
    // leave the strip clear of the badge (a narrow tile shows the symbol alone).
    bool findFramesTitled() const;
    // What of a tile has the keyboard while the box has it: the tile itself
    // (picked), or one of its strip's buttons.
    enum class KeyPart { tile, findFrames, remove };
    KeyPart keyPart() const { return keyPart_; }
    // Tab (next) or Shift+Tab within a tile, between it and its buttons;
    // false at either end, where the keyboard goes on to the board's next stop.
    bool stepKeyPart(bool next);
    // The keyboard comes onto the box: onto the tile going forwards, onto its
    // last button coming back.
    void enterKeyParts(bool next);
    // The button with the keyboard, in the box's coordinates; empty on the tile.
    QRectF keyPartRect() const;

    // The video played in the tile in place of its poster; none: the poster.
    // It lies under the badge and strip, which alone take the pointer then.
    void host(std::optional<PlayingVideoItem::Shown> video, const PictureSharpness* sharpness);
    PlayingVideoItem* video() const { return video_; }

    // The outline, handles and lift of an editable box.
    BoxChrome* chrome() const { return chrome_; }
    // While the box is dragged: shown at this frame (scene points) out of its
    // section, above everything, lifted while moved.
    void hold(const QRectF& frame, bool lifted);
    // Back in its section's item, where the next follow places it.
    void letGo(QGraphicsItem* section);
    bool held() const { return live_.has_value(); }
    // The size shown: the live one during a drag.
    QSizeF size() const { return live_ ? live_->size() : shown_.size; }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    void paintTile(QPainter& p);
    void paintDropArea(QPainter& p);
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void followChrome();
    void followVideoSize();

    Shown shown_;
    PlayingVideoItem* video_ = nullptr;
    BoxChrome* chrome_;
    std::optional<QRectF> live_;
    KeyPart keyPart_ = KeyPart::tile;
};

}  // namespace wendle
