/*
 * Lays the cards out in equal columns and turns mouse, keyboard and menu input into actions on a
 * board. ProjectItems supplies the rows, ProjectCardDelegate draws them and Covers supplies their
 * pictures; a change of the model's boards reloads the rows. Actions carry the board's id and not
 * its row, as rows can be made afresh while a menu or an alert is open. A click is decided on
 * release, from what mousePressEvent() noted, and the ways to delete meet in askDelete().
 */
#include "WendleUI/HomeView/ProjectGrid.h"

#include "WendleUI/Following/ModelFields.h"
#include "WendleUI/HomeView/Covers.h"
#include "WendleUI/HomeView/DeleteBoardAlert.h"
#include "WendleUI/HomeView/ProjectCard.h"
#include "WendleUI/HomeView/ProjectCardDelegate.h"
#include "WendleUI/HomeView/ProjectItems.h"
#include "WendleUI/HomeView/ProjectMenu.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>

namespace wendle {

// The items, covers and delegate are children of the grid and go with it. setModel() has to come
// before the reset connections below: Qt calls slots in the order they were connected, so the view
// first drops its current index on a reset and the handler here then sets the new one.
ProjectGrid::ProjectGrid(WendleModel& model, const PlanningHost& host, QWidget* parent)
    : QListView(parent), model_(model), host_(host) {
    setObjectName(QStringLiteral("projectGrid"));
    setAccessibleName(QStringLiteral("Projects"));
    items_ = new ProjectItems(model, this);
    covers_ = new Covers(model, this);
    delegate_ = new ProjectCardDelegate(model_.handoff(), *covers_, this);
    setModel(items_);
    setItemDelegate(delegate_);
    setViewMode(QListView::IconMode);
    setFlow(QListView::LeftToRight);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    // Icon mode by itself lets items be dragged about; this keeps the cards in their cells.
    setMovement(QListView::Static);
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setFrameShape(QFrame::NoFrame);
    setMouseTracking(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setAutoFillBackground(false);
    setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
    // The cards show the projects alone: a change elsewhere leaves their rows as they are.
    ModelFields::follow(model_, this, {WendleModel::Field::boards}, [this] { items_->reload(); });
    // Rows made afresh keep the keyboard on a card: the same board, else the
    // one now in its place.
    connect(items_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        const QModelIndex current = currentIndex();
        keptRow_ = current.isValid() ? current.row() : -1;
        keptBoard_ = current.isValid() ? current.data(ProjectItems::boardId).toUuid() : QUuid();
    });
    connect(items_, &QAbstractItemModel::modelReset, this, [this] {
        // Nothing was current before the reset, or no card is left to take the keyboard.
        if (keptRow_ < 0 || items_->rowCount() == 0) return;
        const int same = items_->rowOf(keptBoard_);
        // With row 4 of five cards current and its board deleted, four rows remain and min(4, 3)
        // picks row 3, the new last card. Had row 1 gone, the card that moved up into row 1 is
        // picked.
        setCurrentIndex(items_->index(same >= 0 ? same : std::min(keptRow_, items_->rowCount() - 1)));
    });
    // A cover that was null when painted leaves an empty well; this repaint makes the delegate ask
    // for it again.
    connect(covers_, &Covers::landed, viewport(), qOverload<>(&QWidget::update));
    layOut();
}

// A width of 800 gives 800 / 264 = 3 columns and cards of 800 / 3 - 14 = 252. Below 264 there is
// one column, and the card stays 250 wide even if the viewport is narrower.
QSize ProjectGrid::cardSize(int width) {
    // Each cell holds a card and the gap after it.
    const int columns = std::max(1, width / (kMinColumn + kGap));
    const int cardWidth = std::max(kMinColumn, width / columns - kGap);
    return {cardWidth, ProjectCardDelegate::heightFor(cardWidth)};
}

// One pixel is held back so that a row's cells together stay narrower than the viewport and the
// last column does not wrap. The delegate gets its size before the layout runs, since that asks it
// for sizeHint().
void ProjectGrid::layOut() {
    const int width = viewport()->width() - 1;
    const QSize card = cardSize(width);
    delegate_->setCardSize(card);
    setGridSize(card + QSize(kGap, kGap));
    verticalScrollBar()->setSingleStep(40);
    doItemsLayout();
}

void ProjectGrid::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    layOut();
}

// An empty rectangle when the board has no row.
QRect ProjectGrid::cardRect(const QUuid& board) const {
    const int row = items_->rowOf(board);
    return row < 0 ? QRect() : visualRect(items_->index(row));
}

bool ProjectGrid::onDeleteButton(const QModelIndex& index, const QPoint& at) const {
    return index.isValid() && ProjectCardDelegate::geometry(QRectF(visualRect(index))).deleteButton.contains(at);
}

// Repaints just when the hovered card changes, not on each mouse move. A point in the gap between
// cards counts as no card.
void ProjectGrid::hover(const QPoint& at) {
    const QModelIndex index = indexAt(at);
    const QModelIndex card = index.isValid() && visualRect(index).contains(at) ? index : QModelIndex();
    if (QPersistentModelIndex(card) == delegate_->hovered()) return;
    delegate_->setHovered(card);
    viewport()->update();
    viewport()->setCursor(card.isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void ProjectGrid::mouseMoveEvent(QMouseEvent* event) {
    hover(event->position().toPoint());
    QListView::mouseMoveEvent(event);
}

void ProjectGrid::leaveEvent(QEvent* event) {
    delegate_->setHovered({});
    viewport()->update();
    QListView::leaveEvent(event);
}

// Notes what the press landed on for mouseReleaseEvent(). Another button than the left clears
// pressed_, so its release opens nothing. The delete button counts as pressed just while its card
// is hovered, that is, while it is drawn.
void ProjectGrid::mousePressEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    pressed_ = event->button() == Qt::LeftButton ? index : QModelIndex();
    pressedDelete_ = onDeleteButton(index, at) && QPersistentModelIndex(index) == delegate_->hovered();
    QListView::mousePressEvent(event);
}

void ProjectGrid::mouseReleaseEvent(QMouseEvent* event) {
    QListView::mouseReleaseEvent(event);
    const QPoint at = event->position().toPoint();
    const QModelIndex index = indexAt(at);
    // Press and release must meet on the same card. pressed_ is a persistent index, so a reset of
    // the rows in between makes it invalid and the click is dropped.
    if (event->button() != Qt::LeftButton || !index.isValid() || QPersistentModelIndex(index) != pressed_) return;
    const QUuid id = index.data(ProjectItems::boardId).toUuid();
    const bool fromButton = pressedDelete_;
    pressed_ = QPersistentModelIndex();
    // A press on the delete button is the button's: let go off it, it asks
    // nothing and the card does not open either.
    if (fromButton) {
        if (onDeleteButton(index, at)) askDelete(id);
        return;
    }
    // A press that began on the card's body opens the board even when it is let go over the delete
    // button.
    ProjectCard::open(model_, id, WendleModel::BoardTab::board);
}

// Return and Delete act on the current card; without one they fall through to the list view, as
// other keys do.
void ProjectGrid::keyPressEvent(QKeyEvent* event) {
    const QModelIndex current = currentIndex();
    if (current.isValid()) {
        const QUuid id = current.data(ProjectItems::boardId).toUuid();
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            ProjectCard::open(model_, id, WendleModel::BoardTab::board);
            return;
        case Qt::Key_Delete:
        case Qt::Key_Backspace:
            askDelete(id);
            return;
        default: break;
        }
    }
    // Shift+F10, for keyboards without a menu key: the current card's menu.
    // Where the desktop turns the Menu key into a menu request of its own,
    // that request has already opened it.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool menuKey = (event->key() == Qt::Key_Menu && mods == Qt::NoModifier) ||
                         (event->key() == Qt::Key_F10 && mods == Qt::ShiftModifier);
    if (menuKey && current.isValid()) {
        if (!QApplication::activePopupWidget()) openCurrentMenu();
        return;
    }
    QListView::keyPressEvent(event);
}

void ProjectGrid::contextMenuEvent(QContextMenuEvent* event) {
    // The keyboard's request is for the current card, none while none is:
    // the point it comes with stands for no card of its own.
    if (event->reason() == QContextMenuEvent::Keyboard) {
        openCurrentMenu();
        return;
    }
    openMenu(indexAt(event->pos()), event->globalPos());
}

void ProjectGrid::openCurrentMenu() {
    const QModelIndex current = currentIndex();
    if (!current.isValid()) return;
    // Scrolled first, because the menu is placed from the card's rectangle after the scroll.
    scrollTo(current);
    openMenu(current, viewport()->mapToGlobal(visualRect(current).center()));
}

// An invalid index, as from a right click between cards, opens no menu.
void ProjectGrid::openMenu(const QModelIndex& index, const QPoint& at) {
    if (!index.isValid()) return;
    const auto board = items_->board(index.row());
    if (!board) return;
    const QUuid id = board->id;
    QMenu* menu = projectMenu(model_, *board, [this, id] { askDelete(id); }, this);
    // popup() returns at once, so the menu has to free itself when closed; otherwise each one
    // would stay until the grid goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(at);
}

DeleteBoardAlert* ProjectGrid::deleteAlert() const { return alert_; }

// Looks the board up again, as it may have gone since the menu opened. alert_ turns null by itself
// when the alert is destroyed; until then further requests are ignored.
void ProjectGrid::askDelete(const QUuid& board) {
    const auto b = model_.board(board);
    if (!b || alert_) return;
    alert_ = new DeleteBoardAlert(model_, *b, this);
    alert_->open();
}

}  // namespace wendle
