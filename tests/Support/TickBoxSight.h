#pragma once
// How plainly a tick box's box stands out from the window behind it.
#include <QCheckBox>
#include <QImage>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>
#include <cstdlib>

// The largest difference in grey between a pixel of the box's edge, as the
// tick box draws itself, and its window colour: near 0, an empty box cannot
// be told from the window around it.
inline int tickBoxEdgeContrast(QCheckBox& tick) {
    QStyleOptionButton option;
    option.initFrom(&tick);
    const QRect box = tick.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, &tick);
    const QImage drawn = tick.grab().toImage();
    const int window = qGray(tick.palette().color(QPalette::Window).rgb());
    const qreal scale = drawn.devicePixelRatio();
    int most = 0;
    const auto look = [&](int x, int y) {
        const QPoint at(int(x * scale), int(y * scale));
        if (drawn.rect().contains(at)) most = std::max(most, std::abs(qGray(drawn.pixel(at)) - window));
    };
    for (int x = box.left(); x <= box.right(); ++x) {
        look(x, box.top());
        look(x, box.bottom());
    }
    for (int y = box.top(); y <= box.bottom(); ++y) {
        look(box.left(), y);
        look(box.right(), y);
    }
    return most;
}
