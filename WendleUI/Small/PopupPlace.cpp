#include "WendleUI/Small/PopupPlace.h"

#include <QGuiApplication>
#include <QScreen>

namespace wendle::PopupPlace {

QPoint by(const QRect& anchor, QSize size, int gap) {
    QRect frame(QPoint(anchor.center().x() - size.width() / 2, anchor.bottom() + gap), size);
    const QPoint middle = anchor.center();
    const QScreen* screen = QGuiApplication::screenAt(middle) ? QGuiApplication::screenAt(middle) : QGuiApplication::primaryScreen();
    if (!screen) return frame.topLeft();
    const QRect room = screen->availableGeometry();
    if (frame.right() > room.right()) frame.moveRight(room.right());
    if (frame.left() < room.left()) frame.moveLeft(room.left());
    // No room below: above the anchor.
    if (frame.bottom() > room.bottom()) frame.moveBottom(anchor.top() - gap);
    if (frame.top() < room.top()) frame.moveTop(room.top());
    return frame.topLeft();
}

}  // namespace wendle::PopupPlace
