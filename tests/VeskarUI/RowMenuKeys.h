#pragma once
// The keys that open a row's menu, pressed on a row view as the user presses
// them, and the place of the menu they open.
#include "Harness.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QWindow>
#include <functional>

namespace row_menu_keys {

// How a row menu is asked for from the keyboard: the Menu key as an X11 or
// Wayland desktop delivers it (a keyboard menu request to the window, which
// Qt hands to the focus widget, then the key itself), the bare key as other
// platforms deliver it, and Shift+F10.
enum class Way { desktopMenuKey, bareMenuKey, shiftF10 };

struct WayCase {
    Way way;
    const char* what;
};

inline constexpr WayCase ways[] = {
    {Way::desktopMenuKey, "the Menu key, with the desktop's menu request"},
    {Way::bareMenuKey, "the Menu key alone"},
    {Way::shiftF10, "Shift+F10"},
};

// The menus on the screen.
inline QList<QMenu*> shownMenus() {
    QList<QMenu*> out;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (auto* menu = qobject_cast<QMenu*>(w); menu && menu->isVisible()) out << menu;
    }
    return out;
}

// Asks the focused view's window for its menu the given way and waits for a
// menu to show; none when none shows. The desktop's request alone must open
// it: the key that follows it finds the menu open.
inline QMenu* askForMenu(QAbstractItemView* view, Way way) {
    QWindow* window = view->window()->windowHandle();
    const auto shown = [] { return runUntil([] { return !shownMenus().isEmpty(); }); };
    switch (way) {
    case Way::desktopMenuKey: {
        QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(), QPoint());
        QCoreApplication::sendEvent(window, &request);
        if (!shown()) return nullptr;
        QTest::keyClick(window, Qt::Key_Menu);
        QCoreApplication::processEvents();
        break;
    }
    case Way::bareMenuKey:
        QTest::keyClick(window, Qt::Key_Menu);
        break;
    case Way::shiftF10:
        QTest::keyClick(window, Qt::Key_F10, Qt::ShiftModifier);
        break;
    }
    return shown() ? shownMenus().front() : nullptr;
}

// A row's rectangle on the screen.
inline QRect rowOnScreen(const QAbstractItemView* view, const QModelIndex& row) {
    const QRect r = view->visualRect(row);
    return {view->viewport()->mapToGlobal(r.topLeft()), r.size()};
}

// Closes every menu shown and lets them go.
inline void closeMenus() {
    for (QMenu* menu : shownMenus()) menu->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Asks for the current row's menu every way in turn: each time exactly one
// menu shows, named `name`, its corner on that row; `use` is given it before
// it closes.
inline void expectEveryWayOpensOnTheRow(QAbstractItemView* view, const QModelIndex& row, const QString& name,
                                        const std::function<void(QMenu*)>& use = {}) {
    ASSERT_EQ(view->currentIndex(), row);
    for (const WayCase& c : ways) {
        SCOPED_TRACE(c.what);
        // The keyboard on the view, as it is again once an earlier menu has closed.
        view->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view->window()));
        view->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), view);
        QMenu* menu = askForMenu(view, c.way);
        ASSERT_NE(menu, nullptr) << "no menu";
        EXPECT_EQ(menu->objectName(), name);
        EXPECT_EQ(shownMenus().size(), 1);
        const QRect place = rowOnScreen(view, row);
        EXPECT_TRUE(place.contains(menu->pos())) << "the menu at " << menu->pos().x() << "," << menu->pos().y()
                                                 << ", the row at " << place.y() << " to " << place.bottom();
        if (use) use(menu);
        closeMenus();
    }
}

}  // namespace row_menu_keys
