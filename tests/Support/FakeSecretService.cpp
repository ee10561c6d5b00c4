/*
 * Plays a keyring with one collection on the bus. One virtual object receives the messages for the
 * service's path and all paths below it, and picks the answer by method name and, where it
 * matters, by path. Items live in a map from object path to item, shared with the test's own calls
 * under one lock. Nothing is ever locked and no prompt is shown.
 */
#include "Support/FakeSecretService.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QTextStream>

namespace {

const QString kRoot = QStringLiteral("/org/freedesktop/secrets");
const QString kCollection = QStringLiteral("/org/freedesktop/secrets/collection/login");
const QString kDefaultAlias = QStringLiteral("/org/freedesktop/secrets/aliases/default");
const QString kSession = QStringLiteral("/org/freedesktop/secrets/session/s1");

// A secret as the service passes it: (session, parameters, value, content type).
struct WireSecret {
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};

// Writes the four fields in the order the wire structure has them; the reading operator below must
// keep the same order, or the D-Bus signature no longer matches.
QDBusArgument& operator<<(QDBusArgument& out, const WireSecret& s) {
    out.beginStructure();
    out << s.session << s.parameters << s.value << s.contentType;
    out.endStructure();
    return out;
}

const QDBusArgument& operator>>(const QDBusArgument& in, WireSecret& s) {
    in.beginStructure();
    in >> s.session >> s.parameters >> s.value >> s.contentType;
    in.endStructure();
    return in;
}

using WireSecrets = QMap<QDBusObjectPath, WireSecret>;

// Extra attributes on the item do not matter, and an empty `wanted` matches every item.
bool holdsAll(const QMap<QString, QString>& attributes, const QMap<QString, QString>& wanted) {
    for (auto it = wanted.begin(); it != wanted.end(); ++it)
        if (attributes.value(it.key()) != it.value()) return false;
    return true;
}

}  // namespace

// Lets a WireSecret travel in a QVariant; it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(WireSecret)

// The service's objects: the service itself, its one collection, its items
// and its sessions, all below kRoot.
class SecretServiceObjects : public QDBusVirtualObject {
public:
    SecretServiceObjects(FakeSecretService& service, QObject* parent) : QDBusVirtualObject(parent), service_(service) {}

    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& m, const QDBusConnection& bus) override {
        bus.send(answer(m));
        // True tells Qt the message is dealt with, so it sends no error reply of its own; answer()
        // always yields a reply, if only an error.
        return true;
    }

private:
    // Takes no lock: answer() calls it with the lock already held.
    QList<QDBusObjectPath> found(const QMap<QString, QString>& wanted) const {
        QList<QDBusObjectPath> out;
        for (const auto& [path, item] : service_.items_)
            if (holdsAll(item.attributes, wanted)) out << QDBusObjectPath(path);
        return out;
    }

    QDBusMessage answer(const QDBusMessage& m) {
        // Held for the whole answer, so a test's setAway() or clear() falls between two messages
        // and never in the middle of one.
        const std::lock_guard guard(service_.lock_);
        if (service_.away_)
            return m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NoReply"), QStringLiteral("the keyring is away"));
        const QString& member = m.member();
        const QList<QVariant> args = m.arguments();
        if (member == QLatin1String("GetAll") || member == QLatin1String("Get")) {
            QVariantMap properties;
            if (m.path() == kRoot)
                properties[QStringLiteral("Collections")] = QVariant::fromValue(QList<QDBusObjectPath>{QDBusObjectPath(kCollection)});
            if (member == QLatin1String("GetAll")) return m.createReply(properties);
            // Get's arguments are the interface and then the property's name, hence value(1).
            return m.createReply(QVariant::fromValue(QDBusVariant(properties.value(args.value(1).toString()))));
        }
        if (member == QLatin1String("OpenSession")) {
            if (args.value(0).toString() != QLatin1String("plain"))
                return m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.NotSupported"),
                                          QStringLiteral("plain sessions only"));
            // A plain session has no key to agree on, so the output is an empty string, and every
            // client is given the same session path.
            return m.createReply({QVariant::fromValue(QDBusVariant(QString())), QVariant::fromValue(QDBusObjectPath(kSession))});
        }
        if (member == QLatin1String("SearchItems")) {
            const auto wanted = qdbus_cast<QMap<QString, QString>>(args.value(0));
            // The two lists are the unlocked and the locked matches; the second is always empty
            // here.
            return m.createReply({QVariant::fromValue(found(wanted)), QVariant::fromValue(QList<QDBusObjectPath>())});
        }
        // Reports every path asked for as unlocked, whether or not an item exists there. The path
        // "/" means that no prompt is needed.
        if (member == QLatin1String("Unlock"))
            return m.createReply({QVariant::fromValue(qdbus_cast<QList<QDBusObjectPath>>(args.value(0))),
                                  QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))});
        if (member == QLatin1String("GetSecrets")) {
            WireSecrets out;
            for (const QDBusObjectPath& path : qdbus_cast<QList<QDBusObjectPath>>(args.value(0))) {
                const auto item = service_.items_.find(path.path());
                // A path without an item is left out of the answer and causes no error.
                if (item != service_.items_.end())
                    out[path] = WireSecret{QDBusObjectPath(kSession), {}, item->second.secret, item->second.contentType};
            }
            return m.createReply(QVariant::fromValue(out));
        }
        if (member == QLatin1String("ReadAlias")) return m.createReply(QVariant::fromValue(QDBusObjectPath(kCollection)));
        if (member == QLatin1String("CreateItem") && (m.path() == kCollection || m.path() == kDefaultAlias)) {
            const auto properties = qdbus_cast<QVariantMap>(args.value(0));
            FakeSecretService::Item made;
            made.attributes = qdbus_cast<QMap<QString, QString>>(properties.value(QStringLiteral("org.freedesktop.Secret.Item.Attributes")));
            made.label = properties.value(QStringLiteral("org.freedesktop.Secret.Item.Label")).toString();
            const auto secret = qdbus_cast<WireSecret>(args.value(1));
            made.secret = secret.value;
            made.contentType = secret.contentType;
            QString path;
            // The third argument asks to replace an item with the same attributes. found() also
            // returns items that have more than those, so equality is checked again: a new {a: 1}
            // replaces a stored {a: 1} but not {a: 1, b: 2}.
            if (args.value(2).toBool()) {
                const QList<QDBusObjectPath> same = found(made.attributes);
                for (const QDBusObjectPath& p : same)
                    if (service_.items_.at(p.path()).attributes == made.attributes) path = p.path();
            }
            // A replaced item keeps its path. The counter moves only for new items and clear()
            // leaves it alone, so a path is not handed out again after its item is gone.
            if (path.isEmpty()) path = kCollection + QStringLiteral("/i") + QString::number(++service_.made_);
            service_.items_[path] = made;
            return m.createReply({QVariant::fromValue(QDBusObjectPath(path)), QVariant::fromValue(QDBusObjectPath(QStringLiteral("/")))});
        }
        // erase() gives 0 when no item has this path, and the call then falls through to the error
        // at the end.
        if (member == QLatin1String("Delete") && service_.items_.erase(m.path()))
            return m.createReply(QVariant::fromValue(QDBusObjectPath(QStringLiteral("/"))));
        if (member == QLatin1String("Close")) return m.createReply();
        // Printed so that a client's use of a method not covered here shows up in the test's
        // output.
        QTextStream(stderr) << "the keyring stand-in has no answer to " << m.interface() << "." << member << " at "
                            << m.path() << "\n";
        return m.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"), member);
    }

    FakeSecretService& service_;
};

FakeSecretService::FakeSecretService()
    : FakeBusService(QStringLiteral("fake-secret-service"), kService, kRoot) {
    // Qt needs both types registered before it can marshal them, so this is done before start()
    // can bring in any message.
    qDBusRegisterMetaType<WireSecret>();
    qDBusRegisterMetaType<WireSecrets>();
    // As a child of the service it moves along to the service's thread in start() and is deleted
    // with the service.
    objects_ = new SecretServiceObjects(*this, this);
}

// Stops here and not just in the base class, whose destructor runs when the items and the lock
// that answer() uses are already gone.
FakeSecretService::~FakeSecretService() { stop(); }

void FakeSecretService::setAway(bool away) {
    const std::lock_guard guard(lock_);
    away_ = away;
}

// Also brings the keyring back if it was away, so a test starts from an empty keyring that
// answers.
void FakeSecretService::clear() {
    const std::lock_guard guard(lock_);
    items_.clear();
    away_ = false;
}

std::map<QString, FakeSecretService::Item> FakeSecretService::items() const {
    const std::lock_guard guard(lock_);
    return items_;
}

bool FakeSecretService::registerOn(QDBusConnection& bus) {
    // SubPath sends messages for the collection, its items and the session to the same object, so
    // items can come and go without being registered one by one.
    return bus.registerVirtualObject(servicePath(), objects_, QDBusConnection::SubPath);
}
