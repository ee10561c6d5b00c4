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

// A rectangle of the screen's in the screen's own pixels, where X11 places
// windows: Qt gives screens in device-independent pixels, keeping a screen's
// corner where it is and scaling what lies beyond it by its pixel ratio (2 on
// a screen scaled 2×, whose geometry Qt gives at half its pixels).
QRectF inPixels(const QScreen& screen, const QRect& area) {
    const double ratio = screen.devicePixelRatio();
    const QPointF corner = screen.geometry().topLeft();
    return QRectF(corner + (QPointF(area.topLeft()) - corner) * ratio, QSizeF(area.size()) * ratio);
}

// Opens one window (the items revealed, else the folder) and places the
// window that came of it, unless nothing took it.
void openAndPlace(const QUrl& folder, const QList<QUrl>& items, const std::array<int, 4>& bounds,
                  WindowPlacer& placer, const std::function<bool()>& stopped, Opened& done) {
    const WindowPlacer::Snapshot before = placer.snapshot();
    const bool took = items.isEmpty() ? FileManager::showFolders({folder.adjusted(QUrl::StripTrailingSlash)})
                                      : FileManager::showItems(items);
    if (!took) {
        done.missing << FileManager::folderName(folder);
        return;
    }
    ++done.opened;
    if (placer.placeNewWindow(before, bounds, std::chrono::milliseconds(3000), stopped)) ++done.placed;
}

}  // namespace

QString couldNotArrange(const QString& reason) {
    return QStringLiteral("The file manager couldn't arrange the windows (") + reason +
           QStringLiteral("), so they opened normally.");
}

QString notPlacedInTime() { return couldNotArrange(QStringLiteral("they didn't appear in time to be placed")); }


WindowArrangement arrangeFileManagerWindows(const std::optional<OpenBoth::Window>& left,
                                            const std::optional<QUrl>& right, const QString& screenName) {
    if (!left && !right) return {};
    QScreen* screen = chosenScreen(screenName);
    QScreen* primary = originScreen();
    if (!screen || !primary) return {noScreen, {}};
    // The halves take the visible area with its origin at the bottom left of the primary screen.
    const QRectF visible = inPixels(*screen, screen->availableGeometry());
    const double primaryHeight = inPixels(*primary, primary->geometry()).height();
    const QRectF fromBottom(visible.x(), primaryHeight - (visible.y() + visible.height()), visible.width(),
                            visible.height());
    // Without an X11 display the windows still open, where the file manager puts them.
    auto placer = std::make_shared<WindowPlacer>();
    std::optional<QString> unplaceable;
    if (!placer->available()) {
        const bool wayland = qgetenv("XDG_SESSION_TYPE") == "wayland";
        unplaceable = couldNotArrange(wayland ? QStringLiteral("a Wayland session has no X11 display to place them on")
                                              : QStringLiteral("there is no X11 display to place them on"));
    }
    // The bus calls and the wait for each new window happen off the caller's
    // thread (the file manager's own, in order with the folders shown before).
    // X11 tells of no window by the program that asked for it, so each new
    // top-level window is looked for every 50 ms. Windows that open but are not
    // placed in time stay where they are: opening them again would show each twice.
    // A window that nothing took is named: the user is never told it opened.
    const int wanted = (left ? 1 : 0) + (right ? 1 : 0);
    return {std::nullopt,
            [left, right, halves = OpenBoth::halves(fromBottom, primaryHeight), placer, wanted,
             unplaceable](const WorkContext& work) -> std::optional<QString> {
                const Opened done = openWindows(left, right, halves, *placer, [work] { return work.stopRequested(); });
                if (work.stopRequested()) return std::nullopt;
                if (done.opened == 0) return FileManager::notOpened(done.missing);
                if (!done.missing.isEmpty()) return FileManager::didNotOpen(done.missing.first());
                if (unplaceable) return unplaceable;
                if (done.placed == wanted) return std::nullopt;
                return notPlacedInTime();
            }};
}

Opened openWindows(const std::optional<OpenBoth::Window>& left, const std::optional<QUrl>& right,
                   const OpenBoth::Halves& halves, WindowPlacer& placer, const std::function<bool()>& stopped) {
    Opened done;
    if (left) {
        const QList<QUrl> items(left->select.begin(), left->select.end());
        openAndPlace(left->folder, items, halves.left, placer, stopped, done);
    }
    if (right && !(stopped && stopped())) openAndPlace(*right, {}, halves.right, placer, stopped, done);
    return done;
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
