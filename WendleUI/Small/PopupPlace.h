#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

namespace wendle {

// Where a small popup of `size` opens for what it belongs to (`anchor`, a
// rectangle on the screen): centred under it, its top `gap` below the
// anchor's bottom row, or its bottom as far over the anchor's top where the
// screen has no room below, and kept inside the screen that shows
// the anchor.
namespace PopupPlace {

QPoint by(const QRect& anchor, QSize size, int gap);

}  // namespace PopupPlace
}  // namespace wendle
