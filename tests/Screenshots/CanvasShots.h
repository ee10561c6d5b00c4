#pragma once
#include <QString>
#include <functional>

class QWidget;

// The board canvas over a real planning model and store: an empty board, a
// full board at 100 % and 30 %, a dark backdrop, the line grid, a rubber band,
// line mode, the full board at twice the pixel density into `folder`, and a
// section picked with Tab, of a short and of a long title.
void canvasStates(const QString& suffix, const QString& folder,
                  const std::function<void(QWidget&, const QString&)>& save);

// A section of a long title moved past the board's left and top edges (the
// board shifted onto the canvas, the view with it), that move undone and
// redone: the board stays where it was on screen in each.
void canvasShiftStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
