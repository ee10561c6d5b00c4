#include "VeskarModel/Drives/VolumeEject.h"

#include "Platform/Volumes.h"
#include "VeskarModel/Drives/VolumeEvents.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QFileInfo>
#include <QVariantMap>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>
#include <utility>
#include <vector>

namespace VolumeEject {

namespace {

const QString udisks = SystemVolumeEvents::udisksService;

QString systemError(int error) {
    char buffer[256] = {};
    // The GNU form returns the text, which may or may not be the buffer.
    const char* text = strerror_r(error, buffer, sizeof buffer);
    return QString::fromLocal8Bit(text);
}

// With goneIfNoMount, a path that is no mount point (EINVAL) counts as a
// volume gone: for when the mount table could not say so.
std::optional<QString> unmountHere(const QString& mountPoint, bool goneIfNoMount = false) {
    if (::umount2(mountPoint.toLocal8Bit().constData(), 0) == 0) return std::nullopt;
    const int error = errno;
    if (goneIfNoMount && error == EINVAL) return std::nullopt;
    return systemError(error);
}

QVariant property(const QDBusConnection& bus, const QString& path, const QString& interface, const QString& name) {
    QDBusMessage get = QDBusMessage::createMethodCall(udisks, path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << interface << name;
    const QDBusReply<QDBusVariant> reply = bus.call(get);
    return reply.isValid() ? reply.value().variant() : QVariant();
}

// Powers the drive off, or ejects its medium, where it offers that; failures
// leave an unmounted volume, which is what the user asked for.
void letTheDriveGo(const QDBusConnection& bus, const QString& blockPath) {
    const QDBusObjectPath drive =
        qvariant_cast<QDBusObjectPath>(property(bus, blockPath, QStringLiteral("org.freedesktop.UDisks2.Block"), "Drive"));
    if (drive.path().isEmpty() || drive.path() == QStringLiteral("/")) return;
    const QString driveInterface = QStringLiteral("org.freedesktop.UDisks2.Drive");
    QString method;
    if (property(bus, drive.path(), driveInterface, "CanPowerOff").toBool())
        method = QStringLiteral("PowerOff");
    else if (property(bus, drive.path(), driveInterface, "Ejectable").toBool())
        method = QStringLiteral("Eject");
    if (method.isEmpty()) return;
    QDBusMessage call = QDBusMessage::createMethodCall(udisks, drive.path(), driveInterface, method);
    call << QVariantMap{};
    bus.call(call);
}

}  // namespace

QString blockObjectPath(const QString& device) {
    QString escaped;
    for (const char c : device.toUtf8()) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        escaped += plain ? QString(QChar::fromLatin1(c)) : QStringLiteral("_%1").arg(static_cast<unsigned char>(c), 2, 16, QChar(u'0'));
    }
    return SystemVolumeEvents::udisksRoot + QStringLiteral("/block_devices/") + escaped;
}

QString blockDeviceName(const Platform::MountEntry& entry, const Platform::VolumeSources& sources) {
    const QFileInfo node(sources.sysfs + QStringLiteral("/dev/block/%1:%2").arg(entry.major).arg(entry.minor));
    if (node.isSymLink()) {
        const QString name = QFileInfo(node.symLinkTarget()).fileName();
        if (!name.isEmpty()) return name;
    }
    return entry.source.mid(entry.source.lastIndexOf(u'/') + 1);
}

std::optional<QString> eject(const QString& mountPoint, const QDBusConnection& bus,
                             const Platform::VolumeSources& sources) {
    std::optional<std::vector<Platform::MountEntry>> table = Platform::readMounts(sources);
    // A table that could not be read says nothing of the volume: it is
    // unmounted here, which lets it go or says why it stayed, never told as
    // gone while it is still mounted.
    if (!table) return unmountHere(mountPoint, true);
    const std::optional<Platform::MountEntry> entry = Platform::mountAt(mountPoint, std::move(*table));
    if (!entry) return std::nullopt;  // nothing mounted there any more
    const bool udisksRuns = bus.isConnected() && bus.interface() &&
                            (bus.interface()->isServiceRegistered(udisks).value() ||
                             bus.interface()->activatableServiceNames().value().contains(udisks));
    if (!udisksRuns || !entry->source.startsWith(QStringLiteral("/dev/"))) return unmountHere(mountPoint);

    const QString blockPath = blockObjectPath(blockDeviceName(*entry, sources));
    QDBusMessage unmount = QDBusMessage::createMethodCall(udisks, blockPath,
                                                          QStringLiteral("org.freedesktop.UDisks2.Filesystem"),
                                                          QStringLiteral("Unmount"));
    unmount << QVariantMap{};
    const QDBusMessage reply = bus.call(unmount, QDBus::Block, 60000);
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // udisks2 does not manage this volume (mounted by hand): unmount it here.
        if (reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.UnknownObject") ||
            reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"))
            return unmountHere(mountPoint);
        return reply.errorMessage();
    }
    letTheDriveGo(bus, blockPath);
    return std::nullopt;
}

}  // namespace VolumeEject
