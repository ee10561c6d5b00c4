/*
 * Asks the system bus whether the computer runs on mains power and for a descriptor that holds off
 * idle sleep. Both calls go through the Where passed in and wait for their reply. A failed power
 * question falls back to sysfs files, while a failed inhibit is logged and gives nullopt.
 */
#include "VeskarModel/Backups/KeepAwake.h"

#include "VeskarModel/ModelFailure.h"

#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>

namespace KeepAwake {

namespace {

constexpr int answerMs = 2000;

// The first line of a small sysfs file, trimmed; empty when it cannot be read.
QString firstLine(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    // Sysfs ends its values with a newline; untrimmed, "Mains\n" would never equal "Mains".
    return QString::fromLatin1(f.readLine(64)).trimmed();
}

}  // namespace

// Built on the first call; a change made through the reference is seen by every later caller.
Where& where() {
    static Where place;
    return place;
}

bool onPower(const Where& where) {
    QDBusMessage get = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.UPower"),
                                                      QStringLiteral("/org/freedesktop/UPower"),
                                                      QStringLiteral("org.freedesktop.DBus.Properties"),
                                                      QStringLiteral("Get"));
    get << QStringLiteral("org.freedesktop.UPower") << QStringLiteral("OnBattery");
    const QDBusReply<QDBusVariant> reply = where.bus.call(get, QDBus::Block, answerMs);
    // An error, a timeout or a reply of another type is invalid and goes on to sysfs.
    if (reply.isValid()) return !reply.value().variant().toBool();

    bool mainsSeen = false;
    for (const QString& supply : QDir(where.powerSupplies).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString folder = where.powerSupplies + u'/' + supply;
        if (firstLine(folder + QStringLiteral("/type")) != QStringLiteral("Mains")) continue;
        mainsSeen = true;
        if (firstLine(folder + QStringLiteral("/online")) == QStringLiteral("1")) return true;
    }
    // A Mains supply reading "0" gives false; a machine listing only batteries, or nothing, gives
    // true.
    return !mainsSeen;
}

std::optional<QDBusUnixFileDescriptor> inhibit(const Where& where) {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.login1"),
                                                       QStringLiteral("/org/freedesktop/login1"),
                                                       QStringLiteral("org.freedesktop.login1.Manager"),
                                                       QStringLiteral("Inhibit"));
    call << QStringLiteral("idle") << QStringLiteral("Veskar") << reason << QStringLiteral("block");
    const QDBusReply<QDBusUnixFileDescriptor> reply = where.bus.call(call, QDBus::Block, answerMs);
    if (!reply.isValid() || !reply.value().isValid()) {
        qCWarning(modelLog) << "the computer could not be kept awake for a backup:" << reply.error().message();
        return std::nullopt;
    }
    // Copies share one descriptor, closed with the last of them, so the caller must keep the
    // result for the whole backup.
    return reply.value();
}

}  // namespace KeepAwake
