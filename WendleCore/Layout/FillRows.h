#pragma once
#include <optional>
#include <vector>

namespace wendle {

// Rows stacked top to bottom at the full width, with no space between them,
// stretched so that together they fill the height they are given: each row
// takes its natural height plus an equal share of the height left over, and
// none when the rows are already taller than it.
namespace FillRows {

struct Size {
    double width = 0;
    double height = 0;
    bool operator==(const Size&) const = default;
};

struct Slot {
    double y = 0;       // from the top of the bounds
    double height = 0;  // the row's natural height plus its share
    bool operator==(const Slot&) const = default;
};

inline constexpr double defaultWidth = 400;

// The size the rows want under a proposal: the proposed width (else 400) and
// the proposed height when it holds every row, else the rows' total.
Size size(const std::vector<double>& heights, std::optional<double> width, std::optional<double> height);
// Where each row goes in bounds of this height.
std::vector<Slot> place(const std::vector<double>& heights, double boundsHeight);

}  // namespace FillRows
}  // namespace wendle
