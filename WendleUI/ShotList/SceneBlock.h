#pragma once
#include "Common/Date.h"
#include "WendleCore/Production/ShotList.h"
#include "WendleUI/ShotList/ShotListContext.h"

#include <QWidget>
#include <functional>
#include <map>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace wendle {

class SceneAddButton;
class SceneHeader;
class ShotRow;
class StoryGrid;
class StoryTile;

// One scene of the Shots tab: its header, then its shots as a bordered table
// (column titles, a row per shot, the add row) or as a storyboard grid (a tile
// per shot, the add tile). Rows and tiles are kept per shot and only shown
// anew; the order is laid out again only when it changed.
class SceneBlock final : public QWidget {
    Q_OBJECT
public:
    SceneBlock(ShotListContext& context, std::function<void(const QUuid& scene)> remove, QWidget* parent = nullptr);
    void follow(const ShotScene& scene, int index, Date created, bool storyboard);
    // A picked shot or the palette changed: every row and tile draws again.
    void redraw();

    SceneHeader* header() const { return header_; }
    SceneAddButton* addButton() const { return add_; }
    QLabel* emptyLine() const { return empty_; }
    ShotRow* row(const QUuid& shot) const;
    StoryTile* tile(const QUuid& shot) const;
    // The rows or tiles in the order shown.
    std::vector<QWidget*> shown() const;
    bool storyboard() const { return storyboard_; }

private:
    void build(bool storyboard);
    void showRows(const ShotScene& scene);
    void showTiles(const ShotScene& scene);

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
    std::vector<QUuid> order_;
};

}  // namespace wendle
