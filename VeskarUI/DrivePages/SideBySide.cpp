#include "VeskarUI/DrivePages/SideBySide.h"

#include "VeskarModel/FileManager.h"
#include "VeskarModel/Hooks.h"
#include "VeskarUI/WindowPlacer.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <memory>

namespace SideBySide {

namespace {

QScreen* chosenScreen(const QString& name) {
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!name.isEmpty()) {
        for (QScreen* s : screens)
            if (s->name() == name) return s;
    }
    if (QWidget* active = QApplication::activeWindow(); active && active->screen()) return active->screen();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->isVisible() && w->isWindow() && w->screen()) return w->screen();
    }
    if (QScreen* primary = QGuiApplication::primaryScreen()) return primary;
    return screens.isEmpty() ? nullptr : screens.first();
}

// The screen whose frame starts at the origin of the desktop, else the first.
QScreen* originScreen() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    for (QScreen* s : screens)
        if (s->geometry().topLeft() == QPoint(0, 0)) return s;
    return screens.isEmpty() ? nullptr : screens.first();
}

// Opens one window (the items revealed, else the folder) and places the
// window that came of it; true when placed.
bool openAndPlace(const QUrl& folder, const QList<QUrl>& items, const std::array<int, 4>& bounds,
                  WindowPlacer& placer) {
    const WindowPlacer::Snapshot before = placer.snapshot();
    if (items.isEmpty())
        FileManager::showFolders({folder.adjusted(QUrl::StripTrailingSlash)});
    else
        FileManager::showItems(items);
    return placer.placeNewWindow(before, bounds);
}

}  // namespace

QString couldNotArrange(const QString& reason) {
    return QStringLiteral("The file manager couldn't arrange the windows (") + reason +
           QStringLiteral("), so they opened normally.");
}

std::optional<QString> arrangeFileManagerWindows(const std::optional<OpenBoth::Window>& left,
                                                 const std::optional<QUrl>& right, const QString& screenName) {
    if (!left && !right) return std::nullopt;
    QScreen* screen = chosenScreen(screenName);
    QScreen* primary = originScreen();
    if (!screen || !primary) return noScreen;
    // The halves take the visible area with its origin at the bottom left of the primary screen.
    const QRect visible = screen->availableGeometry();
    const double primaryHeight = primary->geometry().height();
    const QRectF fromBottom(visible.x(), primaryHeight - (visible.y() + visible.height()), visible.width(),
                            visible.height());
    auto placer = std::make_shared<WindowPlacer>();
    if (!placer->available()) {
        const bool wayland = qgetenv("XDG_SESSION_TYPE") == "wayland";
        return couldNotArrange(wayland ? QStringLiteral("a Wayland session has no X11 display to place them on")
                                       : QStringLiteral("there is no X11 display to place them on"));
    }
    // The bus calls and the wait for each new window happen on the file
    // manager's thread, in order with the folders shown before. Windows that open
    // but are not placed in time stay where they are: opening them again would
    // show each twice.
    ModelHooks::askFileManager([left, right, halves = OpenBoth::halves(fromBottom, primaryHeight), placer] {
        openWindows(left, right, halves, *placer);
    });
    return std::nullopt;
}

int openWindows(const std::optional<OpenBoth::Window>& left, const std::optional<QUrl>& right,
                const OpenBoth::Halves& halves, WindowPlacer& placer) {
    int placed = 0;
    if (left) {
        const QList<QUrl> items(left->select.begin(), left->select.end());
        placed += openAndPlace(left->folder, items, halves.left, placer) ? 1 : 0;
    }
    if (right) placed += openAndPlace(*right, {}, halves.right, placer) ? 1 : 0;
    return placed;
}

QString builtInScreen() {
    for (QScreen* s : QGuiApplication::screens()) {
        const QString name = s->name();
        for (const char* prefix : {"eDP", "LVDS", "DSI"})
            if (name.startsWith(QLatin1String(prefix), Qt::CaseInsensitive)) return name;
    }
    return {};
}

}  // namespace SideBySide
