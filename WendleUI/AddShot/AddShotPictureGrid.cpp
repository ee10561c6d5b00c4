/*
 * Sets up the picture list view, fits its cells to the width and reports the user's pick as a row.
 * The view's own selection is off: a click or Space only emits `picked`, and the chosen mark
 * appears when the list's setSelected is called. The cell size kept here is shared with the
 * delegate, so it has to change together with the view's grid size.
 */
#include "WendleUI/AddShot/AddShotPictureGrid.h"

#include "WendleUI/AddShot/AddShotPictureCell.h"
#include "WendleUI/AddShot/AddShotPictureList.h"
#include "WendleUI/HomeView/Covers.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

namespace wendle {

AddShotPictureGrid::AddShotPictureGrid(WendleModel& model, QWidget* parent)
    : QListView(parent), list_(new AddShotPictureList(this)), covers_(new Covers(model, this)) {
    setObjectName(QStringLiteral("addShotPictures"));
    setModel(list_);
    setItemDelegate(new AddShotPictureCell(*this, this));
    setViewMode(QListView::IconMode);
    setMovement(QListView::Static);
    setResizeMode(QListView::Adjust);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::NoSelection);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // A bar that came and went would change the viewport's width, and with it the columns and cell
    // size.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    setFixedHeight(kHeight);
    setDragEnabled(false);
    viewport()->setAutoFillBackground(false);
    // A starting size until the first resize: a width of 880 gives five columns and cells of 169
    // by 95.
    cell_ = cellFor(kMost * 4);
    setGridSize(cell_ + QSize(kGap, kGap));
    connect(this, &QListView::clicked, this, [this](const QModelIndex& index) { emit picked(index.row()); });
    connect(covers_, &Covers::landed, viewport(), qOverload<>(&QWidget::update));
}

QSize AddShotPictureGrid::cellFor(int width) {
    // n columns need n * 150 + (n - 1) * 8, so one gap is added to both sides of the division: 700
    // gives 708 / 158 = 4 columns, each (700 - 24) / 4 = 169 wide. The lower bounds keep tiny or
    // negative widths from giving no column or an empty cell.
    const int columns = std::max(1, (width + kGap) / (kLeast + kGap));
    const int w = std::clamp((width - kGap * (columns - 1)) / columns, 1, kMost);
    return {w, std::max(1, w * 9 / 16)};
}

void AddShotPictureGrid::resizeEvent(QResizeEvent* event) {
    // Each grid place is a cell and a gap: n places fill the width when n cells and n - 1 gaps fit in it less a gap.
    const QSize cell = cellFor(viewport()->width() - kGap);
    // A change of height alone leaves the cell as it is and needs no new grid size.
    if (cell != cell_) {
        cell_ = cell;
        setGridSize(cell_ + QSize(kGap, kGap));
    }
    QListView::resizeEvent(event);
}

void AddShotPictureGrid::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && currentIndex().isValid()) {
        emit picked(currentIndex().row());
        event->accept();
        return;
    }
    QListView::keyPressEvent(event);
}

}  // namespace wendle
