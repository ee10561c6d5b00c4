#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/CardSnap.h"
#include "WendleCore/Layout/Geometry.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace wendle {

// The steps that put new free cards on a board and move them, on a board value
// being changed; the model runs them inside its updates, and so do the views
// that change a board in updates of their own.
namespace CardMaking {

// The kinds whose new card opens for typing.
bool startsEditing(FreeKind kind);
// The title a new board card starts with; its board, once opened, starts untitled.
QString newBoardTitle();

// Appends a new card of the kind: centred on `at` (30 points above it), or
// without a point near `camera`, cascading 26 points for every top-level card
// already there and starting over every six, then moved down to the clear spot
// below (clearSpot), unless that would take it below `inSight` (the board area
// the canvas shows): then it stays at the cascade's place, over what lies
// there, where the user sees it; never left of or above 20. A
// note takes `lastFill`; a shot card puts a new shot (with the picture as its
// frame) at the end of the last scene; an image card with a landscape picture
// is 300 wide.
void make(Board& board, FreeKind kind, std::optional<Point> at, std::optional<MediaItem> media, const QUuid& id,
          Point camera, const std::optional<QString>& lastFill, const std::optional<Rect>& inSight = std::nullopt);

// Puts the card into the column (keeping its place and stacking), or, with no
// column, its own id, an id that names no top-level column card of the board,
// or a column card, on the board at `to` on top. Either way it becomes the
// last card. Nothing for an unknown card.
void move(Board& board, const QUuid& card, Point to, const std::optional<QUuid>& intoColumn);

// Appends a document card for a stored file at the point (never left of or
// above 20), titled with the name's last path component, the file as its
// square picture; gives its id.
QUuid addFileCard(Board& board, const QString& file, const QString& name, Point at);
// Where a document card goes when it is not dropped at a point: the first
// clear 240 × 90 place (12 around it kept clear of sections, their boxes and
// top-level cards) under the shot list section, else under the section
// reaching furthest right, stepping down past what is in the way, at most 50
// tries; none on a board without sections.
std::optional<Point> freeSpot(const Board& board);
// The free spot, else a cascade about the camera (120 left of and 60 above
// it), 26 points a step for every top-level card already there and for the
// document's place `index` among those added together, starting over every six.
Point documentSpot(const Board& board, Point camera, int index);
// `start`, or below it the first place where a width × height card (12
// around it kept clear) covers no section, box or top-level card, stepping
// down past what is in the way as the free spot does.
Point clearSpot(const Board& board, Point start, double width, double height);

// A row of colours taken from a picture: swatch cards kSwatchStep apart.
inline constexpr double kSwatchStep = 154;
// Where the row of `count` swatches starts: 30 right of the card, level with
// its top; without a card centred on `centre`, 80 above it.
Point swatchRowOrigin(std::size_t count, const std::optional<FreeCard>& beside, Point centre);
// Appends one swatch card per colour (#RRGGBB) from the origin, each on top of
// everything before it; gives their ids in order.
std::vector<QUuid> addSwatchRow(Board& board, const std::vector<QString>& colours, Point origin);

}  // namespace CardMaking

// The steps of drawing lines between cards. An end is attached to the top-most
// top-level card under it, never to the card of the other end.
namespace LineSteps {

// Lines no longer than this are clicks, not lines.
inline constexpr double kShortest = 12;

void add(Board& board, const QUuid& id, Point from, Point to, const CardHeights& heights);
// Moves the start (or the end) of the line to the point, attached anew;
// nothing when the point lies kShortest or closer to the other end.
void moveEnd(Board& board, const QUuid& line, bool start, Point to, const CardHeights& heights);

}  // namespace LineSteps
}  // namespace wendle
