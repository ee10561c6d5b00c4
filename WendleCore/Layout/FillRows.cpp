/*
 * Stacks rows from their natural heights alone. Both functions sum the heights afresh, so a height
 * given by size() leaves place() no shortfall.
 */
#include "WendleCore/Layout/FillRows.h"

#include <numeric>

namespace wendle::FillRows {

Size size(const std::vector<double>& heights, std::optional<double> width, std::optional<double> height) {
    const double total = std::accumulate(heights.begin(), heights.end(), 0.0);
    return {width.value_or(defaultWidth), height && *height >= total ? *height : total};
}

std::vector<Slot> place(const std::vector<double>& heights, double boundsHeight) {
    const double spare = boundsHeight - std::accumulate(heights.begin(), heights.end(), 0.0);
    // Heights 20 and 30 in bounds of 80 leave 30 spare, giving slots {0, 35} and {35, 45}.
    const double share = spare >= 0 ? spare / static_cast<double>(heights.empty() ? 1 : heights.size()) : 0;
    std::vector<Slot> placed;
    placed.reserve(heights.size());
    double y = 0;
    for (const double h : heights) {
        placed.push_back({y, h + share});
        y += h + share;
    }
    return placed;
}

}  // namespace wendle::FillRows
