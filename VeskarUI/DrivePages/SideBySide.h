#pragma once
#include "VeskarCore/Browse/OpenBoth.h"
#include "VeskarModel/Hooks.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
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
// The same, for windows that opened but did not appear in time to be placed.
QString notPlacedInTime();

// Sets the windows up for the halves of the named screen (empty: the screen of
// the program's active window, else of its first window, else the primary
// screen), reading the screens on the calling thread (the GUI thread). Nothing
// to open: neither refused nor placing. Refused (no screen): nothing was
// opened, the sentence says why, and the caller opens them plainly. Otherwise
// its `place`, run off the GUI thread, opens them and places them where there
// is an X11 display (WindowArrangement); its sentence names a folder nothing
// opened, or says why the windows that opened were not placed.
WindowArrangement arrangeFileManagerWindows(const std::optional<OpenBoth::Window>& left,
                                            const std::optional<QUrl>& right, const QString& screen);

// Opens the windows through the file manager, the left one first (its selection
// revealed, else its folder), each placed on its half where `placer` can.
// Waits for each window (up to 3 s) unless `stopped` says so, or nothing took it.
struct Opened {
    int opened = 0;  // the windows the file manager (or the desktop) took
    int placed = 0;
    QStringList missing;  // the names of the folders nothing took, left first
};
Opened openWindows(const std::optional<OpenBoth::Window>& left, const std::optional<QUrl>& right,
                const OpenBoth::Halves& halves, WindowPlacer& placer, const std::function<bool()>& stopped = {});

// The name of the built-in display (an eDP, LVDS or DSI connector) when one is connected, else empty.
QString builtInScreen();

}  // namespace SideBySide
