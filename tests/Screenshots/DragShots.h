#pragma once
#include <QString>
#include <functional>

class QWidget;

// Dragging on the board over a real planning model and store: a card held
// mid-drag with its snap guides, a picked card's resize handle, and the line
// styles with a picked line's end handles; a brief's boxes picked with their
// handles, lifted mid-move with a snap, and sized by the corner.
void dragStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save);
