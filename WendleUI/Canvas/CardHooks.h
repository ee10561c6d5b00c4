#pragma once
#include <QUuid>
#include <functional>

namespace wendle {

// What a card's tools reach outside the canvas, given by the board screen: a
// photo from the clipboard, the crop-and-turn sheet, a shot from a picture,
// colours taken from a picture, the colour panel and the screen sampler, the
// document viewer, a board inside and the picture viewer. A tool whose hook is empty is not shown.
struct CardHooks {
    using Act = std::function<void(const QUuid& card, const QUuid& board)>;
    Act pastePhoto;
    Act cropPicture;
    Act makeShot;
    Act takeColours;
    Act chooseColour;
    Act sampleColour;
    Act openFile;
    Act openSubBoard;
    Act viewPicture;
};

}  // namespace wendle
