/*
 * Plays the watcher and host side of the tray protocol and keeps a history of what each item
 * showed. Registration adds an entry, subscribes to the item's change signals and starts a first
 * read of both properties; each later signal leads through changed() to new reads. Replies arrive
 * asynchronously and are added to the entry in the finished handler. The mutex guards the entries
 * and the unread sets, and is not held while a call is sent.
 */
#include "FakeStatusWatcher.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QtEndian>

namespace {

const QString itemPath = QStringLiteral("/StatusNotifierItem");
const QString itemInterface = QStringLiteral("org.kde.StatusNotifierItem");

// An a(iiay) of pixmaps, each ARGB32 in network byte order: the largest.
QImage largestPixmap(const QDBusArgument& arg) {
    QImage best;
    arg.beginArray();
    while (!arg.atEnd()) {
        int w = 0, h = 0;
        QByteArray bytes;
        arg.beginStructure();
        arg >> w >> h >> bytes;
        arg.endStructure();
        // Tested after endStructure(), so a skipped entry is still read to its end. A 22 x 22
        // pixmap needs 1936 bytes. Size is judged by width alone, and the first of equal widths
        // stays; with no usable entry the result is a null image.
        if (w <= 0 || h <= 0 || bytes.size() < qsizetype(w) * h * 4 || w <= best.width()) continue;
        QImage image(w, h, QImage::Format_ARGB32);
        const auto* pixels = reinterpret_cast<const quint32*>(bytes.constData());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) image.setPixel(x, y, qFromBigEndian(pixels[y * w + x]));
        // The bytes FF 10 20 30 have become the pixel 0xFF102030, opaque, whatever the host's byte
        // order.
        best = image;
    }
    arg.endArray();
    return best;
}

}  // namespace

FakeStatusWatcher::FakeStatusWatcher()
    : FakeBusService(QStringLiteral("fake-status-watcher"), QStringLiteral("org.kde.StatusNotifierWatcher"),
                     QStringLiteral("/StatusNotifierWatcher"),
                     QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties) {}

// Stopped here, while the mutex and the entries that the slots use still exist.
FakeStatusWatcher::~FakeStatusWatcher() { stop(); }

std::vector<FakeStatusWatcher::Item> FakeStatusWatcher::items() const {
    std::lock_guard lock(mutex_);
    return items_;
}

QStringList FakeStatusWatcher::registeredItems() const {
    std::lock_guard lock(mutex_);
    QStringList out;
    // Items that left are passed over here but stay in items(), so their history can still be
    // checked.
    for (const Item& i : items_)
        if (!i.left) out << i.service;
    return out;
}

// Call with the mutex held, and drop the pointer before releasing it: a push_back may move the
// entries. A name that left is not found, so registering it again starts a new entry.
FakeStatusWatcher::Item* FakeStatusWatcher::find(const QString& service) {
    for (Item& i : items_)
        if (i.service == service && !i.left) return &i;
    return nullptr;
}

// Nothing to record: hostRegistered() is true from the start.
void FakeStatusWatcher::RegisterStatusNotifierHost(const QString&) {}

void FakeStatusWatcher::RegisterStatusNotifierItem(const QString& service) {
    QDBusConnection bus(connectionName());
    {
        std::lock_guard lock(mutex_);
        if (find(service)) return;
        items_.push_back({service, {}, {}, {}, false});
    }
    // One watcher, made at the first registration, serves all items.
    if (!leaving_) {
        leaving_ = new QDBusServiceWatcher(this);
        leaving_->setConnection(bus);
        leaving_->setWatchMode(QDBusServiceWatcher::WatchForUnregistration);
        connect(leaving_, &QDBusServiceWatcher::serviceUnregistered, this, [this](const QString& gone) {
            std::lock_guard lock(mutex_);
            if (Item* i = find(gone)) i->left = true;
        });
    }
    leaving_->addWatchedService(service);
    // Subscribed before the first reads, so a change announced while they are under way leads to
    // another read.
    bus.connect(service, itemPath, itemInterface, QStringLiteral("NewIcon"), this, SLOT(iconChanged()));
    bus.connect(service, itemPath, itemInterface, QStringLiteral("NewToolTip"), this, SLOT(toolTipChanged()));
    readIcon(service);
    readToolTip(service);
}

void FakeStatusWatcher::iconChanged() { changed(Read::Icon); }

void FakeStatusWatcher::toolTipChanged() { changed(Read::ToolTip); }

// As a panel's host does: what the item says changed is read again, and so is
// what could not be read the last time, now that the item is speaking.
void FakeStatusWatcher::changed(Read what) {
    // The slots are not told which item spoke, so every registered item is read: with two items, a
    // NewIcon from one adds an icon to the history of both.
    for (const QString& service : registeredItems()) {
        bool icon = what == Read::Icon, toolTip = what == Read::ToolTip;
        {
            std::lock_guard lock(mutex_);
            icon = icon || unreadIcons_.contains(service);
            toolTip = toolTip || unreadToolTips_.contains(service);
        }
        if (icon) readIcon(service);
        if (toolTip) readToolTip(service);
    }
}

// Asks the item for one of its properties without waiting on it: the item
// may be busy (registering, say) and answers when it can. A read that fails
// is marked unread, to be tried again at the item's next change signal.
void FakeStatusWatcher::read(const QString& service, Read what) {
    QDBusMessage get = QDBusMessage::createMethodCall(service, itemPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << itemInterface << (what == Read::Icon ? QStringLiteral("IconPixmap") : QStringLiteral("ToolTip"));
    auto* pending = new QDBusPendingCallWatcher(QDBusConnection(connectionName()).asyncCall(get), this);
    connect(pending, &QDBusPendingCallWatcher::finished, this, [this, service, what](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusPendingReply<QDBusVariant> reply = *call;
        std::lock_guard lock(mutex_);
        QSet<QString>& unread = what == Read::Icon ? unreadIcons_ : unreadToolTips_;
        // Looked up again, as the item may have left since the call was sent. Its failure is then
        // not noted, and its answer is dropped.
        Item* i = find(service);
        if (reply.isError()) {
            if (i) unread.insert(service);
            return;
        }
        unread.remove(service);
        if (!i) return;
        const QDBusArgument arg = reply.value().variant().value<QDBusArgument>();
        if (what == Read::Icon) {
            // Stored even when null, so there is one entry for each answered read.
            i->icons.push_back(largestPixmap(arg));
            noteShown(*i);
            return;
        }
        // (s icon name, a(iiay) pixmaps, s title, s text)
        QString iconName, title, text;
        arg.beginStructure();
        arg >> iconName;
        // Called to move `arg` past the pixmaps, so that the title is next; the image itself is
        // not used.
        largestPixmap(arg);
        arg >> title >> text;
        arg.endStructure();
        i->toolTips << title;
        noteShown(*i);
    });
}

void FakeStatusWatcher::noteShown(Item& item) {
    // Nothing is shown until both kinds have been read. Icon A, then title T, gives (T, A); a
    // later icon B adds (T, B), pairing the new value with the latest of the other kind.
    if (item.icons.empty() || item.toolTips.isEmpty()) return;
    item.shown.push_back({item.toolTips.back(), item.icons.back()});
}

void FakeStatusWatcher::readIcon(const QString& service) { read(service, Read::Icon); }

void FakeStatusWatcher::readToolTip(const QString& service) { read(service, Read::ToolTip); }
