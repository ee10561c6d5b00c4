#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/Geometry.h"

#include <QUuid>
#include <optional>
#include <set>
#include <vector>

namespace wendle {

// The steps of moving a multi-pick of cards, lines and section pictures, on a
// board value being changed; the model runs them inside one update.
namespace GroupSteps {

// Section pictures: the title strip above them, the gap between them.
inline constexpr double kTitleStrip = 34;
inline constexpr double kTileGap = 4;

// Where a picture of a mosaic section stands on the board.
struct Tile {
    QUuid section;
    MediaItem item;
    Rect frame;
};

// A picture lifted out of its section by a group drag, where its tile stood.
struct LiftedPicture {
    MediaItem item;
    Rect frame;
    bool operator==(const LiftedPicture&) const = default;
};

// Every picture tile of the board's mosaic sections, sections in board order.
std::vector<Tile> tiles(const Board& board);
// The marked pictures of the mosaic sections, in board order.
std::vector<LiftedPicture> lift(const Board& board, const std::set<QUuid>& marked);
// The first mosaic section whose whole frame (title strip included) holds the point.
std::optional<QUuid> sectionAt(const Board& board, Point at);
// The marked image cards holding a picture (in a column or not), top row first,
// left to right, equal places in board order.
std::vector<QUuid> markedImageCards(const Board& board, const std::set<QUuid>& marked);
// Marked top-level cards and marked lines move by (dx, dy); each lifted picture
// leaves its section and becomes an image card where its tile stood, moved by
// (dx, dy) and as wide as the tile (one whose tile lies at infinity stays);
// a cover among them is no cover any more.
void move(Board& board, const std::set<QUuid>& marked, const std::vector<LiftedPicture>& pictures, double dx, double dy);
// The picture an image card gives a section: when the picture has no caption
// and the card's title is more than spaces and tabs, the title as its caption.
MediaItem pictureOf(const FreeCard& card);
// A picture made into an image card: its caption becomes the card's title, the
// line the card shows under it, and the picture keeps none, so pictureOf gives
// the caption back as it was or as the title was edited since.
FreeCard imageCard(const QUuid& id, double x, double y, double width, MediaItem picture);
// The lifted pictures from other sections go to the end of the section, then
// the pictures of the image cards (captioned by their titles), which leave the
// board with their lines.
void regroup(Board& board, const QUuid& section, const std::vector<LiftedPicture>& pictures,
             const std::vector<QUuid>& cards);

}  // namespace GroupSteps
}  // namespace wendle
