/*
 * Answers a layout's size questions for a row or tile that is not built, using the static
 * heightFor() of the real widget and a short memory of recent widths. follow() takes a changed
 * shot and clears that memory only when needed, and focus calls the wake function.
 */
#include "WendleUI/ShotList/ShotStandIn.h"

#include "WendleUI/ShotList/ShotRow.h"
#include "WendleUI/ShotList/StoryTile.h"

#include <QFocusEvent>

namespace wendle {

ShotStandIn::ShotStandIn(Kind kind, const Shot& shot, Wake wake, QWidget* parent)
    : QWidget(parent), kind_(kind), shot_(shot), wake_(std::move(wake)) {
    setObjectName(QStringLiteral("shotStandIn"));
    setFocusPolicy(Qt::TabFocus);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ShotStandIn::follow(const Shot& shot, bool zebra) {
    zebra_ = zebra;
    if (shot == shot_) return;
    // A tile's height is worked out from these two texts alone, so a new number or a done mark
    // keeps the measured heights.
    const bool taller = shot.summary != shot_.summary || shot.talent != shot_.talent;
    shot_ = shot;
    if (taller) {
        measured_.clear();
        hint_.reset();
        updateGeometry();
    }
}

int ShotStandIn::heightForWidth(int width) const {
    for (const auto& [w, h] : measured_)
        if (w == width) return h;
    constexpr std::size_t kKept = 4;
    // A fifth width pushes out the one measured first.
    if (measured_.size() == kKept) measured_.erase(measured_.begin());
    const int height = kind_ == Kind::row ? ShotRow::heightFor(shot_, width) : StoryTile::heightFor(shot_, width);
    measured_.emplace_back(width, height);
    return height;
}

QSize ShotStandIn::sizeHint() const {
    if (!hint_) {
        const int width = kind_ == Kind::row ? 1200 : 260;
        hint_ = QSize(width, kind_ == Kind::row ? ShotRow::heightFor(shot_, width) : StoryTile::heightFor(shot_, width));
    }
    return *hint_;
}

void ShotStandIn::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    // Comes last, as waking puts another widget in this one's place.
    wake_(*this, event->reason());
}

}  // namespace wendle
