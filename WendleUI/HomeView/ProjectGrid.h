#pragma once
#include "WendleModel/WendleModel.h"
#include "WendleUI/Host/PlanningHost.h"

#include <QListView>
#include <QPointer>

namespace wendle {

class Covers;
class DeleteBoardAlert;
class ProjectCardDelegate;
class ProjectItems;

// The home screen's grid of project cards: columns at least 250 wide, 14
// apart. A click opens the board, a click on the hover button asks to delete
// it; Tab reaches the grid, the arrows move between cards, Return opens,
// Delete asks; the context menu (also the Menu key and Shift+F10) holds the
// card's actions.
class ProjectGrid : public QListView {
    Q_OBJECT
public:
    static constexpr int kMinColumn = 250;
    static constexpr int kGap = 14;

    ProjectGrid(WendleModel& model, const PlanningHost& host, QWidget* parent = nullptr);
    ProjectItems& items() const { return *items_; }
    ProjectCardDelegate& delegate() const { return *delegate_; }
    Covers& covers() const { return *covers_; }
    // The rectangle of the card for a board, in viewport coordinates.
    QRect cardRect(const QUuid& board) const;
    // The delete alert open now, or nothing.
    DeleteBoardAlert* deleteAlert() const;
    // Asks before deleting the board.
    void askDelete(const QUuid& board);
    // The card size for a viewport width.
    static QSize cardSize(int width);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void layOut();
    void hover(const QPoint& at);
    bool onDeleteButton(const QModelIndex& index, const QPoint& at) const;
    // The card's menu, at a global point.
    void openMenu(const QModelIndex& index, const QPoint& at);
    // The current card's menu in its middle, the card scrolled into view; none without one.
    void openCurrentMenu();

    WendleModel& model_;
    const PlanningHost& host_;
    ProjectItems* items_;
    Covers* covers_;
    ProjectCardDelegate* delegate_;
    QPersistentModelIndex pressed_;
    bool pressedDelete_ = false;
    QPointer<DeleteBoardAlert> alert_;
    // The current card while the rows are made afresh.
    int keptRow_ = -1;
    QUuid keptBoard_;
};

}  // namespace wendle
