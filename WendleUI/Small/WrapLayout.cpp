/*
 * Flows items into lines from the top left. The wrapping rule stands twice, in measure() for the
 * size and in placeIn() for the places, and both must change together, or the height told to the
 * parent would not fit the lines laid out. The overrides feed them from itemSizes(), which leaves
 * out empty items such as hidden widgets.
 */
#include "WendleUI/Small/WrapLayout.h"

#include <algorithm>

namespace wendle {

WrapLayout::WrapLayout(int spacing, QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
}

// The layout owns its items, though not the widgets in them; takeAt() gives up each in turn and
// then returns null, which ends the loop.
WrapLayout::~WrapLayout() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

QSize WrapLayout::measure(const std::vector<QSize>& items, std::optional<int> width, int spacing) {
    const int limit = width.value_or(kUnboundedWidth);
    int x = 0, y = 0, lineHeight = 0, widest = 0;
    for (const QSize& item : items) {
        // With width 100, spacing 10 and three items of 40 by 20, the second ends at 90; the third
        // would end at 140, so it goes to y = 30 and the height is 50.
        if (x > 0 && x + item.width() > limit) {
            y += lineHeight + spacing;
            x = 0;
            lineHeight = 0;
        }
        widest = std::max(widest, x + item.width());
        x += item.width() + spacing;
        lineHeight = std::max(lineHeight, item.height());
    }
    return {width.value_or(widest), y + lineHeight};
}

std::vector<QRect> WrapLayout::placeIn(const std::vector<QSize>& items, const QRect& bounds, int spacing) {
    std::vector<QRect> placed;
    placed.reserve(items.size());
    // The bounds' right edge as a limit: x + w may reach left + width.
    const int right = bounds.left() + bounds.width();
    int x = bounds.left(), y = bounds.top(), lineHeight = 0;
    for (const QSize& item : items) {
        if (x > bounds.left() && x + item.width() > right) {
            x = bounds.left();
            y += lineHeight + spacing;
            lineHeight = 0;
        }
        placed.emplace_back(QPoint(x, y), item);
        x += item.width() + spacing;
        lineHeight = std::max(lineHeight, item.height());
    }
    return placed;
}

void WrapLayout::addItem(QLayoutItem* item) {
    items_.append(item);
    invalidate();
}

int WrapLayout::count() const { return int(items_.size()); }

QLayoutItem* WrapLayout::itemAt(int index) const {
    return index >= 0 && index < items_.size() ? items_[index] : nullptr;
}

QLayoutItem* WrapLayout::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    QLayoutItem* item = items_.takeAt(index);
    invalidate();
    return item;
}

Qt::Orientations WrapLayout::expandingDirections() const { return {}; }

bool WrapLayout::hasHeightForWidth() const { return true; }

std::vector<QSize> WrapLayout::itemSizes() const {
    std::vector<QSize> sizes;
    for (const QLayoutItem* item : items_)
        if (!item->isEmpty()) sizes.push_back(item->sizeHint());
    return sizes;
}

int WrapLayout::heightForWidth(int width) const {
    const QMargins m = contentsMargins();
    // The margins come off the width and go back on the height; a width smaller than the margins
    // counts as 0.
    return measure(itemSizes(), std::max(width - m.left() - m.right(), 0), spacing()).height() + m.top() + m.bottom();
}

QSize WrapLayout::minimumSize() const {
    // As narrow as the widest item; the others wrap below it.
    QSize size(0, 0);
    for (const QSize& item : itemSizes()) size.setWidth(std::max(size.width(), item.width()));
    const QMargins m = contentsMargins();
    // The height here is the margins alone, since the real one depends on the width and comes from
    // heightForWidth().
    return size + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize WrapLayout::sizeHint() const {
    const QMargins m = contentsMargins();
    return measure(itemSizes(), std::nullopt, spacing()) + QSize(m.left() + m.right(), m.top() + m.bottom());
}

void WrapLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    std::vector<QLayoutItem*> shown;
    for (QLayoutItem* item : items_)
        if (!item->isEmpty()) shown.push_back(item);
    // places[i] belongs to shown[i] because both lists skip empty items by the same test and keep
    // the order of items_.
    const std::vector<QRect> places = placeIn(itemSizes(), rect.marginsRemoved(contentsMargins()), spacing());
    for (std::size_t i = 0; i < shown.size(); ++i) shown[i]->setGeometry(places[i]);
}

}  // namespace wendle
