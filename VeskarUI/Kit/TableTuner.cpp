/*
 * Sets up a tree view's look and keeps its columns fitted to the viewport. Everything runs through
 * fit(), which is called at construction, on a viewport resize, after a dragged divider and on a
 * new column set. It takes each column's dragged width or else its default, lets fitColumns()
 * share out the room, and resizes the header sections that differ. Dragged widths sit in one map
 * shared by all tuners, and fitting_ tells the tuner's own resizes from the user's.
 */
#include "VeskarUI/Kit/TableTuner.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTreeView>
#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace {

std::map<std::pair<QString, int>, double>& dragged() {
    static std::map<std::pair<QString, int>, double> widths;
    return widths;
}

// Draws every cell inset by half the gap on each side, so neighbouring
// columns keep the gap between their contents.
// Every row is the same fixed height.
class GapDelegate : public QStyledItemDelegate {
public:
    GapDelegate(int rowHeight, QObject* parent) : QStyledItemDelegate(parent), rowHeight_(rowHeight) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), rowHeight_};
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem inset(option);
        inset.rect.adjust(TableTuner::gap / 2, 0, -TableTuner::gap / 2, 0);
        QStyledItemDelegate::paint(painter, inset, index);
    }

private:
    int rowHeight_;
};

}  // namespace

TableTuner::TableTuner(QTreeView* view, int rowHeight, const QString& name, std::vector<Column> columns)
    : QObject(view), view_(view), name_(name), columns_(std::move(columns)) {
    // Lets the view measure one row for all, which holds because GapDelegate gives every row the
    // same height.
    view_->setUniformRowHeights(true);
    view_->setAlternatingRowColors(true);
    view_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view doesn't take ownership of a delegate, so its parent is what deletes it.
    view_->setItemDelegate(new GapDelegate(rowHeight, view_));
    view_->setIconSize(QSize(16, 16));
    QHeaderView* header = view_->header();
    header->setStretchLastSection(false);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setSectionsMovable(false);
    connect(header, &QHeaderView::sectionResized, this, &TableTuner::sectionResized);
    // Nothing ever scrolls sideways: any horizontal offset goes back to 0 at once.
    connect(view_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (value != 0) view_->horizontalScrollBar()->setValue(0);
    });
    viewport_ = view_->viewport();
    viewport_->installEventFilter(this);
    // While the header has fewer than two sections this returns at once, and a later resize or
    // setColumns() does the fitting.
    fit();
}

// With widths 200, 100, 80, minimums 120, 50, 60 and room 300, the excess is 80: the last column
// gives 20, the first gives 60, and the result is 140, 100, 60. With room 400 the last column
// grows to 100 instead, if its maximum allows.
std::vector<double> TableTuner::fitColumns(std::vector<double> wanted, const std::vector<double>& minimums,
                                           const std::vector<double>& maximums, double room) {
    const int count = static_cast<int>(wanted.size());
    if (count == 0 || room <= 0) return wanted;
    // Lists shorter than `wanted` are fine: a missing minimum counts as 0, a missing maximum as
    // none.
    const auto minimum = [&](int i) { return i < static_cast<int>(minimums.size()) ? minimums[i] : 0.0; };
    const auto maximum = [&](int i) { return i < static_cast<int>(maximums.size()) ? maximums[i] : noMaximum; };
    double total = 0;
    for (double w : wanted) total += w;
    const double excess = total - room;
    const int last = count - 1;
    if (excess > 0.5) {
        std::vector<int> order{last};
        if (last > 0) order.push_back(0);
        for (int i = last - 1; i >= 1; --i) order.push_back(i);
        double remaining = excess;
        for (int i : order) {
            if (remaining <= 0.5) break;
            // A column already below its minimum gives a negative take here and is left as it is.
            const double take = std::min(wanted[i] - minimum(i), remaining);
            if (take > 0) {
                wanted[i] -= take;
                remaining -= take;
            }
        }
    } else if (excess < -0.5) {
        // The excess is negative here, so subtracting it widens the column.
        wanted[last] = std::min(maximum(last), wanted[last] - excess);
    }
    return wanted;
}

void TableTuner::fit() {
    QHeaderView* header = view_->header();
    const int count = header->count();
    if (fitting_ || count < 2) return;
    const double room = std::floor(view_->viewport()->width());
    if (room <= 0) return;
    // resizeSection() emits sectionResized while it runs. Without this flag each fitted width
    // would be stored as a user's drag and start another fit.
    fitting_ = true;
    std::vector<double> wanted, minimums, maximums;
    for (int i = 0; i < count; ++i) {
        // A section that columns_ doesn't describe asks for the size it has now, with the default
        // limits.
        const Column column = i < static_cast<int>(columns_.size()) ? columns_[i] : Column{double(header->sectionSize(i))};
        wanted.push_back(draggedWidth(name_, i).value_or(column.width));
        minimums.push_back(column.minimum);
        maximums.push_back(column.maximum);
    }
    const std::vector<double> widths = fitColumns(wanted, minimums, maximums, room);
    for (int i = 0; i < count; ++i) {
        if (std::abs(header->sectionSize(i) - widths[i]) > 0.5) header->resizeSection(i, static_cast<int>(std::lround(widths[i])));
    }
    view_->horizontalScrollBar()->setValue(0);
    fitting_ = false;
}

void TableTuner::sectionResized(int section, int, int newSize) {
    if (fitting_) return;
    // The user dragged a divider: the width is this column's from now on,
    // within the column's limits (the header itself stops only near nothing).
    double width = newSize;
    if (section >= 0 && section < static_cast<int>(columns_.size()))
        width = std::clamp(width, columns_[section].minimum, columns_[section].maximum);
    dragged()[{name_, section}] = width;
    // The stored width must be in the map before this call, which reads it back and takes any
    // excess from the other columns in fitColumns()'s order.
    fit();
}

void TableTuner::setPlace(const std::optional<QString>& place) {
    // The first call only records the place, so a table just made isn't scrolled; giving the same
    // place again isn't a change either.
    const bool changed = placeGiven_ && place != place_;
    place_ = place;
    placeGiven_ = true;
    if (changed && view_->model() && view_->model()->rowCount() > 0) view_->scrollToTop();
}

void TableTuner::setColumns(const QString& name, std::vector<Column> columns) {
    name_ = name;
    columns_ = std::move(columns);
    fit();
}

std::optional<double> TableTuner::draggedWidth(const QString& name, int column) {
    const auto found = dragged().find({name, column});
    if (found == dragged().end()) return std::nullopt;
    return found->second;
}

void TableTuner::forgetDraggedWidths() { dragged().clear(); }

bool TableTuner::eventFilter(QObject* watched, QEvent* event) {
    // Only the type and the stored pointer are looked at first: events also come while the view is going.
    if (event->type() == QEvent::Resize && watched == viewport_) fit();
    return QObject::eventFilter(watched, event);
}
