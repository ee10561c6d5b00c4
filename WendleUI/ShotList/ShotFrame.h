#pragma once
#include "WendleCore/Production/ShotList.h"
#include "WendleUI/ShotList/ShotListContext.h"

#include <QWidget>

class QMimeData;

namespace wendle {

// A shot's frame in a 16:9 well: the picture, or an invitation to drop one.
// A photo file dropped on it becomes the frame; while the pointer is over a
// framed well, "Change" and the crop button show in its corner; a secondary
// click opens the picture menu. A plain click is the row's or tile's (it picks).
// Tab reaches it: Return, Enter, Space and the menu key open the picture menu.
class ShotFrame final : public QWidget {
    Q_OBJECT
public:
    static constexpr double kShape = 16.0 / 9.0;
    // The width of a row's well; a tile's fills the tile.
    static constexpr double kRowWellWidth = 78;
    ShotFrame(ShotListContext& context, bool big, QWidget* parent = nullptr);
    void setShot(const Shot& shot);
    bool dropOn() const { return dropOn_; }
    bool hovered() const { return over_; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    // The hover buttons' places (empty while they are hidden).
    QRectF changeRect() const;
    QRectF cropRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // The first dropped file that is a photo; empty when none is.
    static QString photoIn(const QMimeData& data);
    QRectF well() const;
    void setDropOn(bool on);
    // The picture menu, at a global point.
    void popUpMenu(QPoint at);

    ShotListContext& context_;
    bool big_;
    Shot shot_;
    bool dropOn_ = false;
    bool over_ = false;
};

}  // namespace wendle
