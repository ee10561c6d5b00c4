#pragma once
#include "VeskarCore/Browse/OpenBoth.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>
#include <vector>

// The text of a script that opens up to two file-manager windows, a card window on the
// left (selecting files) and a drive window on the right, each sized to one half of a
// screen; and the check every script must pass before it is run.
namespace FileManagerScript {

// A quoted path: backslashes doubled, then double quotes preceded by a backslash.
QString quoted(const QString& path);
// The inverse of quoted() for the text between the quotes.
QString unquoted(const QString& text);
// The file-system path of a file URL, without a trailing slash.
QString pathOf(const QUrl& url);

QString make(const std::optional<OpenBoth::Window>& left, const std::optional<QUrl>& right,
             const std::vector<int>& leftBounds, const std::vector<int>& rightBounds);

// True when the script is one make() could have written and every path in it, resolved
// through its links, lies under a volume root, under one of the folders on this computer
// that stand in for drives, or is or lies directly inside one of `computerFolders`.
// `computerRoots` are the paths of those stand-in folders.
bool isSafe(const QString& script, const QStringList& computerFolders, const QStringList& computerRoots);
// The same with the stand-in folders in use now (ComputerFolders::roots).
bool isSafe(const QString& script, const QStringList& computerFolders);

}  // namespace FileManagerScript
