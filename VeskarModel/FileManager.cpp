/*
 * Asks the desktop's file manager over D-Bus to show locations, and falls back to a replaceable
 * opener. Both showFolders and showItems first try one call for the whole list, and only when it
 * fails open folders one by one. The opener may be swapped from another thread, so its pointer is
 * read and written under a lock.
 */
#include "VeskarModel/FileManager.h"

#include "VeskarCore/Browse/FileManagerOpen.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QStringList>
#include <memory>
#include <mutex>

namespace FileManager {

namespace {

constexpr int kCallTimeoutMs = 10000;

std::mutex openerLock;
std::shared_ptr<const Opener> currentOpener;

bool call(const char* method, const QList<QUrl>& urls) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return false;
    QStringList uris;
    for (const QUrl& u : urls) uris << u.toString(QUrl::FullyEncoded);
    QDBusMessage msg = QDBusMessage::createMethodCall(kService, kPath, kInterface, QString::fromLatin1(method));
    msg << uris << QString();  // no start-up notification id
    // Blocks the calling thread for up to 10 seconds. A timeout or an error reply is not a
    // ReplyMessage, so it gives false and the caller falls back to the opener.
    const QDBusMessage reply = bus.call(msg, QDBus::Block, kCallTimeoutMs);
    return reply.type() == QDBusMessage::ReplyMessage;
}

}  // namespace

QUrl parentFolder(const QUrl& url) {
    // The slash has to go first: "/a/b/" becomes "/a/b" and then "/a/", whereas removing the file
    // name alone would leave "/a/b/".
    return url.adjusted(QUrl::StripTrailingSlash).adjusted(QUrl::RemoveFilename);
}

QString folderName(const QUrl& folder) { return folder.adjusted(QUrl::StripTrailingSlash).fileName(); }

QString didNotOpen(const QString& folder) { return QStringLiteral("The file manager didn't open ") + folder + u'.'; }

QString notOpened(const QStringList& folders) {
    QStringList names = folders;
    names.removeDuplicates();
    return QStringLiteral("No file manager answered, so ") + names.join(QStringLiteral(" and ")) +
           QStringLiteral(" didn't open.");
}

void setOpener(Opener opener) {
    // An empty function becomes a null pointer, so the null test in open() is enough to avoid
    // calling an empty one.
    auto next = opener ? std::make_shared<const Opener>(std::move(opener)) : nullptr;
    std::lock_guard lock(openerLock);
    currentOpener = std::move(next);
}

bool open(const QUrl& location) {
    std::shared_ptr<const Opener> opener;
    {
        std::lock_guard lock(openerLock);
        opener = currentOpener;
    }
    return opener && (*opener)(location);
}

bool showFolders(const QList<QUrl>& folders) {
    if (folders.isEmpty() || call("ShowFolders", folders)) return true;
    bool took = true;
    // open(f) stands before took, so one failure does not short-circuit the folders after it.
    for (const QUrl& f : folders) took = open(f) && took;
    return took;
}

bool showItems(const QList<QUrl>& items) {
    if (items.isEmpty() || call("ShowItems", items)) return true;
    QList<QUrl> opened;
    bool took = true;
    for (const QUrl& item : items) {
        const QUrl folder = parentFolder(item);
        // Items /a/x, /a/y and /b/z open /a/ and /b/ once each.
        if (!opened.contains(folder)) {
            opened << folder;
            took = open(folder) && took;
        }
    }
    return took;
}

bool show(const QUrl& location) {
    if (FileManagerOpen::action(location) == FileManagerOpen::Action::window) return showFolders({location});
    return showItems({location});
}

}  // namespace FileManager
