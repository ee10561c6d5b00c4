#pragma once
#include "WendleCore/Layout/Geometry.h"

#include <QUuid>
#include <optional>
#include <vector>

namespace wendle {

struct Board;

// A section being moved by its body or title strip, or sized by its corner:
// the frame it started at, the other sections' frames it snaps to, and the
// frame it shows now. Nothing is written until the drag ends.
class SectionDrag {
public:
    // The corner handle: 24 points square, straddling the corner 6 points out.
    static constexpr double kHandle = 24;
    static constexpr double kHandleOut = 6;
    static bool onHandle(const Rect& frame, Point at);

    SectionDrag(const Board& board, const QUuid& section, bool resizing, Point start);
    const QUuid& section() const { return section_; }
    bool resizing() const { return resizing_; }
    const Rect& frame() const { return frame_; }
    // The frame for the pointer at `at` with the snap reach in board points;
    // none while a move has not gone 4 points yet.
    std::optional<Rect> follow(Point at, double reach);
    const std::optional<Rect>& live() const { return live_; }
    // The frame to write at the end, none when nothing changed.
    std::optional<Rect> result() const;

private:
    QUuid section_;
    bool resizing_;
    Point start_;
    Rect frame_;
    std::vector<Rect> others_;
    std::optional<Rect> live_;
};

}  // namespace wendle
