#pragma once
#include "WendleCore/Board/FreeCard.h"
#include "WendleCore/Layout/Geometry.h"

#include <QString>
#include <QUuid>
#include <array>
#include <functional>
#include <optional>

namespace wendle {

class WendleModel;

// The add bar's tools and the one way a tool is applied at a board point.
namespace ToolUse {

struct Tool {
    std::optional<FreeKind> kind;  // none: Video and Line
    const char* icon;
    const char* tag;
    bool separatorAbove;
};
// The bar's thirteen tools in order.
const std::array<Tool, 13>& tools();

// What applying a tool reaches beyond the model.
struct Reach {
    // The movie the user chose for a video; empty: cancelled.
    std::function<QString()> chooseMovie;
    // The colour panel for a new swatch.
    std::function<void(const QUuid& card, const QUuid& board)> chooseColour;
};

// A tool applied at a board point: a video at it, line mode on, the photo
// picker, a preset section at (x − 40, y − 20), a swatch with the colour
// panel, or a card of the kind the tag names. A tag that names nothing does nothing.
void useTool(const QString& tag, Point at, WendleModel& model, const QUuid& board, const Reach& reach);
// A click on a tool in the bar: a video where the board is seen, line mode
// toggled, the photo picker, or a new card of the kind being typed in (a
// swatch without the panel).
void clickTool(const QString& tag, WendleModel& model, const QUuid& board, const Reach& reach);

}  // namespace ToolUse
}  // namespace wendle
