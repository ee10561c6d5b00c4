#pragma once

class QWidget;

namespace wendle::SheetRoom {

// The height of the window frame around a sheet, as far as it is known: the
// window system may tell the sheet's own only some time after it is shown
// (until then it has none), so the larger of its own and its window's.
int frameHeight(const QWidget& sheet);
// The height a sheet may take on its screen, its window frame left out.
// Before it is shown it opens over its window, on that one's screen.
int onScreen(const QWidget& sheet);
// Grown past the screen's edge to `tall`, a shown sheet moves back inside it.
void keepOnScreen(QWidget& sheet, int tall);

}  // namespace wendle::SheetRoom
