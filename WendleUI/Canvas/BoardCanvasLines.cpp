// Lines under the pointer: the picked line's end handles, its menu and its label.
#include "WendleModel/WendleModel.h"
#include "WendleModel/Lines/BoardLines.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/LineItem.h"
#include "WendleUI/Canvas/LineLabelEditor.h"
#include "WendleUI/Canvas/LineMenu.h"
#include "WendleUI/Small/PopupPlace.h"

#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <algorithm>
#include <cmath>
#include <vector>

namespace wendle {

namespace {

// An end follows the pointer once its handle is dragged this far (board points).
constexpr double kEndDragStart = 10;

}  // namespace

QMenu* BoardCanvas::lineMenu(const QUuid& line, QWidget* parent) {
    LineItem* item = scene_->lineItem(line);
    if (!item || model_.isAway(board())) return nullptr;
    return LineMenu::build(actions_, item->line(), [this, line] { editLineLabel(line); }, parent);
}

QWidget* BoardCanvas::editLineLabel(const QUuid& line) {
    LineItem* item = scene_->lineItem(line);
    if (!item || model_.isAway(board())) return nullptr;
    const QUuid boardId = board();
    auto* editor = new LineLabelEditor(item->line().label.value_or(QString()), [this, line, boardId](const QString& text) {
        // Stored as typed; an empty label is no label.
        model_.lines().styleLines({line}, boardId, [&](Line& l) {
            if (text.isEmpty()) l.label.reset();
            else l.label = text;
        });
    }, this);
    const QPointF middle = item->drawnMiddle();
    editor->adjustSize();
    // Over the label's place; where that lies out of view (a long line looked
    // at near one end), over the nearest edge of the board in view.
    const QRect port = viewport()->rect();
    QPoint at = mapFromScene(middle);
    at = QPoint(std::clamp(at.x(), port.left(), port.right()), std::clamp(at.y(), port.top(), port.bottom()));
    at = viewport()->mapToGlobal(at);
    editor->move(PopupPlace::above(QRect(at, QSize(1, 1)), editor->size(), 8));
    editor->show();
    PopupPlace::keepWhole(*editor, at);
    editor->field()->setFocus(Qt::PopupFocusReason);
    return editor;
}

bool BoardCanvas::pressLineHandle(QMouseEvent* event) {
    if (model_.isAway(board())) return false;
    // Every picked line shows its handles: the single pick's first, then those of the multi-pick.
    std::vector<QUuid> picked(model_.marked().begin(), model_.marked().end());
    if (const std::optional<QUuid>& single = model_.selection()) picked.insert(picked.begin(), *single);
    const QPointF at = mapToScene(event->position().toPoint());
    for (const QUuid& line : picked) {
        const LineItem* item = scene_->lineItem(line);
        const std::optional<bool> start = item ? item->handleAt(at) : std::nullopt;
        if (!start) continue;
        lineEnd_ = LineEndDrag{line, *start, boardPoint(event->position())};
        event->accept();
        return true;
    }
    return false;
}

bool BoardCanvas::dragLineEnd(QMouseEvent* event) {
    if (!lineEnd_) return false;
    const Point at = boardPoint(event->position());
    if (!lineEnd_->moving && std::hypot(at.x - lineEnd_->from.x, at.y - lineEnd_->from.y) < kEndDragStart) return true;
    lineEnd_->moving = true;
    if (LineItem* item = scene_->lineItem(lineEnd_->line)) item->setEndDrag(std::pair(lineEnd_->start, QPointF(at.x, at.y)));
    return true;
}

bool BoardCanvas::releaseLineEnd(QMouseEvent* event) {
    if (!lineEnd_ || event->button() != Qt::LeftButton) return false;
    dragLineEnd(event);
    const LineEndDrag drag = *lineEnd_;
    lineEnd_.reset();
    if (LineItem* item = scene_->lineItem(drag.line)) item->setEndDrag(std::nullopt);
    event->accept();
    if (drag.moving) model_.lines().moveLineEnd(drag.line, drag.start, boardPoint(event->position()), scene_->heights(), board());
    return true;
}

}  // namespace wendle
