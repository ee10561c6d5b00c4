#pragma once
#include <QList>

class QWidget;

// Controls made again while their window shows come last for Tab, wherever
// they stand; these put them back in their places.
namespace TabPlaces {

// The controls inside `w` that Tab reaches, in its order.
QList<QWidget*> stopsIn(QWidget* w);
// Puts `stops` one after the other for Tab, right after the last control
// before `within` (one not inside it) that takes focus.
void place(QWidget* within, const QList<QWidget*>& stops);

}  // namespace TabPlaces
