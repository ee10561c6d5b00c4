#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/CardSnap.h"
#include "WendleCore/Layout/Geometry.h"

#include <vector>

namespace wendle {

// Where a column card keeps the cards inside it: full width within its
// padding, one below the other in board order, under its title. The board's
// column face and the client's page both place them by these numbers.
namespace ColumnSlots {

inline constexpr double kPadding = 10;
// Between the title and the first card, and between two cards.
inline constexpr double kSpacing = 8;
// Below the title, above its rule.
inline constexpr double kBelowTitle = 4;
// One line of the column's title, for a page built where no font is measured.
inline constexpr double kTitleLine = 17;

// The width a card inside `column` is laid out at.
double innerWidth(const FreeCard& column);

// The cards inside `column`, in board order; `readOnly`: without those that
// have nothing to show, as a client sees the column.
std::vector<const FreeCard*> children(const FreeCard& column, const Board& board, bool readOnly);

// The frames of `children` on the board, below a title `titleHeight` tall
// (none: the column shows no title), each as tall as measured in `heights`,
// else its kind's estimate.
std::vector<Rect> frames(const FreeCard& column, const std::vector<const FreeCard*>& children,
                         const CardHeights& heights, std::optional<double> titleHeight);

}  // namespace ColumnSlots
}  // namespace wendle
