#include "WendleUI/Canvas/DragState.h"

namespace wendle {

void DragState::setPicture(std::optional<PictureDrag> value) {
    picture_ = std::move(value);
    emit changed(Field::picture);
}

void DragState::setGroup(QSizeF value) {
    group_ = value;
    emit changed(Field::group);
}

void DragState::setGuides(std::vector<CardSnap::Guide> value) {
    guides_ = std::move(value);
    emit changed(Field::guides);
}

void DragState::setGroupPictures(std::vector<GroupPicture> value) {
    groupPictures_ = std::move(value);
    emit changed(Field::groupPictures);
}

void DragState::setResize(std::optional<CardResize> value) {
    resize_ = std::move(value);
    emit changed(Field::resize);
}

bool DragState::empty() const {
    return !picture_ && group_.isNull() && guides_.empty() && groupPictures_.empty() && !resize_;
}

}  // namespace wendle
