/*
 * Computes screen positions for popups and pushes windows back inside the available area of a
 * screen. `by` and `above` place a frame on the preferred side, flip it to the other side when it
 * does not fit, then clamp it; `keepWhole` shifts an existing window instead. Without any screen
 * the wanted position stands.
 */
#include "WendleUI/Small/PopupPlace.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <optional>

namespace wendle::PopupPlace {

namespace {

// The room on the screen that shows the anchor; none without a screen.
std::optional<QRect> roomFor(QPoint at) {
    // A point in no screen, such as a gap between two monitors, falls back to the primary one.
    const QScreen* screen = QGuiApplication::screenAt(at) ? QGuiApplication::screenAt(at) : QGuiApplication::primaryScreen();
    if (!screen) return std::nullopt;
    return screen->availableGeometry();
}

void keepAcross(QRect& frame, const QRect& room) {
    // The left edge is corrected last, so a popup wider than the room shows its left side.
    if (frame.right() > room.right()) frame.moveRight(room.right());
    if (frame.left() < room.left()) frame.moveLeft(room.left());
}

}  // namespace

QPoint by(const QRect& anchor, QSize size, int gap) {
    // `QRect::bottom()` is the last row inside: an anchor at top 100, 20 high, ends at 119, so a
    // gap of 4 puts the popup's top at 123.
    QRect frame(QPoint(anchor.center().x() - size.width() / 2, anchor.bottom() + gap), size);
    const std::optional<QRect> room = roomFor(anchor.center());
    if (!room) return frame.topLeft();
    keepAcross(frame, *room);
    // No room below: above the anchor.
    if (frame.bottom() > room->bottom()) frame.moveBottom(anchor.top() - gap);
    if (frame.top() < room->top()) frame.moveTop(room->top());
    return frame.topLeft();
}

QPoint above(const QRect& anchor, QSize size, int gap) {
    QRect frame(QPoint(anchor.center().x() - size.width() / 2, 0), size);
    frame.moveBottom(anchor.top() - gap);
    const std::optional<QRect> room = roomFor(anchor.center());
    if (!room) return frame.topLeft();
    keepAcross(frame, *room);
    // No room above: under the anchor.
    if (frame.top() < room->top()) frame.moveTop(anchor.bottom() + gap);
    if (frame.bottom() > room->bottom()) frame.moveBottom(room->bottom());
    return frame.topLeft();
}

void keepWhole(QWidget& window, QPoint anchor) {
    const std::optional<QRect> room = roomFor(anchor);
    if (!room) return;
    const QRect frame = window.frameGeometry();
    QPoint shift;
    if (frame.right() > room->right()) shift.rx() = room->right() - frame.right();
    if (frame.bottom() > room->bottom()) shift.ry() = room->bottom() - frame.bottom();
    // Tested with the shift so far, so left wins for a window that is too wide: in a room of 0 to
    // 999, a frame from 900 to 2099 first gets -1100, then -900, and starts at 0.
    if (frame.left() + shift.x() < room->left()) shift.rx() = room->left() - frame.left();
    if (frame.top() + shift.y() < room->top()) shift.ry() = room->top() - frame.top();
    if (!shift.isNull()) window.move(window.pos() + shift);
}

}  // namespace wendle::PopupPlace
