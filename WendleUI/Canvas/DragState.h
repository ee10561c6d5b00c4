#pragma once
#include "WendleCore/Board/MediaItem.h"
#include "WendleCore/Layout/CardSnap.h"
#include "WendleCore/Layout/Geometry.h"

#include <QObject>
#include <QRectF>
#include <QSizeF>
#include <QUuid>
#include <optional>
#include <vector>

namespace wendle {

// A section picture dragged on its own: the picture as stored, the pointer on
// the board, and the size its tile had.
struct PictureDrag {
    MediaItem item;
    Point at;
    QSizeF size;
    bool operator==(const PictureDrag& o) const { return item == o.item && at == o.at && size == o.size; }
};

// A section picture carried along with a picked group: where its tile sat.
struct GroupPicture {
    MediaItem item;
    QRectF frame;
    bool operator==(const GroupPicture&) const = default;
};

// The live size of a free card being resized; no height: the card's own.
struct CardResize {
    QUuid card;
    double width = 0;
    std::optional<double> height;
    bool operator==(const CardResize&) const = default;
};

// The one record of the drag in progress on a board, shared by the scene's
// items: whoever starts, follows or draws a drag reads and writes it here.
// Every change is announced (a write of the value already held is not); every
// field is back to empty when the gesture that set it ends. Nothing of it is
// saved. GUI thread only.
class DragState final : public QObject {
    Q_OBJECT
public:
    enum class Field { picture, group, guides, groupPictures, resize };
    Q_ENUM(Field)

    using QObject::QObject;

    const std::optional<PictureDrag>& picture() const { return picture_; }
    void setPicture(std::optional<PictureDrag> value);
    QSizeF group() const { return group_; }
    void setGroup(QSizeF value);
    const std::vector<CardSnap::Guide>& guides() const { return guides_; }
    void setGuides(std::vector<CardSnap::Guide> value);
    const std::vector<GroupPicture>& groupPictures() const { return groupPictures_; }
    void setGroupPictures(std::vector<GroupPicture> value);
    const std::optional<CardResize>& resize() const { return resize_; }
    void setResize(std::optional<CardResize> value);
    // Whether any drag is recorded.
    bool empty() const;

signals:
    void changed(DragState::Field field);

private:
    std::optional<PictureDrag> picture_;
    QSizeF group_{0, 0};
    std::vector<CardSnap::Guide> guides_;
    std::vector<GroupPicture> groupPictures_;
    std::optional<CardResize> resize_;
};

}  // namespace wendle
