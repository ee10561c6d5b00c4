#pragma once
#include "WendleCore/Layout/Geometry.h"
#include "WendleModel/DroppedItems.h"

#include <QString>
#include <QUuid>

namespace wendle {

class WendleModel;

// The board edits that end a picture drag or a drop on a picture tile, and the
// picture's own small edits (caption, cover, removal). Each is one undo step
// of its own through the model's one change path; a board or picture gone in
// the meantime makes each of them do nothing.
class PictureDrops {
public:
    // A picture let go at a board point: on a shot tile (a copy becomes the
    // shot's frame, the picture stays), into another picture section (at its
    // end), onto another picture of its own section (the two swap), out onto
    // the board (an image card centred on the point, 200 wide for a portrait
    // picture and 300 otherwise). A gap or the title strip of its own section,
    // or the picture itself, changes nothing.
    static void dropPicture(WendleModel& model, const QUuid& picture, Point at, const QUuid& board);
    // The picture out of its section as an image card centred on the point;
    // the card becomes the pick.
    static void pictureToCard(WendleModel& model, const QUuid& picture, Point at, const QUuid& board);
    // A drop on a picture tile: a dragged picture swaps with it; else the first
    // movie starts a video job; else the first photo replaces the picture in
    // its place; else image bytes join the picture's section. Anything else
    // changes nothing.
    static void tileDrop(WendleModel& model, const DroppedItems& items, const QUuid& picture, const QUuid& board);
    // The caption trimmed at both ends; an empty one removes it.
    static void setCaption(WendleModel& model, const QString& text, const QUuid& picture, const QUuid& board);
    // The picture as the board's cover on Home.
    static void setCover(WendleModel& model, const QUuid& picture, const QUuid& board);
    // The picture off the board (pictures().removePicture); the pick lets go of it.
    static void removePicture(WendleModel& model, const QUuid& picture, const QUuid& board);
    // A landscape or square picture makes a 300-point card, a portrait one 200.
    static double cardWidth(double aspect) { return aspect < 1 ? 200 : 300; }
};

}  // namespace wendle
