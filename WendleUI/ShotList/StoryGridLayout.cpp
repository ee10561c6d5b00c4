/*
 * Lays items out row by row in equal columns. One routine, arrange(), both measures and places, so
 * the height promised for a width is the height used at that width. The layout owns its items, but
 * not the widgets inside them.
 */
#include "WendleUI/ShotList/StoryGridLayout.h"

#include <QWidget>
#include <algorithm>

namespace wendle {

StoryGridLayout::StoryGridLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }

// QLayout leaves its items to the subclass, so they are deleted here.
StoryGridLayout::~StoryGridLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

// One gap is added to the width because the last column needs none: 474 gives 488 / 244 = 2
// columns, 473 gives 1.
int StoryGridLayout::columnsFor(int width) { return std::max(1, (width + kColumnGap) / (kLeast + kColumnGap)); }

int StoryGridLayout::columnWidthFor(int width) {
    const int columns = columnsFor(width);
    // A width of 700 has 2 columns of 343, cut to 320. The lower bound shrinks with the space, so
    // a width of 200 gives one column of 200 instead of one that sticks out.
    return std::clamp((width - kColumnGap * (columns - 1)) / columns, std::min(kLeast, std::max(1, width)), kMost);
}

void StoryGridLayout::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* StoryGridLayout::itemAt(int index) const { return index >= 0 && index < items_.size() ? items_.at(index) : nullptr; }

QLayoutItem* StoryGridLayout::takeAt(int index) {
    return index >= 0 && index < items_.size() ? items_.takeAt(index) : nullptr;
}

bool StoryGridLayout::put(QWidget* from, QWidget* to) {
    for (qsizetype i = 0; i < items_.size(); ++i) {
        if (items_.at(i)->widget() != from) continue;
        // Deletes only the layout item. The old widget lives on and is the caller's to remove.
        delete items_.at(i);
        addChildWidget(to);
        items_[i] = new QWidgetItem(to);
        invalidate();
        return true;
    }
    return false;
}

int StoryGridLayout::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    return arrange(QRect(0, 0, width, 0).marginsRemoved(m), false) + m.top() + m.bottom();
}

QSize StoryGridLayout::sizeHint() const { return QSize(kLeast, heightForWidth(kLeast)); }

QSize StoryGridLayout::minimumSize() const { return QSize(kLeast, 0); }

void StoryGridLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

int StoryGridLayout::arrange(const QRect& rect, bool apply) const {
    const int columns = columnsFor(rect.width());
    const int width = columnWidthFor(rect.width());
    int y = rect.top();
    int rowHeight = 0;
    int column = 0;
    int placed = 0;
    for (QLayoutItem* item : items_) {
        // Hidden widgets count as empty and leave no hole in the grid.
        if (item->isEmpty()) continue;
        if (column == columns) {
            y += rowHeight + kRowGap;
            rowHeight = 0;
            column = 0;
        }
        const int height = item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
        if (apply) item->setGeometry(QRect(rect.left() + column * (width + kColumnGap), y, width, height));
        rowHeight = std::max(rowHeight, height);
        ++column;
        ++placed;
    }
    // No gap follows the last row: heights 200, 240 and 220 in two columns give 240 + 18 + 220 =
    // 478.
    return placed == 0 ? 0 : y + rowHeight - rect.top();
}

}  // namespace wendle
