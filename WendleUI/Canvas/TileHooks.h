#pragma once
#include <QUuid>
#include <functional>

namespace wendle {

// What a picture tile's menu reaches outside the canvas, given by the board
// screen: the full-size viewer, the crop-and-turn sheet, a shot from the
// picture and colours taken from it. An entry whose hook is empty is not shown.
struct TileHooks {
    using Act = std::function<void(const QUuid& picture, const QUuid& board)>;
    Act viewPicture;
    Act cropPicture;
    Act makeShot;
    Act takeColours;
};

}  // namespace wendle
