#include "VeskarModel/DesktopNotifications.h"

#include "VeskarModel/ModelFailure.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusVariant>
#include <QStringList>
#include <QVariantMap>

namespace {

const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The action of an offered notification, beside "default" (a click on it).
const QString kOfferedAction = QStringLiteral("offered");
constexpr int kCallTimeoutMs = 2000;
// A server the bus starts may take a while on a busy desktop.
constexpr int kStartTimeoutMs = 25000;

}  // namespace

DesktopNotifications::DesktopNotifications(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus) {
    // Any sender may emit the signal on the bus: actionInvoked checks that it
    // came from the server that owns the notification service now.
    if (bus_.isConnected())
        bus_.connect(QString(), path, kInterface, QStringLiteral("ActionInvoked"), this,
                     SLOT(actionInvoked(uint, QString)));
}

void DesktopNotifications::actionInvoked(uint id, const QString& action) {
    const bool isDefault = action == QStringLiteral("default");
    if ((!isDefault && action != kOfferedAction) || !calledFromDBus() || !bus_.interface()) return;
    const QDBusReply<QString> owner = bus_.interface()->serviceOwner(service);
    if (!owner.isValid() || owner.value().isEmpty() || owner.value() != message().service()) return;
    for (const auto& [key, offered] : offered_) {
        if (offered == id) {
            const QString chosenKey = key;  // the slot may withdraw it
            emit chosen(chosenKey);
            return;
        }
    }
    if (!isDefault) return;
    for (const auto& [card, posted] : posted_) {
        if (posted == id) {
            const QString clickedCard = card;  // the slot may withdraw it
            emit clicked(clickedCard);
            return;
        }
    }
}

QString DesktopNotifications::escaped(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'&') {
            out += QStringLiteral("&amp;");
        } else if (c == u'<') {
            out += QStringLiteral("&lt;");
        } else if (c == u'>') {
            out += QStringLiteral("&gt;");
        } else {
            out += c;
        }
    }
    return out;
}

bool DesktopNotifications::available() const {
    if (!bus_.isConnected() || !bus_.interface()) return false;
    if (bus_.interface()->isServiceRegistered(service).value()) return true;
    const QDBusReply<QStringList> activatable = bus_.interface()->activatableServiceNames();
    return activatable.isValid() && activatable.value().contains(service);
}

void DesktopNotifications::start(std::function<void(bool running)> done) {
    if (!bus_.isConnected() || !bus_.interface()) {
        done(false);
        return;
    }
    if (bus_.interface()->isServiceRegistered(service).value()) {
        done(true);
        return;
    }
    // The bus answers once the server it started owns the name, or with an
    // error when it has none to start or the server failed.
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("StartServiceByName"));
    ask << service << 0u;
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(ask, kStartTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, done = std::move(done)](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<uint> reply = *w;
        if (reply.isError())
            qCWarning(modelLog) << "notifications: the bus couldn't start a server:" << reply.error().message();
        done(!reply.isError() && bus_.interface()->isServiceRegistered(service).value());
    });
}

bool DesktopNotifications::serverReadsMarkup() {
    if (!markup_) {
        const QDBusMessage ask = QDBusMessage::createMethodCall(service, path, kInterface, QStringLiteral("GetCapabilities"));
        const QDBusReply<QStringList> reply = bus_.call(ask, QDBus::Block, kCallTimeoutMs);
        if (!reply.isValid()) return true;  // not known yet: escaping is the safe reading
        markup_ = reply.value().contains(QStringLiteral("body-markup"));
    }
    return *markup_;
}

void DesktopNotifications::notify(const QString& title, const QString& body, const QString& card, bool quiet) {
    if (!bus_.isConnected()) return;
    const auto before = posted_.find(card);
    const uint32_t replaces = before == posted_.end() ? 0 : before->second;
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(quiet ? 0 : 1));
    if (quiet) hints.insert(QStringLiteral("suppress-sound"), true);
    hints.insert(QStringLiteral("x-veskar-card"), card);
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("veskar"));

    QDBusMessage call = QDBusMessage::createMethodCall(service, path, kInterface, QStringLiteral("Notify"));
    // The program's own icon (installed under the desktop entry's name); the
    // "default" action is a click on the notification itself.
    call << QStringLiteral("Veskar") << replaces << QStringLiteral("veskar") << title
         << (serverReadsMarkup() ? escaped(body) : body)
         << QStringList{QStringLiteral("default"), QStringLiteral("Show")} << hints << int32_t(-1);
    const QDBusReply<uint32_t> reply = bus_.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.isValid() && reply.value() != 0) keep(posted_, card, reply.value());
}

void DesktopNotifications::offer(const QString& title, const QString& body, const QString& key,
                                 const QString& actionTitle) {
    if (!bus_.isConnected()) return;
    const auto before = offered_.find(key);
    const uint32_t replaces = before == offered_.end() ? 0 : before->second;
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(1));
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("veskar"));
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, kInterface, QStringLiteral("Notify"));
    call << QStringLiteral("Veskar") << replaces << QStringLiteral("veskar") << title
         << (serverReadsMarkup() ? escaped(body) : body)
         << QStringList{QStringLiteral("default"), actionTitle, kOfferedAction, actionTitle} << hints << int32_t(-1);
    const QDBusReply<uint32_t> reply = bus_.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.isValid() && reply.value() != 0) keep(offered_, key, reply.value());
}

void DesktopNotifications::keep(std::map<QString, uint32_t>& in, const QString& key, uint32_t id) {
    // The id is this notification's now. A server that started again counts
    // from the beginning, so another card may still hold the id of its
    // notification from before: that one is gone, and a click on this one,
    // or a card's next notification, must not be taken for that card's.
    for (std::map<QString, uint32_t>* map : {&posted_, &offered_}) {
        std::erase_if(*map, [&](const auto& entry) { return entry.second == id && (map != &in || entry.first != key); });
    }
    in[key] = id;
}

void DesktopNotifications::withdraw(const QString& card) {
    auto before = posted_.find(card);
    std::map<QString, uint32_t>* from = &posted_;
    if (before == posted_.end()) {
        before = offered_.find(card);
        from = &offered_;
        if (before == offered_.end()) return;
    }
    const uint32_t id = before->second;
    from->erase(before);
    if (!bus_.isConnected()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, kInterface, QStringLiteral("CloseNotification"));
    call << id;
    bus_.call(call, QDBus::Block, kCallTimeoutMs);
}
