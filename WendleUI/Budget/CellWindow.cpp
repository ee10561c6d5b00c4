/*
 * Slides a one-line text field sideways so that its caret stays within the field's width. `follow`
 * works out the slide and moves the field by it, and `window` and `shape` give the visible part
 * back in the field's own coordinates, for painting and hit testing.
 */
#include "WendleUI/Budget/CellWindow.h"

#include <QGraphicsTextItem>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTransform>
#include <algorithm>

namespace wendle {

namespace {

// Where the caret stands across the text, in the document's coordinates.
double caretAcross(const QGraphicsTextItem& field) {
    const QTextCursor cursor = field.textCursor();
    const QTextLayout* layout = cursor.block().layout();
    if (!layout || layout->lineCount() == 0) return 0;
    const QTextLine line = layout->lineForTextPosition(cursor.positionInBlock());
    return line.isValid() ? layout->position().x() + line.cursorToX(cursor.positionInBlock()) : 0;
}

}  // namespace

CellWindow::CellWindow(QGraphicsTextItem& field) : field_(field) {
    field_.setFlag(QGraphicsItem::ItemClipsToShape);
}

void CellWindow::follow() {
    const double wide = field_.textWidth();
    const double whole = field_.document()->size().width();
    double slid = slid_;
    // Text that fits, or a field with no width set, goes back to no slide.
    if (wide <= 0 || whole <= wide) {
        slid = 0;
    } else {
        constexpr double caretWidth = 1;
        const double caret = caretAcross(field_);
        // With a width of 100 and the caret at 150, the slide becomes 51, which puts the caret at
        // the right edge.
        if (caret + caretWidth > slid + wide) slid = caret + caretWidth - wide;
        if (caret < slid) slid = caret;
        // Deleting can leave the slide too far along: when the text shrinks to 120, a slide of 51
        // comes back to 20, so no gap opens at the end.
        slid = std::clamp(slid, 0.0, whole - wide);
    }
    if (slid == slid_) return;
    slid_ = slid;
    // A slide of its own, apart from the place its owner gives it.
    field_.setTransform(QTransform::fromTranslate(-slid_, 0));
    field_.update();
}

QRectF CellWindow::window(double room) const {
    const double wide = field_.textWidth() > 0 ? field_.textWidth() : field_.document()->size().width();
    // Starts at `slid_` because the field itself is moved left by that much, so the window stays
    // still in the parent.
    return QRectF(slid_, 0, wide, field_.document()->size().height()).adjusted(-room, -room, room, room);
}

QPainterPath CellWindow::shape(double room) const {
    QPainterPath path;
    path.addRect(window(room));
    return path;
}

}  // namespace wendle
