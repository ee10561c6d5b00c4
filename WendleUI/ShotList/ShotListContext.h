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
// the tab's pick (which ends typing first) and its one-place move of a shot by
// the keyboard (-1 earlier, +1 later; the moved shot's handle keeps the keyboard).
struct ShotListContext {
    WendleModel& model;
    QUuid board;
    ShotDropZones& drops;
    Covers& covers;
    ShotImageMenu::AskForPhoto askForPhoto;
    std::function<void(const QUuid& shot)> pick;
    std::function<void(const QUuid& shot, int by)> step;
};

}  // namespace wendle
