#pragma once
#include "WendleCore/Production/ShotList.h"
#include "WendleUI/ShotList/ShotListContext.h"

#include <QWidget>

class QLabel;

namespace wendle {

class MustChip;
class PlanningLabel;
class ShotDescription;
class ShotDim;
class ShotFrame;
class ShotHandle;
class ShotTick;

// One shot on the storyboard: its picture large with the tick and the drag
// handle on it, the number and a line of framing, movement, lens and frame
// rate, the description typed in place with the must-have chip, and the
// talent. A click picks it; a shot dropped on its left half lands in front
// of it, on its right half behind it (the grid draws the marker beside it).
class StoryTile final : public QWidget {
    Q_OBJECT
public:
    StoryTile(ShotListContext& context, const Shot& shot, QWidget* parent = nullptr);
    void follow(const Shot& shot);
    const Shot& shot() const { return shot_; }
    bool picked() const;
    // The height of the tile of `shot` `width` wide, without making it.
    static int heightFor(const Shot& shot, int width);

    ShotTick* tick() const { return tick_; }
    ShotHandle* handle() const { return handle_; }
    ShotFrame* frame() const { return frame_; }
    QLabel* number() const;
    QLabel* detail() const;
    QLabel* talent() const;
    ShotDescription* description() const { return description_; }
    MustChip* chip() const { return chip_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void placeOverlays();
    void fitDetail();
    void fitTalent();

    ShotListContext& context_;
    Shot shot_;
    bool shownOnce_ = false;
    ShotFrame* frame_ = nullptr;
    QWidget* tickBack_ = nullptr;
    ShotTick* tick_ = nullptr;
    ShotHandle* handle_ = nullptr;
    PlanningLabel* number_ = nullptr;
    PlanningLabel* detail_ = nullptr;
    ShotDescription* description_ = nullptr;
    MustChip* chip_ = nullptr;
    PlanningLabel* talent_ = nullptr;
    ShotDim* dim_ = nullptr;
};

}  // namespace wendle
