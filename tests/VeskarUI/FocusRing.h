#pragma once
// Whether a control reached by Tab is drawn differently from the same control
// without the keyboard: it shows a keyboard user where the keyboard is.
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// Puts `control` under a field in a window of its own, takes the keyboard to
// the field, then Tab on to the control; true when the control's picture changed.
inline bool ringShowsOnTab(QWidget* control) {
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* before = new QLineEdit(&window);
    column->addWidget(before);
    control->setParent(&window);
    column->addWidget(control);
    window.show();
    if (!QTest::qWaitForWindowActive(&window)) return false;
    before->setFocus(Qt::OtherFocusReason);
    const QImage plain = control->grab().toImage();
    QTest::keyClick(before, Qt::Key_Tab);
    const bool reached = QApplication::focusWidget() == control;
    const QImage ringed = control->grab().toImage();
    control->setParent(nullptr);
    return reached && plain != ringed;
}
