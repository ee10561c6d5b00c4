#pragma once
// The set-up window as the program makes it, for the folder set-up's view
// tests: a window whose content is the set-up view, shown and active.
#include "VeskarUI/Kit/CapsuleMenu.h"
#include "VeskarUI/Setup/FolderSetupView.h"
#include "VeskarUI/Setup/QuestionsStep.h"
#include "VeskarUI/Setup/SetupWindowView.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

struct SetupWindow {
    QWidget window;
    SetupWindowView* view;
    explicit SetupWindow(AppModel& m) {
        auto* layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSizeConstraint(QLayout::SetFixedSize);
        view = new SetupWindowView(m, &window);
        layout->addWidget(view);
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
    }
    FolderSetupView* wizard() const { return view->folderSetupView(); }
    template <class T>
    T* step() const {
        return wizard() ? qobject_cast<T*>(wizard()->step()) : nullptr;
    }
    QuestionsStep* questions() const { return step<QuestionsStep>(); }
    // The page shown, as the type asked for (none when another page shows).
    template <class T>
    T* page() const {
        return questions() ? qobject_cast<T*>(questions()->page()) : nullptr;
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClick(target, k, mods);
        QCoreApplication::processEvents();
    }
    void type(const QString& text) {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &window;
        QTest::keyClicks(target, text);
        QCoreApplication::processEvents();
    }
};

// Chooses an item of a capsule menu: opened by a click, or by Space from the
// keyboard; the item is picked in the open menu and taken with Return.
inline void chooseInMenu(CapsuleMenu* menu, const QString& label, bool byKeyboard = false) {
    bool found = false;
    QTimer::singleShot(0, [&] {
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!popup) return;
        for (QAction* a : popup->actions()) {
            if (a->text() != label) continue;
            found = true;
            popup->setActiveAction(a);
        }
        QTest::keyClick(popup, found ? Qt::Key_Return : Qt::Key_Escape);
    });
    if (byKeyboard) {
        menu->setFocus(Qt::TabFocusReason);
        QTest::keyClick(menu, Qt::Key_Space);
    } else {
        QTest::mouseClick(menu, Qt::LeftButton);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(found) << label.toStdString();
}
