#pragma once
#include <QList>
#include <QStringList>
#include <QUrl>
#include <functional>

// The desktop's file manager, reached through its org.freedesktop.FileManager1 D-Bus
// service on the session bus. Where no such service answers, the opener set by the
// program opens the folder (nothing can be selected then); until one is set, nothing
// opens. Paths travel as file URIs in D-Bus arguments and never through a shell.
namespace FileManager {

inline constexpr const char* kService = "org.freedesktop.FileManager1";
inline constexpr const char* kPath = "/org/freedesktop/FileManager1";
inline constexpr const char* kInterface = "org.freedesktop.FileManager1";

// Each says whether the file manager, or else the opener, took what it was
// given: false when nothing will open.
// Opens one window per folder.
bool showFolders(const QList<QUrl>& folders);
// Opens the items' folder with the items selected.
bool showItems(const QList<QUrl>& items);
// Opens a plain folder as a window and reveals anything else in its folder.
bool show(const QUrl& location);

// The folder a location lies in, as a URL with its closing slash.
QUrl parentFolder(const QUrl& url);
// A folder as the user knows it: its own name.
QString folderName(const QUrl& folder);
// What the user is told of folders that did not open: one of two or more
// ("The file manager didn't open Ann & Bo."), or every one of them ("No file
// manager answered, so 100CANON and Ann & Bo didn't open.").
QString didNotOpen(const QString& folder);
QString notOpened(const QStringList& folders);

// The desktop's default handler for a location (a folder, a web page). The
// program sets it once it has a desktop (veskar: QDesktopServices::openUrl); an
// empty function leaves it unset. It may be called from any thread that opens.
// It answers whether the desktop took the location.
using Opener = std::function<bool(const QUrl&)>;
void setOpener(Opener opener);
// Hands the location to the opener; false when none is set or it did not take it.
bool open(const QUrl& location);

}  // namespace FileManager
