#pragma once
#include "WendleCore/Board/MediaItem.h"

#include <QAbstractListModel>
#include <optional>
#include <vector>

namespace wendle {

// The board's pictures offered as a shot's frame, in the board's order, and
// which of them the draft holds.
class AddShotPictureList : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { selectedRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;
    void setPictures(std::vector<MediaItem> pictures);
    void setSelected(std::optional<QUuid> picture);
    const MediaItem* pictureAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    std::vector<MediaItem> pictures_;
    std::optional<QUuid> selected_;
};

}  // namespace wendle
