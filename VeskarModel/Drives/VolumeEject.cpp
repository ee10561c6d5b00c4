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
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <functional>
#include <sys/mount.h>
#include <thread>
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

// One try at unmounting: why the volume stayed (nothing when it went), and
// whether it was refused as busy, which is tried again.
struct Try {
    std::optional<QString> refused;
    bool busy = false;
};

// Tries (`again` from the second try on) until the volume is not refused as
// busy, or the retry's time is up: the last try's answer. The waits between
// tries grow from 10 ms to 200 ms.
std::optional<QString> untilFree(const BusyRetry& retry, const std::function<Try(bool again)>& unmount) {
    using Clock = std::chrono::steady_clock;
    const auto bound = std::chrono::duration<double>(std::max(retry.seconds, 0.0));
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(bound);
    std::chrono::milliseconds pause(10);
    for (bool again = false;; again = true) {
        const Try tried = unmount(again);
        const Clock::time_point now = Clock::now();
        if (!tried.busy || now >= deadline) return tried.refused;
        if (retry.refused) retry.refused();
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - now));
        pause = std::min(pause * 2, std::chrono::milliseconds(200));
    }
}

// With goneIfNoMount, a path that is no mount point (EINVAL) or no longer
// there at all (ENOENT, its folder removed by whoever unmounted it) counts as
// a volume gone: for when the mount table could not say so, and for a volume
// unmounted elsewhere while it was tried again.
Try unmountOnce(const QString& mountPoint, bool goneIfNoMount) {
    if (::umount2(mountPoint.toLocal8Bit().constData(), 0) == 0) return {};
    const int error = errno;
    if (goneIfNoMount && (error == EINVAL || error == ENOENT)) return {};
    return {systemError(error), error == EBUSY};
}

std::optional<QString> unmountHere(const QString& mountPoint, const BusyRetry& retry, bool goneIfNoMount = false) {
    return untilFree(retry, [&mountPoint, goneIfNoMount](bool again) {
        return unmountOnce(mountPoint, goneIfNoMount || again);
    });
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
                             const Platform::VolumeSources& sources, const BusyRetry& retry) {
    std::optional<std::vector<Platform::MountEntry>> table = Platform::readMounts(sources);
    // A table that could not be read says nothing of the volume: it is
    // unmounted here, which lets it go or says why it stayed, never told as
    // gone while it is still mounted.
    if (!table) return unmountHere(mountPoint, retry, true);
    const std::optional<Platform::MountEntry> entry = Platform::mountAt(mountPoint, std::move(*table));
    if (!entry) return std::nullopt;  // nothing mounted there any more
    const bool udisksRuns = bus.isConnected() && bus.interface() &&
                            (bus.interface()->isServiceRegistered(udisks).value() ||
                             bus.interface()->activatableServiceNames().value().contains(udisks));
    if (!udisksRuns || !entry->source.startsWith(QStringLiteral("/dev/"))) return unmountHere(mountPoint, retry);

    const QString blockPath = blockObjectPath(blockDeviceName(*entry, sources));
    QDBusMessage unmount = QDBusMessage::createMethodCall(udisks, blockPath,
                                                          QStringLiteral("org.freedesktop.UDisks2.Filesystem"),
                                                          QStringLiteral("Unmount"));
    unmount << QVariantMap{};
    // udisks2 does not manage this volume (mounted by hand); or, found so on a
    // retry, it has let the block device go since it refused it as busy: the
    // drive was unmounted and powered off elsewhere meanwhile, and a mount
    // point no longer there counts as gone.
    bool byHand = false;
    bool forgottenMeanwhile = false;
    const std::optional<QString> refused = untilFree(retry, [&](bool again) -> Try {
        const QDBusMessage reply = bus.call(unmount, QDBus::Block, 60000);
        if (reply.type() != QDBusMessage::ErrorMessage) return {};
        const QString error = reply.errorName();
        byHand = error == QStringLiteral("org.freedesktop.DBus.Error.UnknownObject") ||
                 error == QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod");
        forgottenMeanwhile = byHand && again;
        if (byHand || (again && error == QStringLiteral("org.freedesktop.UDisks2.Error.NotMounted"))) return {};
        return {reply.errorMessage(), error == QStringLiteral("org.freedesktop.UDisks2.Error.DeviceBusy")};
    });
    if (byHand) return unmountHere(mountPoint, retry, forgottenMeanwhile);
    if (refused) return refused;
    letTheDriveGo(bus, blockPath);
    return std::nullopt;
}

}  // namespace VolumeEject
