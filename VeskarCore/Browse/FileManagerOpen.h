#pragma once
#include <QSet>
#include <QString>
#include <QUrl>

// How one location is shown in the file manager: a plain folder opens as a window of
// its own; everything else (files, links, bundles, odd names, what cannot be read) is
// revealed, that is selected inside a window of its enclosing folder. Also whether a
// link may be handed to the web browser. Nothing here opens anything.
namespace FileManagerOpen {

enum class Action { window, reveal };

// Lower-case name endings of bundles, which are revealed rather than opened.
const QSet<QString>& bundleEndings();

// Asks the file system whether the location is a package: on this system nothing on
// disk is one, and a location that cannot be read counts as one.
Action action(const QUrl& url);
Action action(const QUrl& url, bool isPackage);

// True only for an https link with a host.
bool isWebPage(const QUrl& url);

}  // namespace FileManagerOpen
