#include "VeskarUI/Kit/WheelGuard.h"

#include <QComboBox>
#include <QEvent>

void WheelGuard::install(QComboBox* box) { box->installEventFilter(new WheelGuard(box)); }

bool WheelGuard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Wheel) {
        // Left unaccepted, the wheel is offered to the widgets around the box.
        event->ignore();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
