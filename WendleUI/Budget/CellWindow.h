#pragma once
#include <QPainterPath>
#include <QRectF>

class QGraphicsTextItem;

namespace wendle {

// A one-line field's window onto its text, as wide as the field: text longer
// than that slides along under it so that the caret stays in view, and
// nothing of it is drawn, or pressed, outside the window.
class CellWindow {
public:
    // The field clips itself to `shape()`.
    explicit CellWindow(QGraphicsTextItem& field);
    // Slides the text so that the caret is in the window; after every change
    // of the text, its width or the caret.
    void follow();
    // The window in the field's own coordinates, with `room` all round.
    QRectF window(double room) const;
    QPainterPath shape(double room) const;

private:
    QGraphicsTextItem& field_;
    double slid_ = 0;
};

}  // namespace wendle
