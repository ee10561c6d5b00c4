#pragma once
#include "WendleCore/Board/Palette.h"
#include "WendleModel/ColourHooks.h"

#include <QString>
#include <QUuid>
#include <functional>
#include <optional>

namespace wendle {

class WendleModel;

// The board's background colour and pattern. Each choice from a menu is an
// undo step of its own; a drag in the colour panel is one step.
namespace Backdrops {

// The colour the panel starts from when the board has none it can show.
inline const QString kUsual = QStringLiteral("#F5F5F7");

// Stores the backdrop as given (none: the usual page colour).
void setBackdrop(WendleModel& model, const std::optional<QString>& backdrop, const QUuid& board);
// Dots are the board's pattern when none is stored, so choosing them stores none.
void setGrid(WendleModel& model, Palette::Grid grid, const QUuid& board);
// The colour panel on the board's background, starting from its colour;
// each colour the user moves to becomes the backdrop as "#RRGGBB".
void chooseBackdrop(WendleModel& model, const QUuid& board, const std::function<void(ColourRequest)>& openPanel);
// The colour the panel starts from: the backdrop's own, else the usual one.
QString shownColour(const std::optional<QString>& backdrop);

}  // namespace Backdrops
}  // namespace wendle
