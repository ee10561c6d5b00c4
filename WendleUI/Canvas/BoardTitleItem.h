#pragma once
#include "WendleUI/Canvas/CanvasLook.h"

#include <QGraphicsTextItem>
#include <QUuid>
#include <functional>

namespace wendle {

// The board's title on the canvas: one line of plain text typed in place at
// any zoom, every change handed on at once; "Name this board" while empty
// on the board being edited.
class BoardTitleItem final : public QGraphicsTextItem {
public:
    static constexpr double kHeight = 100;
    static constexpr double kMaxWidth = 1400;

    explicit BoardTitleItem(std::function<void(const QString&)> changed);
    // The stored title at its point; the text is left alone while it is typed in.
    void show(const QString& title, QPointF at, const CanvasLook& look);
    bool typing() const;
    // Whether "Name this board" stands in for an empty title: the hint of the
    // board being edited, never drawn on a board shown to clients.
    void setHinting(bool hinting);
    QRectF boundingRect() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Words let go in the title, as the canvas hands them on while it is typed in.
    void dropEvent(QGraphicsSceneDragDropEvent* event) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    // A title typed or dropped past the field's width wraps there.
    void wrapWhenLong();

    std::function<void(const QString&)> changed_;
    CanvasLook look_;
    bool showing_ = false;
    bool hinting_ = true;
};

}  // namespace wendle
