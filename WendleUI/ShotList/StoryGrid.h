#pragma once
#include "WendleUI/ShotList/ShotListContext.h"

#include <QWidget>

namespace wendle {

class StoryGridLayout;

// The storyboard of one scene: its tiles and the add tile in the adaptive
// grid, and the blue bar beside the tile a dragged shot would land next to.
class StoryGrid final : public QWidget {
    Q_OBJECT
public:
    StoryGrid(ShotListContext& context, QWidget* parent = nullptr);
    StoryGridLayout* grid() const { return grid_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ShotListContext& context_;
    StoryGridLayout* grid_;
};

}  // namespace wendle
