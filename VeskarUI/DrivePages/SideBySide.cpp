#include "VeskarUI/DrivePages/SideBySide.h"

#include "VeskarCore/Browse/FileManagerScript.h"
#include "VeskarUI/ScriptRunner.h"
#include "VeskarUI/WindowPlacer.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>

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

std::vector<int> asVector(const std::array<int, 4>& a) { return {a.begin(), a.end()}; }

}  // namespace

QString couldNotArrange(const QString& reason) {
    return QStringLiteral("The file manager couldn't arrange the windows (") + reason +
           QStringLiteral("), so they opened normally.");
}

std::optional<QString> arrangeFileManagerWindows(const std::optional<OpenBoth::Window>& left,
                                            const std::optional<QUrl>& right, const QString& screenName,
                                            const QStringList& computerFolders) {
    if (!left && !right) return std::nullopt;
    QScreen* screen = chosenScreen(screenName);
    QScreen* primary = originScreen();
    if (!screen || !primary) return noScreen;
    // The halves take the visible area with its origin at the bottom left of the primary screen.
    const QRect visible = screen->availableGeometry();
    const double primaryHeight = primary->geometry().height();
    const QRectF fromBottom(visible.x(), primaryHeight - (visible.y() + visible.height()), visible.width(),
                            visible.height());
    const OpenBoth::Halves halves = OpenBoth::halves(fromBottom, primaryHeight);
    const QString script = FileManagerScript::make(left, right, asVector(halves.left), asVector(halves.right));
    if (!FileManagerScript::isSafe(script, computerFolders)) return unexpectedScript;
    const std::vector<ScriptRunner::Window> windows = ScriptRunner::read(script);
    if (windows.empty()) return couldNotArrange(QStringLiteral("no window could be read from its script"));
    WindowPlacer placer;
    if (!placer.available()) {
        const bool wayland = qgetenv("XDG_SESSION_TYPE") == "wayland";
        return couldNotArrange(wayland ? QStringLiteral("a Wayland session has no X11 display to place them on")
                                       : QStringLiteral("there is no X11 display to place them on"));
    }
    // Windows that open but are not placed in time stay where they are: opening
    // them again would show each twice.
    ScriptRunner::open(windows, placer);
    return std::nullopt;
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
