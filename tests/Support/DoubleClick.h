#pragma once
#include <QPoint>
#include <QTest>
#include <QWidget>

// A double click as a real pointer makes it: press, release, the double
// click, release. QTest's own double click on a widget sends the second press
// alone and leaves the button held, so every later pointer move in the
// program is taken for a drag.
inline void doubleClick(QWidget* widget, Qt::MouseButton button = Qt::LeftButton, Qt::KeyboardModifiers modifiers = {},
                        QPoint at = {}) {
    QTest::mouseClick(widget, button, modifiers, at);
    QTest::mouseDClick(widget, button, modifiers, at);
    QTest::mouseRelease(widget, button, modifiers, at);
}
