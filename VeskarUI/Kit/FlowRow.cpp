/*
 * Lays widgets side by side and breaks them onto further rows where the width runs out. place()
 * holds the whole arithmetic: setGeometry() runs it to move the items, while heightForWidth() and
 * sizeHint() run it without moving anything to learn the height, so the size asked for and the
 * final positions come from the same steps. The layout owns its items, and insertWidget() and
 * takeAt() mark it as out of date when the list changes.
 */
#include "VeskarUI/Kit/FlowRow.h"

#include <QWidget>
#include <QWidgetItem>
#include <algorithm>

FlowRow::FlowRow(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
}

// QLayout leaves the items of a subclass to that subclass. The widgets they wrap are not deleted
// here.
FlowRow::~FlowRow() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void FlowRow::insertWidget(int index, QWidget* widget) {
    addChildWidget(widget);
    // The index is clamped: -1 inserts at the front, one past the count or more at the end.
    items_.insert(std::clamp(index, 0, int(items_.size())), new QWidgetItem(widget));
    invalidate();
}

void FlowRow::addItem(QLayoutItem* item) { items_.append(item); }

int FlowRow::count() const { return int(items_.size()); }

QLayoutItem* FlowRow::itemAt(int index) const { return index >= 0 && index < items_.size() ? items_[index] : nullptr; }

QLayoutItem* FlowRow::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations FlowRow::expandingDirections() const { return {}; }

bool FlowRow::hasHeightForWidth() const { return true; }

// place() uses only the position and width of the rectangle, so its height may be 0.
int FlowRow::heightForWidth(int width) const { return place(QRect(0, 0, width, 0), false); }

int FlowRow::oneLineWidth() const {
    int width = 0;
    int shown = 0;
    for (const QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        width += item->sizeHint().width();
        ++shown;
    }
    const QMargins m = contentsMargins();
    return width + std::max(shown - 1, 0) * spacing() + m.left() + m.right();
}

QSize FlowRow::minimumSize() const {
    // As narrow as the widest item: the others go onto rows of their own.
    QSize size(0, 0);
    for (const QLayoutItem* item : items_) {
        if (!item->isEmpty()) size = size.expandedTo(item->minimumSize());
    }
    const QMargins m = contentsMargins();
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlowRow::sizeHint() const {
    const int width = oneLineWidth();
    return {width, place(QRect(0, 0, width, 0), false)};
}

void FlowRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    place(rect, true);
}

int FlowRow::place(const QRect& rect, bool apply) const {
    const QMargins m = contentsMargins();
    const QRect area = rect.marginsRemoved(m);
    const int gap = std::max(spacing(), 0);
    // Items per line first, then each line placed with its items centred on it.
    QList<QList<QLayoutItem*>> lines(1);
    int x = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        const int w = item->sizeHint().width();
        // With 100 to fill, a gap of 6 and three items of 40, the second ends at 86 and the third
        // would end at 132, so it starts a new line. The first item of a line is taken however
        // wide it is.
        if (!lines.back().isEmpty() && x + gap + w > area.width()) {
            lines.append(QList<QLayoutItem*>());
            x = 0;
        }
        x += (lines.back().isEmpty() ? 0 : gap) + w;
        lines.back().append(item);
    }
    // An item narrower than it wishes is as tall as it asks to be at that width.
    const auto sized = [&](const QLayoutItem* item) {
        const QSize hint = item->sizeHint();
        const int w = std::min(hint.width(), area.width());
        return QSize(w, w < hint.width() && item->hasHeightForWidth() ? item->heightForWidth(w) : hint.height());
    };
    int y = area.top();
    for (const QList<QLayoutItem*>& line : lines) {
        if (line.isEmpty()) continue;
        int tallest = 0;
        for (const QLayoutItem* item : line) tallest = std::max(tallest, sized(item).height());
        int left = area.left();
        for (QLayoutItem* item : line) {
            const QSize size = sized(item);
            if (apply) item->setGeometry(QRect(left, y + (tallest - size.height()) / 2, size.width(), size.height()));
            left += size.width() + gap;
        }
        y += tallest + gap;
    }
    // Each row adds a gap after itself, the last one too, which is taken off again: two rows of 20
    // with a gap of 6 leave y at 52 and use 46.
    const int used = y == area.top() ? 0 : y - gap - area.top();
    return used + m.top() + m.bottom();
}
