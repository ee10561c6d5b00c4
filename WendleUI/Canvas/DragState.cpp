#include "WendleUI/Canvas/DragState.h"

namespace wendle {

// Each field is announced only when it changed, so that a step of a drag that
// moves nothing redraws nothing.

void DragState::setPicture(std::optional<PictureDrag> value) {
    if (value == picture_) return;
    picture_ = std::move(value);
    emit changed(Field::picture);
}

void DragState::setGroup(QSizeF value) {
    if (value == group_) return;
    group_ = value;
    emit changed(Field::group);
}

void DragState::setGuides(std::vector<CardSnap::Guide> value) {
    if (value == guides_) return;
    guides_ = std::move(value);
    emit changed(Field::guides);
}

void DragState::setGroupPictures(std::vector<GroupPicture> value) {
    if (value == groupPictures_) return;
    groupPictures_ = std::move(value);
    emit changed(Field::groupPictures);
}

void DragState::setResize(std::optional<CardResize> value) {
    if (value == resize_) return;
    resize_ = std::move(value);
    emit changed(Field::resize);
}

bool DragState::empty() const {
    return !picture_ && group_.isNull() && guides_.empty() && groupPictures_.empty() && !resize_;
}

}  // namespace wendle
