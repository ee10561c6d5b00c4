/*
 * Measures and places the children with one walk, so the height promised for a width is the height
 * used at that width. measure() runs it dry from the origin, and setGeometry() runs it again in
 * the real rectangle and moves the children.
 */
#include "VeskarUI/Kit/SetupFlowRow.h"

#include <QWidget>
#include <algorithm>

SetupFlowRow::SetupFlowRow(int spacing, QWidget* parent) : QLayout(parent) {
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

// The layout owns its items, and QLayout's destructor doesn't delete them.
SetupFlowRow::~SetupFlowRow() {
    while (QLayoutItem* item = takeAt(0)) delete item;
}

void SetupFlowRow::addItem(QLayoutItem* item) { items_.append(item); }

QLayoutItem* SetupFlowRow::takeAt(int index) {
    if (index < 0 || index >= items_.size()) return nullptr;
    return items_.takeAt(index);
}

int SetupFlowRow::walk(int left, int top, int right, bool apply) const {
    const int gap = spacing();
    int x = left;
    int y = top;
    int line = 0;
    for (QLayoutItem* item : items_) {
        if (item->isEmpty()) continue;
        QSize ideal = item->sizeHint();
        // The first child on a line never wraps, however wide. With 100 px and a gap of 10, a
        // child of 60 puts x at 70: one of 30 ends at 100 and fits, one of 40 goes to the next
        // line.
        if (x > left && x + ideal.width() > right) {
            y += line + gap;
            x = left;
            line = 0;
        }
        // A child wider than the whole line is given the line, to cut itself in.
        if (ideal.width() > right - left) {
            ideal.setWidth(std::max(right - left, item->minimumSize().width()));
            if (item->hasHeightForWidth()) ideal.setHeight(item->heightForWidth(ideal.width()));
        }
        if (apply) item->setGeometry(QRect(QPoint(x, y), ideal));
        x += ideal.width() + gap;
        line = std::max(line, ideal.height());
    }
    return y + line - top;
}

QSize SetupFlowRow::measure(std::optional<int> width) const {
    const int w = width.value_or(500);
    return {w, walk(0, 0, w, false)};
}

void SetupFlowRow::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    // QRect::right() is the last pixel inside, while walk() wants the edge just past it.
    walk(rect.left(), rect.top(), rect.right() + 1, true);
}
