/*
 * Tries the desktop's file manager over D-Bus first, and opens folders through QDesktopServices
 * when call() returns false. show() passes its one location to showFolders() or showItems(), and
 * both block the calling thread while they wait for the reply.
 */
#include "VeskarUI/FileManager.h"

#include "VeskarCore/Browse/FinderOpen.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QStringList>

namespace FileManager {

namespace {

constexpr int kCallTimeoutMs = 10000;

// False without a session bus, on an error reply or after the time-out; the callers then fall
// back.
bool call(const char* method, const QList<QUrl>& urls) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QStringList uris;
    for (const QUrl& u : urls) uris << u.toString(QUrl::FullyEncoded);
    QDBusMessage msg = QDBusMessage::createMethodCall(kService, kPath, kInterface, QString::fromLatin1(method));
    msg << uris << QString();  // no start-up notification id
    const QDBusMessage reply = bus.call(msg, QDBus::Block, kCallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

QUrl parentFolder(const QUrl& url) {
    return url.adjusted(QUrl::StripTrailingSlash).adjusted(QUrl::RemoveFilename);
}

}  // namespace

void showFolders(const QList<QUrl>& folders) {
    if (folders.isEmpty() || call("ShowFolders", folders)) return;
    for (const QUrl& f : folders) QDesktopServices::openUrl(f);
}

void showItems(const QList<QUrl>& items) {
    if (items.isEmpty() || call("ShowItems", items)) return;
    // Items that share a folder open it once: /a/x and /a/y give /a/ alone.
    QList<QUrl> opened;
    for (const QUrl& item : items) {
        const QUrl folder = parentFolder(item);
        if (!opened.contains(folder)) {
            opened << folder;
            QDesktopServices::openUrl(folder);
        }
    }
}

void show(const QUrl& location) {
    if (FinderOpen::action(location) == FinderOpen::Action::window)
        showFolders({location});
    else
        showItems({location});
}

}  // namespace FileManager
