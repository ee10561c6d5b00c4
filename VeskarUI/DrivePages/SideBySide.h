#pragma once
#include "VeskarCore/Browse/OpenBoth.h"

#include <QString>
#include <QUrl>
#include <optional>

class WindowPlacer;

// Two file-manager windows side by side on one screen: a folder on the left
// (some of its files selected) and another folder on the right. The windows go
// to the file manager as file URIs over D-Bus (or to the desktop's opener) and
// are placed by the window placer; no script and no shell is involved, so a
// folder's name is never read as a command.
namespace SideBySide {

inline const QString noScreen = QStringLiteral("Couldn't find a screen for the file manager windows.");
// "The file manager couldn't arrange the windows (<reason>), so they opened normally."
QString couldNotArrange(const QString& reason);

// Opens and places the windows on the halves of the named screen (empty: the
// screen of the program's active window, else of its first window, else the
// primary screen). Nothing when they are being opened and placed (on the file
// manager's own thread; this returns at once) or when there was nothing to open.
// Otherwise nothing was opened and the sentence says why; the caller then opens
// them plainly.
std::optional<QString> arrangeFileManagerWindows(const std::optional<OpenBoth::Window>& left,
                                                 const std::optional<QUrl>& right, const QString& screen);

// Opens the windows through the file manager, the left one first (its selection
// revealed, else its folder), each placed on its half where `placer` can; the
// number placed.
int openWindows(const std::optional<OpenBoth::Window>& left, const std::optional<QUrl>& right,
                const OpenBoth::Halves& halves, WindowPlacer& placer);

// The name of the built-in display (an eDP, LVDS or DSI connector) when one is connected, else empty.
QString builtInScreen();

}  // namespace SideBySide
