/*
 * Tells a private session bus from the desktop's by asking the bus for its daemon's process and
 * comparing that process's parent, read from /proc, with this program's own.
 */
#include "Support/PrivateBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>
#include <QFile>
#include <unistd.h>

namespace {

// The parent of process `pid` (from /proc), or none.
std::optional<qint64> parentOf(uint pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) return std::nullopt;
    for (QByteArray line = status.readLine(); !line.isEmpty(); line = status.readLine())
        if (line.startsWith("PPid:")) {
            bool ok = false;
            // "PPid:\t42\n" leaves 42 once the five-character label and the white space are gone.
            const qint64 parent = line.mid(5).trimmed().toLongLong(&ok);
            if (ok) return parent;
        }
    return std::nullopt;
}

}  // namespace

std::optional<QString> PrivateBus::whyNot() {
    const QString name = QStringLiteral("private-bus-check");
    std::optional<QString> why;
    {
        // The inner block ends this object before disconnectFromBus() gives up the name; the
        // connection closes only when no object refers to it.
        QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SessionBus, name);
        if (bus.isConnected()) {
            // dbus-run-session starts the bus and the program side by side.
            const QDBusReply<uint> daemon = bus.interface()->servicePid(QStringLiteral("org.freedesktop.DBus"));
            const QString address = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
            // A parent that cannot be read is nullopt, equal to no number, so that bus is reported
            // as not private.
            if (!daemon.isValid())
                why = QStringLiteral("the session bus %1 does not say which process it is: %2")
                          .arg(address, daemon.error().message());
            else if (parentOf(daemon.value()) != qint64(::getppid()))
                why = QStringLiteral("the session bus %1 was not started beside this program").arg(address);
        }
    }
    QDBusConnection::disconnectFromBus(name);
    return why;
}
