#include "VeskarModel/DesktopNotifications.h"

#include "VeskarModel/ModelFailure.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <algorithm>

namespace {

const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The action of an offered notification, beside "default" (a click on it).
const QString kOfferedAction = QStringLiteral("offered");
constexpr int kCallTimeoutMs = 2000;
// A server the bus starts may take a while on a busy desktop.
constexpr int kStartTimeoutMs = 25000;
// The calls to the server itself: the first of them starts a server the bus
// can activate, and a post given up on may still be shown; without the id the
// server gave it, the card's next notification would stand beside it rather
// than replace it, and withdrawing the card could not close it.
constexpr int kServerTimeoutMs = kStartTimeoutMs;

}  // namespace

DesktopNotifications::DesktopNotifications(const QDBusConnection& bus, QObject* parent) : QObject(parent), bus_(bus) {
    // Any sender may emit the signals on the bus: each is taken only once it
    // is known to come from the server that owns the notification service now.
    if (!bus_.isConnected()) return;
    auto* server = new QDBusServiceWatcher(service, bus_, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(server, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& now) {
                owner_ = now;
                forgetServer();
            });
    bus_.connect(QString(), path, kInterface, QStringLiteral("ActionInvoked"), this, SLOT(actionInvoked(uint, QString)));
    bus_.connect(QString(), path, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(notificationClosed(uint, uint)));
}

void DesktopNotifications::forgetServer() {
    // The server went, or another took its place: the notifications it showed
    // went with it, and a new one counts its ids from the beginning, so an id
    // kept from before may be another program's notification now. Closing or
    // replacing it would reach that one.
    ++generation_;
    posted_.clear();
    offered_.clear();
    chosen_.clear();
    for (Call& c : calls_) c.id.reset();
    // What it reads is asked again of the new one.
    markup_.reset();
}

void DesktopNotifications::actionInvoked(uint id, const QString& action) {
    const bool isDefault = action == QStringLiteral("default");
    if (!isDefault && action != kOfferedAction) return;
    fromServer([this, id, isDefault] { clickedOn(id, isDefault); });
}

void DesktopNotifications::notificationClosed(uint id, uint) {
    // Whatever the reason (expired, put away, closed by a call): it shows no more.
    fromServer([this, id] { closedOn(id); });
}

void DesktopNotifications::fromServer(std::function<void()> then) {
    if (!calledFromDBus() || !bus_.isConnected()) return;
    const uint64_t number = nextHeard_++;
    heard_.push_back(Heard{number, generation_, message().service(), std::move(then), std::nullopt});
    QPointer<DesktopNotifications> self(this);
    askOwner([self, number](const QString& owner) {
        if (!self) return;
        const auto it = std::find_if(self->heard_.begin(), self->heard_.end(),
                                     [&](const Heard& h) { return h.number == number; });
        if (it == self->heard_.end()) return;
        it->fromOwner = !owner.isEmpty() && owner == it->sender;
        self->takeHeard();
    });
}

void DesktopNotifications::askOwner(std::function<void(const QString& owner)> answer) {
    askBus(QStringLiteral("GetNameOwner"), {service}, kCallTimeoutMs,
           [answer = std::move(answer)](const QDBusMessage& reply) {
               const bool named = reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty();
               answer(named ? reply.arguments().front().toString() : QString());
           });
}

void DesktopNotifications::takeHeard() {
    // In the order heard: one whose check is still out holds back those after it.
    QPointer<DesktopNotifications> self(this);
    while (self && !heard_.empty() && heard_.front().fromOwner) {
        const Heard next = std::move(heard_.front());
        heard_.pop_front();
        // One heard from a server since gone is dropped: its ids may be the
        // new server's now. `then` may emit: the slot may delete this.
        if (*next.fromOwner && next.generation == generation_) next.then();
    }
}

void DesktopNotifications::closedOn(uint id) {
    // A card's notification the server closed shows no more: the card's next
    // one is a new notification, not a replacement of one the server forgot,
    // and withdrawing the card has nothing left to close.
    std::erase_if(posted_, [&](const auto& entry) { return entry.second == id && !withdrawing_.count(entry.first); });
    // Withdrawn ones are out of `offered_` already, or on their way out.
    const auto shown = std::find_if(offered_.begin(), offered_.end(), [&](const auto& entry) {
        return entry.second == id && !withdrawing_.count(entry.first);
    });
    if (shown == offered_.end()) return;
    const QString key = shown->first;
    offered_.erase(shown);
    // A server closes a notification whose action was chosen: that was the
    // user's answer, not a putting away.
    if (chosen_.erase(id) > 0) return;
    emit dismissed(key);
}

void DesktopNotifications::clickedOn(uint id, bool isDefault) {
    const auto named = [&](const std::map<QString, uint32_t>& in) -> std::optional<QString> {
        for (const auto& [key, shown] : in)
            if (shown == id && !withdrawing_.count(key)) return key;
        return std::nullopt;
    };
    if (const std::optional<QString> key = named(offered_)) {
        chosen_.insert(id);
        emit chosen(*key);  // a copy: the slot may withdraw it
        return;
    }
    if (!isDefault) return;
    if (const std::optional<QString> card = named(posted_)) emit clicked(*card);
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

void DesktopNotifications::askBus(const QString& method, const QVariantList& arguments, int timeoutMs,
                                  std::function<void(const QDBusMessage& reply)> then) {
    QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                      QStringLiteral("/org/freedesktop/DBus"),
                                                      QStringLiteral("org.freedesktop.DBus"), method);
    ask.setArguments(arguments);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(ask, timeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [then = std::move(then)](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        then(w->reply());
    });
}

namespace {
bool answeredTrue(const QDBusMessage& reply) {
    return reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() && reply.arguments().front().toBool();
}
}  // namespace

void DesktopNotifications::available(std::function<void(bool)> done) {
    if (!bus_.isConnected()) return done(false);
    askBus(QStringLiteral("NameHasOwner"), {service}, kCallTimeoutMs, [this, done](const QDBusMessage& owned) {
        if (answeredTrue(owned)) return done(true);
        askBus(QStringLiteral("ListActivatableNames"), {}, kCallTimeoutMs, [done](const QDBusMessage& names) {
            done(names.type() == QDBusMessage::ReplyMessage && !names.arguments().isEmpty() &&
                 names.arguments().front().toStringList().contains(service));
        });
    });
}

void DesktopNotifications::start(std::function<void(bool running)> done) {
    if (!bus_.isConnected()) return done(false);
    askBus(QStringLiteral("NameHasOwner"), {service}, kCallTimeoutMs, [this, done](const QDBusMessage& owned) {
        if (answeredTrue(owned)) return done(true);
        // The bus answers once the server it started owns the name, or with an
        // error when it has none to start or the server failed.
        askBus(QStringLiteral("StartServiceByName"), {service, 0u}, kStartTimeoutMs, [this, done](const QDBusMessage& started) {
            if (started.type() == QDBusMessage::ErrorMessage) {
                qCWarning(modelLog) << "notifications: the bus couldn't start a server:" << started.errorMessage();
                return done(false);
            }
            askBus(QStringLiteral("NameHasOwner"), {service}, kCallTimeoutMs,
                   [done](const QDBusMessage& owner) { done(answeredTrue(owner)); });
        });
    });
}

void DesktopNotifications::notify(const QString& title, const QString& body, const QString& card, bool quiet) {
    if (!bus_.isConnected()) return;
    enqueue({Call::Kind::notify, card, title, body, {}, quiet, std::nullopt});
}

void DesktopNotifications::offer(const QString& title, const QString& body, const QString& key,
                                 const QString& actionTitle) {
    if (!bus_.isConnected()) return;
    enqueue({Call::Kind::offer, key, title, body, actionTitle, false, std::nullopt});
}

void DesktopNotifications::withdraw(const QString& card) {
    // Gone at once for clicks; closed on the server in its turn, also when
    // the notification's own post is still waiting for its answer.
    std::optional<uint32_t> id;
    for (std::map<QString, uint32_t>* map : {&posted_, &offered_})
        if (const auto before = map->find(card); !id && before != map->end()) {
            id = before->second;
            map->erase(before);
        }
    const bool waiting = std::any_of(calls_.begin(), calls_.end(), [&](const Call& c) { return c.key == card; });
    if (!id && !waiting && !sending_) return;
    ++withdrawing_[card];
    enqueue({Call::Kind::withdraw, card, {}, {}, {}, false, id});
}

void DesktopNotifications::enqueue(Call call) {
    calls_.push_back(std::move(call));
    sendNext();
}

void DesktopNotifications::sendNext() {
    if (sending_ || calls_.empty()) return;
    if (!markup_ && bus_.isConnected()) {
        // Whether the server reads body markup, asked once before the first post.
        sending_ = true;
        const QDBusMessage ask = QDBusMessage::createMethodCall(service, path, kInterface, QStringLiteral("GetCapabilities"));
        auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(ask, kServerTimeoutMs), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
            w->deleteLater();
            const QDBusPendingReply<QStringList> reply = *w;
            // Not known yet: escaping is the safe reading, and it is asked again next time.
            // The answer of a server gone says nothing of the one now.
            if (reply.isError()) {
                qCWarning(modelLog) << "notifications: the server's capabilities are not known:"
                                    << reply.error().name();
            } else if (fromOwner(w->reply())) {
                markup_ = reply.value().contains(QStringLiteral("body-markup"));
            }
            sending_ = false;
            const Call next = std::move(calls_.front());
            calls_.pop_front();
            send(next);
        });
        return;
    }
    const Call next = std::move(calls_.front());
    calls_.pop_front();
    send(next);
}

void DesktopNotifications::send(const Call& c) {
    sending_ = true;
    if (!bus_.isConnected()) return answered();
    if (c.kind == Call::Kind::withdraw) {
        if (--withdrawing_[c.key] <= 0) withdrawing_.erase(c.key);
        // The key's own notifications as the server answered them last, and
        // the one it had when it was withdrawn, unless another key holds that
        // id now: a server that started again since counts from the beginning,
        // so that is the other key's notification, and the old one went with
        // the old server.
        std::vector<uint32_t> ids;
        for (std::map<QString, uint32_t>* map : {&posted_, &offered_})
            if (const auto before = map->find(c.key); before != map->end()) {
                ids.push_back(before->second);
                map->erase(before);
            }
        const auto heldByAnother = [&](uint32_t shown) {
            for (const std::map<QString, uint32_t>* map : {&posted_, &offered_})
                for (const auto& entry : *map)
                    if (entry.second == shown) return true;
            return false;
        };
        // A post queued ahead of the withdrawal went out as a new notification
        // (the old id was forgotten at once): both are the key's, both close.
        if (c.id && !heldByAnother(*c.id) && std::find(ids.begin(), ids.end(), *c.id) == ids.end())
            ids.push_back(*c.id);
        return close(std::move(ids), generation_);
    }
    const bool offered = c.kind == Call::Kind::offer;
    std::map<QString, uint32_t>& in = offered ? offered_ : posted_;
    const auto before = in.find(c.key);
    const uint32_t replaces = before == in.end() ? 0 : before->second;
    QVariantMap hints;
    hints.insert(QStringLiteral("urgency"), QVariant::fromValue<uchar>(c.quiet ? 0 : 1));
    if (c.quiet) hints.insert(QStringLiteral("suppress-sound"), true);
    if (!offered) hints.insert(QStringLiteral("x-veskar-card"), c.key);
    hints.insert(QStringLiteral("desktop-entry"), QStringLiteral("veskar"));
    // The program's own icon (installed under the desktop entry's name); the
    // "default" action is a click on the notification itself.
    const QStringList actions = offered ? QStringList{QStringLiteral("default"), c.actionTitle, kOfferedAction, c.actionTitle}
                                        : QStringList{QStringLiteral("default"), QStringLiteral("Show")};
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, kInterface, QStringLiteral("Notify"));
    call << QStringLiteral("Veskar") << replaces << QStringLiteral("veskar") << c.title
         << (markup_.value_or(true) ? escaped(c.body) : c.body) << actions << hints << int32_t(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kServerTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, offered, key = c.key](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<uint32_t> reply = *w;
        // The id a server gone gave names nothing on the one now.
        if (reply.isError()) qCWarning(modelLog) << "notifications: one couldn't be shown:" << reply.error().name();
        else if (reply.value() != 0 && fromOwner(w->reply())) keep(offered ? offered_ : posted_, key, reply.value());
        answered();
    });
}

void DesktopNotifications::close(std::vector<uint32_t> ids, uint64_t generation) {
    // The ids left are the old server's: on the one now they may be another program's.
    if (ids.empty() || generation != generation_) return answered();
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, kInterface, QStringLiteral("CloseNotification"));
    call << ids.front();
    ids.erase(ids.begin());
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call, kCallTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, rest = std::move(ids), generation](QDBusPendingCallWatcher* w) mutable {
                w->deleteLater();
                if (w->isError()) qCWarning(modelLog) << "notifications: one couldn't be closed:" << w->error().name();
                close(std::move(rest), generation);
            });
}

void DesktopNotifications::answered() {
    sending_ = false;
    sendNext();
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
    // Shown afresh (a replacement keeps its id): not chosen yet.
    chosen_.erase(id);
}
