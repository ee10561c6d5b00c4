/*
 * Turns a file-manager script into window records with read(), then opens and places them with
 * open(); run() puts the safety check in front of both. Reading touches nothing on the desktop, so
 * its result can be compared or inspected by itself.
 */
#include "VeskarUI/ScriptRunner.h"

#include "VeskarCore/Browse/FileManagerScript.h"
#include "VeskarModel/FileManager.h"
#include "VeskarUI/WindowPlacer.h"

#include <QRegularExpression>

namespace ScriptRunner {

namespace {

QUrl fileURL(const QString& quotedText) { return QUrl::fromLocalFile(FileManagerScript::unquoted(quotedText)); }

}  // namespace

std::vector<Window> read(const QString& script) {
    static const QRegularExpression makeLine(QStringLiteral(
        R"re(^\tset (cardWindow|driveWindow) to make new Finder window to \(POSIX file "((?:[^"\\]|\\["\\])*)" as alias\)$)re"));
    static const QRegularExpression boundsLine(
        QStringLiteral(R"(^\tset bounds of (cardWindow|driveWindow) to \{(-?\d+), (-?\d+), (-?\d+), (-?\d+)\}$)"));
    static const QRegularExpression selectLine(QStringLiteral(R"(^\tselect \{)"));
    // A backslash counts only together with the quote or backslash after it, so an escaped quote
    // inside a path does not end the match.
    static const QRegularExpression item(QStringLiteral(R"re(POSIX file "((?:[^"\\]|\\["\\])*)")re"));

    std::vector<Window> windows;
    // Searches from the back, so a name used twice means its latest window. The pointer holds only
    // until the next push_back.
    const auto named = [&](const QString& name) -> Window* {
        for (auto it = windows.rbegin(); it != windows.rend(); ++it)
            if (it->name == name) return &*it;
        return nullptr;
    };
    for (const QString& line : script.split(u'\n')) {
        if (const auto m = makeLine.match(line); m.hasMatch()) {
            Window w;
            w.name = m.captured(1);
            w.folder = fileURL(m.captured(2));
            windows.push_back(std::move(w));
        } else if (const auto b = boundsLine.match(line); b.hasMatch()) {
            if (Window* w = named(b.captured(1)))
                w->bounds = std::array<int, 4>{b.captured(2).toInt(), b.captured(3).toInt(), b.captured(4).toInt(),
                                               b.captured(5).toInt()};
        } else if (selectLine.match(line).hasMatch() && !windows.empty()) {
            // The file manager selects in the window made last.
            for (auto it = item.globalMatch(line); it.hasNext();) windows.back().select.push_back(fileURL(it.next().captured(1)));
        }
    }
    return windows;
}

int open(const std::vector<Window>& windows, WindowPlacer& placer) {
    int placed = 0;
    for (const Window& w : windows) {
        // The snapshot has to precede the opening, as the placer is handed the state from before
        // this window came up.
        const WindowPlacer::Snapshot before = placer.snapshot();
        // With items to select, `folder` goes unused: only the items are passed on.
        if (w.select.empty())
            FileManager::showFolders({w.folder});
        else
            FileManager::showItems(QList<QUrl>(w.select.begin(), w.select.end()));
        if (w.bounds && placer.placeNewWindow(before, *w.bounds)) ++placed;
    }
    return placed;
}

bool run(const QString& script, const QStringList& computerFolders) {
    // True means the script passed the check; windows that could not be placed do not change it.
    if (!FileManagerScript::isSafe(script, computerFolders)) return false;
    WindowPlacer placer;
    open(read(script), placer);
    return true;
}

}  // namespace ScriptRunner
