// Presses on the hero-video boxes of hero and cover sections.
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CanvasWords.h"
#include "WendleUI/Canvas/HeroVideoBoxes.h"

#include <QMouseEvent>

namespace wendle {

bool BoardCanvas::pressHeroBox(QMouseEvent* event) {
    if (model_.isAway(board())) return false;
    const QPointF at = mapToScene(event->position().toPoint());
    if (!scene_->heroBoxes().press(at, [this] { return askForMovie(CanvasWords::chooseHeroVideo()); })) return false;
    event->accept();
    return true;
}

}  // namespace wendle
