#pragma once
#include <QList>
#include <QUrl>

// The desktop's file manager, reached through its org.freedesktop.FileManager1 D-Bus
// service on the session bus; where no such service answers, the desktop's default
// handler opens the folder (nothing can be selected then). Paths travel as file URIs
// in D-Bus arguments and never through a shell.
namespace FileManager {

inline constexpr const char* kService = "org.freedesktop.FileManager1";
inline constexpr const char* kPath = "/org/freedesktop/FileManager1";
inline constexpr const char* kInterface = "org.freedesktop.FileManager1";

// Opens one window per folder.
void showFolders(const QList<QUrl>& folders);
// Opens the items' folder with the items selected.
void showItems(const QList<QUrl>& items);
// Opens a plain folder as a window and reveals anything else in its folder.
void show(const QUrl& location);

}  // namespace FileManager
