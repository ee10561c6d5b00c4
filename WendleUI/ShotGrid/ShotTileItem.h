#pragma once
#include "WendleCore/Board/MediaItem.h"
#include "WendleCore/Production/ShotList.h"

#include <QGraphicsItem>
#include <QImage>
#include <QUuid>
#include <functional>

namespace wendle {

// One shot of a shots section's grid: its picture with the number badge and,
// over a framed picture, the Change, crop and remove buttons; its description
// below. Picked it is outlined in blue; a focused picture, a drag of files
// over it and a description being typed in are edged in blue. Read-only it
// only shows: no badge clicks, buttons, placeholders or edges.
using ShotPictureSource = std::function<QImage(const MediaItem& item, const QRectF& spot, double dpr)>;

class ShotTileItem final : public QGraphicsItem {
public:
    static constexpr double kDescription = 38;
    static constexpr double kDescriptionTyping = 70;

    // Exactly the same values (a cheap test, run for every tile at each change
    // of the board; canonically equal texts of other forms draw anew).
    static bool sameShot(const Shot& a, const Shot& b);
    struct Shown {
        Shot shot;
        QUuid section;
        QSizeF size;
        bool dark = false;
        bool readOnly = false;
        bool typing = false;      // the description is typed in
        bool frameFocus = false;  // the picture holds the focus (framed shots only)
        bool picked = false;
        bool operator==(const Shown& other) const {
            return sameShot(shot, other.shot) && section == other.section && size == other.size && dark == other.dark &&
                   readOnly == other.readOnly && typing == other.typing && frameFocus == other.frameFocus &&
                   picked == other.picked;
        }
    };
    // What a point of the tile would reach.
    enum class Spot { none, badge, change, crop, remove, picture, description };

    explicit ShotTileItem(QGraphicsItem* parent);
    // False when nothing shown changed (the tile is left alone).
    bool show(Shown shown);
    const Shown& shown() const { return shown_; }
    void setPictures(ShotPictureSource pictures) { pictures_ = std::move(pictures); }
    // Whether the picture source now has another picture for the tile than
    // the one it last drew (a copy came in, or a sharper one is wanted); false
    // for a tile not drawn yet.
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

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    void setOver(bool over);
    void paintPicture(QPainter& p) const;
    void paintControls(QPainter& p) const;
    void paintDescription(QPainter& p) const;
    // The help text and cursor of the spot under the pointer.
    void followPointer(QPointF local);

    Shown shown_;
    // The description as last cut to two lines, and the words and width it was cut from.
    mutable QString cutWords_, cutFrom_;
    mutable double cutWidth_ = -1;
    ShotPictureSource pictures_;
    // The picture last drawn (its cache key, 0 for none) and the pixel ratio it was asked for at; 0: not drawn.
    mutable qint64 drawnPicture_ = 0;
    mutable double drawnRatio_ = 0;
    bool over_ = false;
    bool dropOn_ = false;
};

}  // namespace wendle
