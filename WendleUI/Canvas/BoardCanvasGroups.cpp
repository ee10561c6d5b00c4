// The marked things moved together by a drag begun on any of them, a card or
// a section picture: the cards and lines drawn moved by the drag's translation,
// and the marked section pictures lifted out of their tiles at the start to
// float along with it (their tiles faded in place). The board is written once,
// by the group drop at the end.
#include "WendleCore/Layout/GroupSteps.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/CardItem.h"
#include "WendleUI/Canvas/DragLift.h"
#include "WendleUI/Canvas/DragState.h"
#include "WendleUI/Canvas/LineItem.h"

namespace wendle {

void BoardCanvas::liftGroup() {
    DragState& drag = scene_->dragState();
    // Once per drag: later steps keep what the first one lifted.
    if (!drag.groupPictures().empty()) return;
    const WendleModel::BoardHandle board = model_.boardHandle(this->board());
    if (!board) return;
    std::vector<GroupPicture> pictures;
    for (const GroupSteps::LiftedPicture& lifted : GroupSteps::lift(*board, model_.marked()))
        pictures.push_back({lifted.item, QRectF(lifted.frame.minX(), lifted.frame.minY(), lifted.frame.w(), lifted.frame.h())});
    drag.setGroupPictures(std::move(pictures));
}

void BoardCanvas::carryGroup(std::optional<Point> by) {
    DragState& drag = scene_->dragState();
    drag.setGroup(by ? QSizeF(by->x, by->y) : QSizeF(0, 0));
    if (!by) drag.setGroupPictures({});
    const std::optional<QPointF> shift = by ? std::optional(QPointF(by->x, by->y)) : std::nullopt;
    const bool lifted = DragLift::lifted(true, false, drag.group());
    const std::set<QUuid>& marked = model_.marked();
    for (const QUuid& id : marked) {
        CardItem* item = scene_->cardItem(id);
        // A card inside a marked column rides with the column, moved once.
        const auto* column = item ? dynamic_cast<const CardItem*>(item->parentItem()) : nullptr;
        if (item && !(by && column && marked.count(column->card().id))) {
            item->setLift(shift);
            DragLift::apply(*item, lifted);
        }
        if (LineItem* line = scene_->lineItem(id)) line->setPos(shift.value_or(QPointF()));
    }
}

}  // namespace wendle
