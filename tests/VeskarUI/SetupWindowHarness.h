#pragma once
// The set-up window as the program makes it, for tests that click and type at
// the folder set-up: a window whose content is the set-up view.
#include "Application.h"
#include "Harness.h"

#include "VeskarUI/Setup/FolderSetupView.h"
#include "VeskarUI/Setup/QuestionsStep.h"
#include "VeskarUI/Setup/SetupWindowView.h"

#include <QApplication>
#include <QDateTime>
#include <QTest>
#include <QVBoxLayout>

inline Date june2026() { return Date::fromQDateTime(QDateTime(QDate(2026, 6, 1), QTime(12, 0))); }

// Clicks once the layouts have settled, so the click lands on the widget meant.
inline void click(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
    QCoreApplication::processEvents();
    QTest::mouseClick(w, button);
    QCoreApplication::processEvents();
}
inline void dclick(QWidget* w, Qt::MouseButton button = Qt::LeftButton) {
    QCoreApplication::processEvents();
    QTest::mouseDClick(w, button);
    QCoreApplication::processEvents();
}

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
