#pragma once
#include "WendleCore/Layout/Geometry.h"

#include <QUuid>
#include <utility>
#include <vector>

namespace wendle {

// Drawing lines: straightening a line's end, and where a connector between two
// cards starts and ends.
namespace LineSnap {

struct Snapped {
    Point point;
    bool snapped = false;
    bool operator==(const Snapped&) const = default;
};

// The end moved onto the nearest multiple of 45 degrees at the same length,
// when forced or within `tolerance` radians. Lines of 4 points or less stay.
Snapped snap(Point from, Point to, bool force, double tolerance);
// Start (at a) and end (at b) of a connector standing `pad` clear of both.
std::pair<Point, Point> connect(const Rect& a, const Rect& b, double pad);

}  // namespace LineSnap

// Cards arranged in reading order into rows that wrap at a width.
namespace Tidy {

struct Card {
    QUuid id;
    Rect frame;
};

// Reading order: tops more than 40 apart decide, else left edges. The test is
// not transitive, so the order comes from a stable insertion sort: each card
// moves toward the front past every card it comes before and stops at the
// first it does not. A row never wraps before its first card.
std::vector<Card> readingOrder(std::vector<Card> cards);
// The new top-left corner of each card, in the order the cards are given: by
// place in the list, not by id, so cards sharing an id (a damaged board) each
// get a place of their own.
std::vector<Point> rows(const std::vector<Card>& cards, Point origin, double maxWidth, double gap, double rowGap);

}  // namespace Tidy
}  // namespace wendle
