#include "VeskarModel/Drives/VolumeEvents.h"

#include "Platform/Folders.h"
#include "VeskarModel/Flow.h"

#include <QDBusArgument>
#include <QDBusReply>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QTimer>
#include <chrono>
#include <QDBusVariant>
#include <QFile>
#include <QMap>
#include <QMetaObject>
#include <QVariantMap>

#include <algorithm>
#include <utility>

namespace {

using InterfaceMap = QMap<QString, QVariantMap>;

// How long after a look that could not read the table it is taken again.
constexpr std::chrono::milliseconds kLookAgain{500};

const QString kObjectManager = QStringLiteral("org.freedesktop.DBus.ObjectManager");
const QString kJob = QStringLiteral("org.freedesktop.UDisks2.Job");
const QString kUnmount = QStringLiteral("filesystem-unmount");
const QString kBlockPrefix = QStringLiteral("/org/freedesktop/UDisks2/block_devices/");

QString withoutTrailingSlash(QString path) {
    while (path.size() > 1 && path.endsWith(u'/')) path.chop(1);
    return path;
}

QString volumeParentOf(const QString& path) {
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash <= 0 ? QStringLiteral("/") : path.left(slash);
}

QStringList objectPaths(const QVariant& value) {
    QStringList paths;
    if (value.canConvert<QDBusArgument>()) {
        QList<QDBusObjectPath> list;
        value.value<QDBusArgument>() >> list;
        for (const QDBusObjectPath& p : list) paths << p.path();
    } else if (value.canConvert<QList<QDBusObjectPath>>()) {
        for (const QDBusObjectPath& p : value.value<QList<QDBusObjectPath>>()) paths << p.path();
    }
    return paths;
}

}  // namespace

SystemVolumeEvents::SystemVolumeEvents(QObject* parent, const QDBusConnection& bus,
                                       const Platform::VolumeSources& sources)
    : VolumeEvents(parent), bus_(bus), sources_(sources) {
    notices_.setMaxThreadCount(1);
    qDBusRegisterMetaType<InterfaceMap>();
    // The watcher reads the table on its own thread; the comparison runs on ours.
    watcher_ = std::make_unique<Platform::MountWatcher>([this] { mountTableChanged(); }, sources_,
                                                        [this] { mountTableChanged(); });
    // A table that cannot be watched tells nothing: there is no look to wait for.
    if (!watcher_->watching() && !firstLookTaken_.exchange(true)) listening_->finish();
    if (bus_.isConnected()) {
        // With the service named, only the connection that owns the name gets through.
        bus_.connect(udisksService, udisksRoot, kObjectManager, QStringLiteral("InterfacesAdded"), this,
                     SLOT(udisksObjectAdded(QDBusMessage)));
    }
}

SystemVolumeEvents::~SystemVolumeEvents() {
    if (bus_.isConnected()) {
        bus_.disconnect(udisksService, udisksRoot, kObjectManager, QStringLiteral("InterfacesAdded"), this,
                        SLOT(udisksObjectAdded(QDBusMessage)));
    }
    watcher_.reset();  // joins its thread before this object goes
    notices_.waitForDone();
}

auto SystemVolumeEvents::volumesNow() const -> std::optional<std::vector<Mounted>> {
    const std::optional<std::vector<Platform::MountEntry>> table = Platform::readMounts(sources_);
    if (!table) return std::nullopt;
    QStringList roots;
    for (const QString& root : Platform::volumeRoots()) roots << withoutTrailingSlash(root);
    std::vector<Mounted> found;
    for (const Platform::MountEntry& m : *table) {
        const QString point = withoutTrailingSlash(m.mountPoint);
        const bool seen = std::any_of(found.begin(), found.end(), [&](const Mounted& v) { return v.point == point; });
        if (roots.contains(volumeParentOf(point)) && !seen) found.push_back({point, m.major, m.minor});
    }
    return found;
}

void SystemVolumeEvents::mountTableChanged() {
    // The watcher's thread and a look taken again (below) may both look.
    std::lock_guard order(lookOrder_);
    std::optional<std::vector<Mounted>> now = volumesNow();
    // Every change after the first look is told from here on.
    if (!firstLookTaken_.exchange(true)) listening_->finish();
    // Looks land in the order they were taken; a look landing once this object
    // has gone is dropped with it.
    QMetaObject::invokeMethod(this, [this, now = std::move(now)] { landed(now); }, Qt::QueuedConnection);
}

void SystemVolumeEvents::landed(const std::optional<std::vector<Mounted>>& read) {
    // A table that could not be read says nothing of the volumes: they stay
    // as the last look found them (a first look finds none), and the look is
    // taken again in a while, as the table need not change again to tell
    // what changed meanwhile.
    if (!read && looked_) {
        if (!std::exchange(lookAgainAsked_, true)) {
            QTimer::singleShot(kLookAgain, this, [this] {
                lookAgainAsked_ = false;
                notices_.start([this] { mountTableChanged(); });
            });
        }
        return;
    }
    const std::vector<Mounted> now = read.value_or(std::vector<Mounted>());
    const std::vector<Mounted> before = std::exchange(known_, now);
    if (!std::exchange(looked_, true)) return;
    const auto in = [](const std::vector<Mounted>& list, const Mounted& v) {
        return std::find(list.begin(), list.end(), v) != list.end();
    };
    for (const Mounted& v : before) {
        if (!in(now, v)) emit unmounted(v.point);
    }
    for (const Mounted& v : now) {
        if (!in(before, v)) emit mounted(v.point);
    }
}

QString SystemVolumeEvents::blockDeviceOf(const QString& objectPath) {
    if (!objectPath.startsWith(kBlockPrefix)) return {};
    const QString escaped = objectPath.mid(kBlockPrefix.size());
    if (escaped.isEmpty() || escaped.contains(u'/')) return {};
    // udisks2 writes every character but ASCII letters and digits as "_" and two hex digits.
    QByteArray name;
    for (qsizetype i = 0; i < escaped.size(); ++i) {
        const QChar c = escaped[i];
        if (c == u'_') {
            const QString hex = escaped.mid(i + 1, 2);
            static const QString digits = QStringLiteral("0123456789abcdefABCDEF");
            if (hex.size() != 2 || !digits.contains(hex[0]) || !digits.contains(hex[1])) return {};
            const int byte = hex.toInt(nullptr, 16);
            if (byte == 0 || byte == '/') return {};
            name.append(static_cast<char>(byte));
            i += 2;
        } else if (c.isLetterOrNumber() && c.unicode() < 128) {
            name.append(static_cast<char>(c.unicode()));
        } else {
            return {};
        }
    }
    return QString::fromUtf8(name);
}

QStringList SystemVolumeEvents::mountsOfDevice(const Platform::VolumeSources& sources, const QString& device) {
    // The device's number from sysfs, for mounts whose source names it otherwise.
    QString number;
    QFile dev(sources.sysfs + QStringLiteral("/class/block/") + device + QStringLiteral("/dev"));
    if (dev.open(QIODevice::ReadOnly)) number = QString::fromLatin1(dev.readAll()).trimmed();

    QStringList roots;
    for (const QString& root : Platform::volumeRoots()) roots << withoutTrailingSlash(root);
    QStringList points;
    for (const Platform::MountEntry& m : Platform::mounts(sources)) {
        const bool named = m.source == QStringLiteral("/dev/") + device;
        const bool numbered = !number.isEmpty() && number == QStringLiteral("%1:%2").arg(m.major).arg(m.minor);
        const QString point = withoutTrailingSlash(m.mountPoint);
        if ((named || numbered) && roots.contains(volumeParentOf(point)) && !points.contains(point)) points << point;
    }
    return points;
}

void SystemVolumeEvents::udisksObjectAdded(const QDBusMessage& message) {
    const QList<QVariant> args = message.arguments();
    if (args.size() < 2 || !args[1].canConvert<QDBusArgument>()) return;
    InterfaceMap interfaces;
    args[1].value<QDBusArgument>() >> interfaces;
    const auto job = interfaces.constFind(kJob);
    if (job == interfaces.constEnd() || job->value(QStringLiteral("Operation")).toString() != kUnmount) return;

    QStringList devices;
    for (const QString& object : objectPaths(job->value(QStringLiteral("Objects")))) {
        if (const QString device = blockDeviceOf(object); !device.isEmpty()) devices << device;
    }
    if (devices.isEmpty()) return;
    Flow<QStringList>(this, notices_, QStringLiteral("looking up the mounts udisks2 is about to unmount"))
        .step(
            [bus = bus_, sources = sources_, devices, sender = message.service()](QStringList&, const WorkContext&) {
                // Only the owner of udisks2's name speaks for it.
                QDBusMessage ask = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                                  QStringLiteral("/org/freedesktop/DBus"),
                                                                  QStringLiteral("org.freedesktop.DBus"),
                                                                  QStringLiteral("GetNameOwner"));
                ask << udisksService;
                const QDBusReply<QString> reply = bus.call(ask);
                const QString owner = reply.isValid() ? reply.value() : QString();
                QStringList found;
                if (owner.isEmpty() || sender != owner) return found;
                for (const QString& device : devices) found << mountsOfDevice(sources, device);
                return found;
            },
            [this](QStringList&, const QStringList& found) {
                for (const QString& point : found) emit aboutToUnmount(point);
            })
        .start([](QStringList&, const FlowResult&) {});
}
