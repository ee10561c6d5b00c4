#pragma once
// A turn of the mouse wheel over a widget, as a pointer passing over it on its
// way down a page gives it.
#include <QApplication>
#include <QWheelEvent>
#include <QWidget>

inline void wheelOver(QWidget* w, int notches) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent wheel(at, w->mapToGlobal(at), QPoint(), QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &wheel);
}
