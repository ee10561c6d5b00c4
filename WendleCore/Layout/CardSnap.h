#pragma once
#include "WendleCore/Board/FreeCard.h"
#include "WendleCore/Board/SharedList.h"
#include "WendleCore/Layout/Geometry.h"

#include <QHash>
#include <QUuid>
#include <array>
#include <map>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace wendle {

// Measured card heights by card id, as the board view hands them over.
using CardHeights = QHash<QUuid, double>;

// Where free cards are. Only top-level cards (no `parent`) are hit or bounded;
// a card's height is the measured one, else its kind's estimatedHeight.
namespace FreeLayout {

Rect frame(const FreeCard& card, std::optional<double> height = std::nullopt);
// The measured height when the view has reported one, else the kind's estimate.
Rect frame(const FreeCard& card, const CardHeights& heights);
// The last qualifying card in the list whose rectangle holds the point. An
// empty kind set matches nothing; no set matches every kind.
std::optional<QUuid> cardAt(Point p, const SharedList<FreeCard>& cards, const CardHeights& heights,
                            std::optional<QUuid> excluding = std::nullopt,
                            const std::optional<std::set<FreeKind>>& kinds = std::nullopt);
// The union of the top-level cards; the null rectangle when there are none.
Rect bounds(const SharedList<FreeCard>& cards, const CardHeights& heights);
// The top-left point of the index-th new card of a kind placed near a point,
// cascading 26 points at a time and starting over every six.
Point spot(Point near, std::int64_t index, FreeKind kind);
// One rectangle per picture aspect (width / height) for a batch of dropped
// pictures, in rows centred under `top`, each at its shown aspect (see
// MediaItem::shownAspect).
std::vector<Rect> grid(const std::vector<double>& aspects, Point top, double gap);

}  // namespace FreeLayout

// Moving rectangles: snapping a dragged card, aligning and spacing picked cards.
namespace CardSnap {

struct Guide {
    bool vertical = false;  // true: x = at, from y `from` to `to`
    double at = 0, from = 0, to = 0;
    bool operator==(const Guide&) const = default;
};

struct Snap {
    double dx = 0, dy = 0;
    std::vector<Guide> guides;  // the vertical guide first
    bool operator==(const Snap&) const = default;
};

enum class Edge { left, centre, right, top, middle, bottom };
inline constexpr std::array<std::pair<Edge, const char*>, 6> edgeNames{{{Edge::left, "left"},
                                                                         {Edge::centre, "centre"},
                                                                         {Edge::right, "right"},
                                                                         {Edge::top, "top"},
                                                                         {Edge::middle, "middle"},
                                                                         {Edge::bottom, "bottom"}}};
std::optional<Edge> edgeFromName(const QString& name);

// The rectangles with their card ids, in the order the caller holds them.
using Placed = std::vector<std::pair<QUuid, Rect>>;
using Moves = std::map<QUuid, Point>;

// The offset that brings the moving rectangle's edges or centre onto the
// nearest edge or centre of another within `threshold` (equal distance: the
// first met wins), and the guides to draw.
Snap snap(const Rect& moving, const std::vector<Rect>& others, double threshold);
// Lining up takes at least this many cards.
inline constexpr std::size_t kFewestAligned = 2;
// New top-left points; nothing for fewer than kFewestAligned rectangles.
Moves align(const Placed& rects, Edge edge);
// Spacing moves only cards between two others: it takes at least this many.
inline constexpr std::size_t kFewestSpaced = 3;
// Equal gaps between neighbours, the first and last staying put; nothing for
// fewer than kFewestSpaced. Equal positions keep the input order.
Moves distribute(const Placed& rects, bool across);

}  // namespace CardSnap
}  // namespace wendle
