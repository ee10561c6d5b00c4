#pragma once
#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace wendle {

// Where a small popup of `size` opens for what it belongs to (`anchor`, a
// rectangle on the screen), centred on it across and kept inside the screen
// that shows the anchor.
namespace PopupPlace {

// Under the anchor, its top `gap` below the anchor's bottom row, or its
// bottom as far over the anchor's top where the screen has no room below.
QPoint by(const QRect& anchor, QSize size, int gap);
// Over the anchor, its bottom `gap` above the anchor's top row, or its top as
// far under the anchor's bottom where the screen has no room above.
QPoint above(const QRect& anchor, QSize size, int gap);
// Moves the window up or aside as far as it takes to be whole, its frame too
// once shown, on the screen that shows `anchor`.
void keepWhole(QWidget& window, QPoint anchor);

}  // namespace PopupPlace
}  // namespace wendle
