#pragma once
#include "WendleCore/Layout/BoxLayout.h"
#include "WendleCore/Layout/Geometry.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

namespace wendle {

struct Board;
class WendleModel;

// A box of a hero, cover or brief section under the pointer: moved by its
// body, or sized by its right edge, bottom edge or corner, snapping to the
// board's other boxes and the section edges. Only the live frame changes
// while the pointer moves; the end of the drag gives what the board stores.
class BoxDrag {
public:
    // A move begins after this much drag (board points); sizing at once.
    static constexpr double kStart = 3;
    // Guides further than this on an axis are not snapped to.
    static constexpr double kReach = 320;
    // Edges also snap to lie this far from a neighbour's.
    static constexpr double kGap = 10;
    // The handles: edge strips this wide, less this much at each end, straddling the edge.
    static constexpr double kStrip = 10;
    static constexpr double kStripInset = 20;
    // The corner's square, inside the area that takes its drag, moved out past the corner.
    static constexpr double kCorner = 10;
    static constexpr double kCornerArea = 22;
    static constexpr double kCornerOut = 6;
    // The stacking order of a box while it is dragged: above everything.
    static constexpr double kOnTop = 1'000'000;

    enum class Grip { body, right, bottom, corner };

    // The handle's area in the box's own points, for a box of this size.
    static Rect handleArea(Grip grip, double width, double height);
    // The corner's square in the box's own points.
    static Rect cornerSquare(double width, double height);
    // The handle of a box with this frame under a point (both on the board); none: not on one.
    static std::optional<Grip> handleAt(const Rect& frame, Point at);

    // The box `key` of `section` as the board places it; `start` where the press fell.
    // invalid() when the board has no such box.
    BoxDrag(const Board& board, const QUuid& section, const QString& key, Grip grip, Point start);
    bool invalid() const { return !found_; }
    const PlacedBox& box() const { return box_; }
    Grip grip() const { return grip_; }
    bool resizing() const { return grip_ != Grip::body; }
    // The other boxes' frames, then every section's.
    const std::vector<Rect>& guides() const { return guides_; }

    // Follows the pointer with a snapping tolerance in board points (0: none).
    // False while the drag has not begun.
    bool follow(Point at, double tolerance);
    bool started() const { return started_; }
    // The frame shown now, on the board.
    const Rect& live() const { return live_; }
    // The box's place to store, in its section's box-area points, when the
    // drag moved or sized it; none when it ends where it began.
    std::optional<Rect> result() const;

    // Makes the box the active one, typed in or only picked, letting go of
    // the picked, edited and marked cards first; nothing when it already is, just so.
    static void activate(WendleModel& model, const QUuid& section, const QString& key, bool typing);

private:
    Rect moved(Point by, double tolerance) const;
    Rect resized(Point by, double tolerance) const;

    PlacedBox box_;
    bool found_ = false;
    Grip grip_;
    Point start_;
    bool started_ = false;
    Rect live_;
    std::vector<Rect> guides_;
};

}  // namespace wendle
