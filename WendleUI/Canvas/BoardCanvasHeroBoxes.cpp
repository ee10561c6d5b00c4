// Presses on the hero-video boxes of hero and cover sections, and keys on those reached with Tab.
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CanvasWords.h"
#include "WendleUI/Canvas/HeroVideoBox.h"
#include "WendleUI/Canvas/HeroVideoBoxes.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace wendle {

bool BoardCanvas::pressHeroBox(QMouseEvent* event) {
    if (model_.isAway(board())) return false;
    const QPointF at = mapToScene(event->position().toPoint());
    if (!scene_->heroBoxes().press(at, [this] { return askForMovie(CanvasWords::chooseHeroVideo()); })) return false;
    event->accept();
    return true;
}

bool BoardCanvas::pressHeroBoxKey(HeroVideoBox& box, QKeyEvent* event) {
    const int key = event->key();
    if (box.isTile() || (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space)) return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    if (!event->isAutoRepeat())
        scene_->heroBoxes().press(box.mapToScene(box.boundingRect().center()),
                                  [this] { return askForMovie(CanvasWords::chooseHeroVideo()); });
    return true;
}

}  // namespace wendle
