/*
 * Holds the board's pictures and the chosen picture's id as a flat model for the grid. The two are
 * set independently, so an id that matches no picture simply marks no row.
 */
#include "WendleUI/AddShot/AddShotPictureList.h"

namespace wendle {

void AddShotPictureList::setPictures(std::vector<MediaItem> pictures) {
    // A reset makes views drop their current cell, so an equal list must not cause one.
    if (pictures == pictures_) return;
    beginResetModel();
    pictures_ = std::move(pictures);
    endResetModel();
}

void AddShotPictureList::setSelected(std::optional<QUuid> picture) {
    if (picture == selected_) return;
    selected_ = picture;
    // An empty list has no valid first or last index to announce.
    if (!pictures_.empty()) emit dataChanged(index(0), index(rowCount() - 1), {selectedRole});
}

const MediaItem* AddShotPictureList::pictureAt(int row) const {
    // The pointer is good only until setPictures next replaces the vector.
    return row >= 0 && std::size_t(row) < pictures_.size() ? &pictures_[std::size_t(row)] : nullptr;
}

int AddShotPictureList::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(pictures_.size());
}

QVariant AddShotPictureList::data(const QModelIndex& index, int role) const {
    const MediaItem* picture = pictureAt(index.row());
    if (!picture) return {};
    switch (role) {
    case selectedRole: return selected_ && *selected_ == picture->id;
    case Qt::AccessibleTextRole:
    case Qt::DisplayRole: return picture->caption.value_or(QString());
    default: return {};
    }
}

}  // namespace wendle
