#pragma once
#include "WendleCore/Board/MediaItem.h"
#include "WendleUI/Canvas/TileHooks.h"

#include <functional>

class QMenu;
class QWidget;

namespace wendle {

class WendleModel;

// The context menu of a picture tile, built fresh each time it opens: View
// full size, Make shot, Set as cover, Add or Edit caption…, Crop and turn…
// (not for a GIF loop), Take colours, then Remove. `caption` opens the
// picture's caption field.
namespace TileMenu {

QMenu* build(WendleModel& model, const TileHooks& hooks, const MediaItem& item, const QUuid& board,
             const std::function<void()>& caption, QWidget* parent);

}  // namespace TileMenu
}  // namespace wendle
