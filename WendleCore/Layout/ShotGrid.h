#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/Geometry.h"

#include <QUuid>
#include <cstdint>
#include <optional>
#include <vector>

namespace wendle {

// Where the tiles and scene headings of a shots section lie, shared by the
// canvas's grid, the client snapshot and every drop on a shot tile so that all
// of them agree to the point. Coordinates are relative to the grid's content
// box: the section's frame below its 34-point title band; the bottom 30 points
// of that box hold the add buttons. Pure geometry over plain values.
namespace ShotGrid {

inline constexpr double kGap = 10;            // between tiles, and after an empty scene
inline constexpr double kHeadingHeight = 24;
inline constexpr double kHeadingAdvance = 30;  // heading top to its first tile row
inline constexpr double kCaptionBand = 38;     // below a tile's 4:3 picture
inline constexpr double kButtonRow = 30;
inline constexpr double kTitleBand = 34;
inline constexpr int kFewestColumns = 3;
inline constexpr int kMostColumns = 6;

struct Layout {
    std::vector<Rect> tiles;     // one per shot of the shown scenes, taken one after another
    std::vector<Rect> headings;  // one per shown scene, or none with fewer than two
    bool operator==(const Layout&) const = default;
};

struct Placement {
    Layout layout;
    double height = 0;  // bottom of the last tile row, or of the last scene's space
};

// The scenes the grid shows: all of them as they are, or (read-only) each with
// its blank shots left out and the scenes left empty dropped.
std::vector<ShotScene> visibleScenes(const Board& board, bool readOnly);
// Tiles in `columns` columns over `width`, a heading above each scene when asked.
Placement place(int columns, const std::vector<std::int64_t>& counts, bool headings, double width);
// The fewest columns (3 to 5) whose grid fits `height`, else 6 whatever its
// height; nothing at all for no scene or a single empty one. Headings are drawn
// from two scenes on.
Layout layout(const std::vector<std::int64_t>& counts, double width, double height);
// The shot whose tile holds the board point, in the first shots section that
// holds it (title band, headings, gaps and button row hold none).
std::optional<QUuid> shotID(Point at, const Board& board);

}  // namespace ShotGrid
}  // namespace wendle
