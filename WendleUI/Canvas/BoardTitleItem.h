#pragma once
#include "WendleUI/Canvas/CanvasLook.h"

#include <QGraphicsTextItem>
#include <QUuid>
#include <functional>

namespace wendle {

// The board's title on the canvas: one line of plain text typed in place at
// any zoom, every change handed on at once; "Name this board" while empty.
class BoardTitleItem final : public QGraphicsTextItem {
public:
    static constexpr double kHeight = 100;
    static constexpr double kMaxWidth = 1400;

    explicit BoardTitleItem(std::function<void(const QString&)> changed);
    // The stored title at its point; the text is left alone while it is typed in.
    void show(const QString& title, QPointF at, const CanvasLook& look);
    bool typing() const;
    QRectF boundingRect() const override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    std::function<void(const QString&)> changed_;
    CanvasLook look_;
    bool showing_ = false;
};

}  // namespace wendle
