/*
 * Works out how tall a sheet can be on its screen and moves a shown one back inside after it
 * grows. `onScreen` takes the frame estimate of `frameHeight` off the available height, while
 * `keepOnScreen` works from the sheet's actual frame.
 */
#include "WendleUI/Small/SheetRoom.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace wendle::SheetRoom {

int frameHeight(const QWidget& sheet) {
    int frame = sheet.frameGeometry().height() - sheet.height();
    if (const QWidget* parent = sheet.parentWidget()) {
        const QWidget* over = parent->window();
        frame = std::max(frame, over->frameGeometry().height() - over->height());
    }
    return std::max(0, frame);
}

int onScreen(const QWidget& sheet) {
    const QWidget* over = sheet.isVisible() || !sheet.parentWidget() ? &sheet : sheet.parentWidget()->window();
    const QScreen* on = over->screen();
    // With no screen to measure, Qt's largest widget size stands for no limit.
    if (!on) return QWIDGETSIZE_MAX;
    return on->availableGeometry().height() - frameHeight(sheet);
}

void keepOnScreen(QWidget& sheet, int tall) {
    const QScreen* on = sheet.screen();
    if (!sheet.isVisible() || !on) return;
    const QRect room = on->availableGeometry();
    // The window system may not have taken the new height yet: the frame as it will be.
    QRect frame = sheet.frameGeometry();
    // Swaps the old content height for the new: a 630 frame around a 600 sheet growing to 800
    // becomes 830.
    frame.setHeight(frame.height() - sheet.height() + tall);
    QPoint shift;
    if (frame.bottom() > room.bottom()) shift.ry() = room.bottom() - frame.bottom();
    // Checked last, so a sheet too tall for the room keeps its top visible.
    if (frame.top() + shift.y() < room.top()) shift.ry() = room.top() - frame.top();
    if (!shift.isNull()) sheet.move(sheet.pos() + shift);
}

}  // namespace wendle::SheetRoom
