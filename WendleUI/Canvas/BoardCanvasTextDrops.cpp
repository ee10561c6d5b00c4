// Words dragged onto the text being written on the board (a note, a section's
// text, a card's field, the board's title): the drag goes to that text, which
// shows where the words would land and takes them where they are let go.
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/DropReader.h"
#include "WendleUI/Small/CopyDrop.h"

#include <QDropEvent>
#include <QGraphicsSceneDragDropEvent>
#include <QMimeData>
#include <utility>

namespace wendle {

QGraphicsTextItem* BoardCanvas::textTaking(const QDropEvent& event) const {
    const QMimeData* data = event.mimeData();
    if (!data || !data->hasText() || data->hasUrls() || data->hasImage()) return nullptr;
    auto* text = dynamic_cast<QGraphicsTextItem*>(scene_->focusItem());
    if (!text || !text->textInteractionFlags().testFlag(Qt::TextEditable)) return nullptr;
    if (!text->sceneBoundingRect().contains(mapToScene(event.position().toPoint()))) return nullptr;
    const DroppedItems items = DropReader::readDroppedFiles(*data);
    return items.picture || items.tool ? nullptr : text;
}

QObject* BoardCanvas::dragSourceOf(const QDropEvent& event) const {
    return event.source() ? event.source() : dragSource_.data();
}

// The scene would hand the drag to the topmost item under the pointer that
// takes drops (the card under a field, the section around its text), so the
// text is handed it directly. Words from another program come as a copy
// only; a drag that offers none changes nothing.
void BoardCanvas::passToText(QGraphicsTextItem& text, QDropEvent* event) {
    const bool drop = event->type() == QEvent::Drop;
    if (overText_ != &text) {
        leaveText();
        if (!drop) {
            overText_ = &text;
            QGraphicsSceneDragDropEvent enter(QEvent::GraphicsSceneDragEnter);
            passed(text, *event, enter);
        }
    }
    QGraphicsSceneDragDropEvent step(drop ? QEvent::GraphicsSceneDrop : QEvent::GraphicsSceneDragMove);
    passed(text, *event, step);
    // A drop ends the drag: the text no longer shows where it would land.
    if (drop) overText_ = nullptr;
    event->setAccepted(step.isAccepted());
    if (step.isAccepted()) event->setDropAction(step.dropAction());
}

void BoardCanvas::passed(QGraphicsTextItem& text, const QDropEvent& event, QGraphicsSceneDragDropEvent& step) {
    const QPoint at = event.position().toPoint();
    step.setWidget(viewport());
    step.setSource(qobject_cast<QWidget*>(dragSourceOf(event)));
    step.setMimeData(event.mimeData());
    step.setScenePos(mapToScene(at));
    step.setScreenPos(viewport()->mapToGlobal(at));
    step.setPos(text.mapFromScene(step.scenePos()));
    step.setButtons(event.buttons());
    step.setModifiers(event.modifiers());
    step.setPossibleActions(event.possibleActions());
    step.setProposedAction(event.proposedAction());
    step.setDropAction(event.dropAction());
    // As the scene's own: an enter or a move stands taken unless the text
    // refuses it (it takes words it can insert in silence), a drop only once
    // the text took it.
    step.setAccepted(step.type() != QEvent::GraphicsSceneDrop);
    wordsAsCopy(&step, [&] { scene_->sendEvent(&text, &step); });
}

void BoardCanvas::leaveText() {
    QGraphicsTextItem* text = std::exchange(overText_, nullptr);
    if (!text) return;
    QGraphicsSceneDragDropEvent leave(QEvent::GraphicsSceneDragLeave);
    leave.setWidget(viewport());
    scene_->sendEvent(text, &leave);
}

}  // namespace wendle
