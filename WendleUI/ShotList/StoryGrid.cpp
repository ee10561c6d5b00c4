/*
 * Paints the landing bar on the grid's own ground, in the space its tiles leave free. Each move
 * reported by the drop zones asks for a repaint, which reads the current target afresh.
 */
#include "WendleUI/ShotList/StoryGrid.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/ShotList/ShotDropZones.h"
#include "WendleUI/ShotList/StoryGridLayout.h"
#include "WendleUI/ShotList/StoryTile.h"

#include <QPainter>

namespace wendle {

StoryGrid::StoryGrid(ShotListContext& context, QWidget* parent)
    : QWidget(parent), context_(context), grid_(new StoryGridLayout(this)) {
    // The 8 at each side is just enough for the bar: before a tile at x = 8 it starts at 0.
    grid_->setContentsMargins(8, 4, 8, 0);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    connect(&context.drops, &ShotDropZones::moved, this, [this] { update(); });
}

void StoryGrid::paintEvent(QPaintEvent*) {
    const std::optional<ShotDropTarget>& at = context_.drops.dropAt();
    if (!at || (at->kind != ShotDropTarget::Kind::before && at->kind != ShotDropTarget::Kind::after)) return;
    for (int i = 0; i < grid_->count(); ++i) {
        auto* tile = qobject_cast<StoryTile*>(grid_->itemAt(i)->widget());
        if (!tile || tile->shot().id != at->shot) continue;
        // A bar 3 wide lying 5 to 8 points outside the tile's edge.
        const QRect r = tile->geometry();
        // QRect::right() is the last pixel inside, hence the 1. For a tile at 100 and 230 wide,
        // the bar covers 92 to 95 before it or 335 to 338 after it.
        const double x = at->kind == ShotDropTarget::Kind::before ? r.left() - 8 : r.right() + 1 + 5;
        QPainter p(this);
        p.fillRect(QRectF(x, r.top(), 3, r.height()), Planning::systemBlue(palette()));
        return;
    }
}

}  // namespace wendle
