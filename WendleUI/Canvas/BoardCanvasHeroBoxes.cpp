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

// Return or Space on a drop area asks for a movie, on a tile's button presses
// it, as a click on them does; on the tile itself Space plays or pauses it.
bool BoardCanvas::pressHeroBoxKey(HeroVideoBox& box, QKeyEvent* event) {
    const int key = event->key();
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Space) return false;
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const QRectF pressed = box.isTile() ? box.keyPartRect() : box.boundingRect();
    if (pressed.isEmpty()) return false;
    if (!event->isAutoRepeat())
        scene_->heroBoxes().press(box.mapToScene(pressed.center()),
                                  [this] { return askForMovie(CanvasWords::chooseHeroVideo()); });
    return true;
}

}  // namespace wendle
