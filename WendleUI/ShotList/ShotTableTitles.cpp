/*
 * Works out the column positions from the shared width table and paints each title in its column's
 * place. A width of 0 in the table marks a flexible column.
 */
#include "WendleUI/ShotList/ShotTableTitles.h"

#include "WendleUI/Colours/PlanningPalette.h"
#include "WendleUI/ShotList/ShotColumns.h"
#include "WendleUI/ShotList/ShotListWords.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QPainter>
#include <numeric>

namespace wendle {

ShotTableTitles::ShotTableTitles(QWidget* parent) : QWidget(parent) {
    setFixedHeight(26);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// The position must be below kCount, as it indexes the width table.
std::pair<int, int> ShotTableTitles::column(std::size_t position, int tableWidth) {
    const int fixed = std::accumulate(ShotColumns::kWidths.begin(), ShotColumns::kWidths.end(), 0);
    const int gaps = ShotColumns::kGap * int(ShotColumns::kCount - 1);
    // Each flexible column gets this whole rest, so the sum fits the table with one such column.
    // When the table is narrower than the fixed parts it is 0, and later columns run past the
    // right edge.
    const int flexible = std::max(0, tableWidth - 2 * ShotColumns::kInset - gaps - fixed);
    int x = ShotColumns::kInset;
    for (std::size_t i = 0; i < position; ++i)
        x += (ShotColumns::kWidths[i] == 0 ? flexible : ShotColumns::kWidths[i]) + ShotColumns::kGap;
    return {x, ShotColumns::kWidths[position] == 0 ? flexible : ShotColumns::kWidths[position]};
}

void ShotTableTitles::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setFont(planningFont(11, QFont::DemiBold));
    p.setPen(Planning::inkFaint().in(this));
    for (std::size_t i = 0; i < ShotColumns::kCount; ++i) {
        const auto [x, w] = column(i, width());
        p.drawText(QRect(x, 0, w, height()), Qt::AlignLeft | Qt::AlignVCenter, ShotListWords::columnTitle(i));
    }
}

}  // namespace wendle
