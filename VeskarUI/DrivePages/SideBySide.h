#pragma once
#include "VeskarCore/Browse/OpenBoth.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class AppModel;

// Two file-manager windows side by side on one screen: a folder on the left
// (some of its files selected) and another folder on the right.
namespace SideBySide {

inline const QString noScreen = QStringLiteral("Couldn't find a screen for the file manager windows.");
inline const QString unexpectedScript =
    QStringLiteral("Veskar stopped an unexpected file manager script and opened plain windows instead.");
// "The file manager couldn't arrange the windows (<reason>), so they opened normally."
QString couldNotArrange(const QString& reason);

// Opens and places the windows on the halves of the named screen (empty: the
// screen of the program's active window, else of its first window, else the
// primary screen). Nothing when they were placed, when they opened but were not
// placed in time, or when there was nothing to open. Otherwise nothing was
// opened and the sentence says why; the caller then opens them plainly.
// `computerFolders`: folders on this computer the windows may show besides the drives.
std::optional<QString> arrangeFileManagerWindows(const std::optional<OpenBoth::Window>& left,
                                            const std::optional<QUrl>& right, const QString& screen,
                                            const QStringList& computerFolders = {});

// The name of the built-in display (an eDP, LVDS or DSI connector) when one is connected, else empty.
QString builtInScreen();

}  // namespace SideBySide
