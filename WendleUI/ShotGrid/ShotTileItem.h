#pragma once
#include "WendleCore/Board/MediaItem.h"
#include "WendleCore/Production/ShotList.h"
#include "WendleUI/ShotGrid/ShotTileLook.h"
#include "WendleUI/Small/SteadyPicture.h"

#include <QGraphicsItem>
#include <QFuture>
#include <QImage>
#include <QPainter>
#include <QColor>
#include <QUuid>
#include <functional>
#include <optional>
#include <vector>

namespace wendle {

// One shot of a shots section's grid: its picture with the number badge and,
// over a framed picture, the Change, crop and remove buttons; its description
// below. Picked it is outlined in blue, reached by the canvas's Tab it is
// ringed inside its edge; a focused picture, a drag of files
// over it and a description being typed in are edged in blue. Read-only it
// only shows: no badge clicks, buttons, placeholders or edges. Its grid draws
// it, with the other tiles in view (a pan would otherwise have the scene visit
// every tile of a long grid), from a picture of it while the scale stays.
using ShotPictureSource = std::function<QImage(const MediaItem& item, const QRectF& spot, double dpr)>;
// Whether a frame's file was found to hold no picture that can be drawn.
using ShotPictureLost = std::function<bool(const MediaItem& item)>;

class ShotTileItem final : public QGraphicsItem {
public:
    static constexpr double kDescription = ShotTileLook::kDescription;
    static constexpr double kDescriptionTyping = ShotTileLook::kDescriptionTyping;

    static bool sameShot(const Shot& a, const Shot& b) { return ShotTileShown::sameShot(a, b); }
    using Shown = ShotTileShown;
    // What a point of the tile would reach.
    enum class Spot { none, badge, change, crop, remove, picture, description };

    explicit ShotTileItem(QGraphicsItem* parent);
    // False when nothing shown changed (the tile is left alone).
    bool show(Shown shown);
    const Shown& shown() const { return shown_; }
    void setPictures(ShotPictureSource pictures, ShotPictureLost lost) {
        pictures_ = std::move(pictures);
        lost_ = std::move(lost);
    }
    // Whether the picture source now has another picture for the tile than
    // the one it last drew (a copy came in, a sharper one is wanted, or its
    // file turned out unreadable); false for a tile not drawn yet.
    bool pictureChanged() const;

    // The number as shown on the badge: a whole decimal number (an optional
    // sign, then digits) zero-filled to two digits; anything else is 00.
    static QString badge(const QString& number);
    // The help text of a spot; empty where there is none.
    static QString help(Spot spot);
    // "Shot 07: <summary>".
    QString accessibleName() const;

    QRectF pictureArea() const;
    QRectF descriptionArea() const;
    QRectF badgeRect() const;
    // The buttons over a framed picture, in the tile's coordinates; empty while hidden.
    QRectF changeRect() const;
    QRectF cropRect() const;
    QRectF removeRect() const;
    bool controlsShown() const;
    Spot spotAt(QPointF local) const;
    // A drag of files is over the picture.
    void setDropOn(bool on);
    bool dropOn() const { return dropOn_; }
    bool over() const { return over_; }

    // Drawn by its grid, with the painter's origin at the tile's: from its
    // picture when `steady` (the zoom rests and the painter is a screen's),
    // as it is otherwise.
    void draw(QPainter& p, bool steady);
    // Starts making its picture for drawing at `scale` device pixels a point
    // (of a screen of pixel ratio `dpr`) on the picture pool, ahead of its
    // coming into view; nothing when it keeps one, one is being made, or it
    // is drawn as it is (its buttons show, or it is not opaque).
    void prepare(double scale, double dpr, QPainter::RenderHints hints);
    bool preparing() const { return making_.has_value(); }
    // Whether the picture made ahead is done, waiting for the tile's next drawing.
    bool preparedAhead() const { return making_ && making_->picture.isFinished(); }
    // The colour that wholly covers the tile's own rectangle under its
    // drawing, when opaque: nothing below shows through it.
    std::optional<QColor> opaqueFill() const;
    // Lets go of its picture (far out of view, or the zoom moves), into the
    // grid's spares when it has them.
    void forgetPicture();
    // Pictures its grid keeps for tiles to draw over; none: each makes its own.
    void setSpares(std::vector<QImage>* spares) { spares_ = spares; }
    bool keepsPicture() const { return picture_.kept(); }

    QRectF boundingRect() const override;
    // The tile as it is, whole (the scene draws nothing of it: its grid does).
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Its grid draws it again, its picture made anew.
    void redraw();
    void setOver(bool over);
    // Its drawing as it stands, its shot's picture asked for at the pixel ratio `dpr`.
    ShotTileLook look(double dpr) const;
    // The picture being made takes the place of the kept one once it is done,
    // when it is for this scale (one for another is let go). False while it is
    // still being made.
    bool takeMade(double scale);
    // The shot has a frame, nothing to draw of it, and its file cannot be read.
    bool frameLost(const QImage& drawn) const;
    // The help text and cursor of the spot under the pointer.
    void followPointer(QPointF local);

    Shown shown_;
    // The description as last cut to two lines, and the words and width it was cut from.
    mutable QString cutWords_, cutFrom_;
    mutable double cutWidth_ = -1;
    ShotPictureSource pictures_;
    ShotPictureLost lost_;
    // The picture last drawn (its cache key, 0 for none) and the pixel ratio it was asked for at; 0: not drawn.
    mutable qint64 drawnPicture_ = 0;
    // The frame last drawn was one whose file cannot be read.
    mutable bool drawnLost_ = false;
    mutable double drawnRatio_ = 0;
    // The pixel ratio of the screen drawn on; 0: the painter's device's.
    double screenRatio_ = 0;
    bool over_ = false;
    bool dropOn_ = false;
    SteadyPicture picture_;
    std::vector<QImage>* spares_ = nullptr;
    // Its picture being made on the picture pool, and the scale it is for.
    struct Making {
        QFuture<QImage> picture;
        double scale = 0;
    };
    std::optional<Making> making_;
};

}  // namespace wendle
