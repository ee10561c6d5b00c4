#pragma once
#include "WendleUI/ShotGrid/ShotImageMenu.h"

#include <QUuid>
#include <functional>

namespace wendle {

class Covers;
class ShotDropZones;
class WendleModel;

// What every part of the Shots tab reaches: the model and the board shown,
// the tab's drop marker, the frames' pictures, the file dialog for a photo
// and the tab's pick (which ends typing first).
struct ShotListContext {
    WendleModel& model;
    QUuid board;
    ShotDropZones& drops;
    Covers& covers;
    ShotImageMenu::AskForPhoto askForPhoto;
    std::function<void(const QUuid& shot)> pick;
};

}  // namespace wendle
