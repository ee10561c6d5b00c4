#pragma once
#include "Common/Date.h"
#include "WendleCore/Production/ShotList.h"
#include "WendleUI/ShotList/ShotListContext.h"

#include <QWidget>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace wendle {

class SceneAddButton;
class SceneHeader;
class ShotStandIn;
class ShotRow;
class StoryGrid;
class StoryTile;

// One scene of the Shots tab: its header, then its shots as a bordered table
// (column titles, a row per shot, the add row) or as a storyboard grid (a tile
// per shot, the add tile). Rows and tiles are kept per shot and only shown
// anew; the order is laid out again only when it changed. When the shots are
// laid out anew (first shown, or a switch of table and storyboard), those past
// the room given get stand-ins, made into rows or tiles as they come near the
// screen or take the keyboard's focus.
class SceneBlock final : public QWidget {
    Q_OBJECT
public:
    SceneBlock(ShotListContext& context, std::function<void(const QUuid& scene)> remove, QWidget* parent = nullptr);
    // `room` is the height left above which shots laid out anew are made at once; it shrinks by theirs.
    void follow(const ShotScene& scene, int index, Date created, bool storyboard, int& room);
    // Makes the rows or tiles whose stand-ins lie within `near` (in this block's coordinates).
    void makeNear(const QRect& near);
    // A picked shot or the palette changed: every row and tile draws again.
    void redraw();

    SceneHeader* header() const { return header_; }
    SceneAddButton* addButton() const { return add_; }
    QLabel* emptyLine() const { return empty_; }
    ShotRow* row(const QUuid& shot) const;
    StoryTile* tile(const QUuid& shot) const;
    ShotStandIn* standIn(const QUuid& shot) const;
    // The rows, tiles or their stand-ins in the order shown.
    std::vector<QWidget*> shown() const;
    bool storyboard() const { return storyboard_; }
    // Tab goes from `before` (none: from the header where it is) through the header, the rows or
    // tiles in the order shown and the add button; the last of them.
    QWidget* chainKeys(QWidget* before);
    // The widgets of `w`, itself first, that Tab stops on, in the order they were made in.
    static std::vector<QWidget*> keyStopsOf(QWidget* w);

private:
    void build(bool storyboard);
    void showRows(const ShotScene& scene, bool fresh, int& room);
    void showTiles(const ShotScene& scene, bool fresh, int& room);
    QWidget* placeOf(const QUuid& shot) const;
    // The row or tile in the stand-in's place; the focus goes on to it when it came with `reason`.
    void make(ShotStandIn* standIn, std::optional<Qt::FocusReason> reason);
    ShotStandIn* newStandIn(const Shot& shot, bool zebra, QWidget* parent);

    ShotListContext& context_;
    SceneHeader* header_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* rowsLayout_ = nullptr;
    StoryGrid* grid_ = nullptr;
    QLabel* empty_ = nullptr;
    SceneAddButton* add_ = nullptr;
    bool storyboard_ = false;
    bool built_ = false;
    std::map<QUuid, ShotRow*> rows_;
    std::map<QUuid, StoryTile*> tiles_;
    std::map<QUuid, ShotStandIn*> standIns_;
    std::vector<QUuid> order_;
};

}  // namespace wendle
