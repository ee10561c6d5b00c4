/*
 * Answers a colour request in two steps. PickColor works out the request's path, starts a timer
 * and returns the path; the timer then sends the Response signal from that path.
 */
#include "Support/FakeColourPicker.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QTimer>

FakeColourPicker::FakeColourPicker(std::optional<std::array<double, 3>> colour)
    : FakeBusService(QStringLiteral("fake-colour-picker"), kService, QStringLiteral("/org/freedesktop/portal/desktop")),
      colour_(colour) {}

QDBusObjectPath FakeColourPicker::PickColor(const QString&, const QVariantMap& options, const QDBusMessage& message) {
    ++asked_;
    // Builds the path as the portal does, from the caller's unique bus name and its token: ":1.42"
    // with token "t1" ends in /request/1_42/t1. A caller that gives no handle_token gets one from
    // the running count.
    QString sender = message.service().mid(1);
    sender.replace(u'.', u'_');
    const QString token = options.value(QStringLiteral("handle_token"), QStringLiteral("t%1").arg(asked_)).toString();
    const QString path = servicePath() + QStringLiteral("/request/") + sender + u'/' + token;
    // The answer goes out after the reply, as the user picks later.
    QTimer::singleShot(20, this, [this, path] {
        QDBusMessage response = QDBusMessage::createSignal(path, QStringLiteral("org.freedesktop.portal.Request"),
                                                           QStringLiteral("Response"));
        QVariantMap results;
        if (colour_) {
            QDBusArgument rgb;
            rgb.beginStructure();
            rgb << (*colour_)[0] << (*colour_)[1] << (*colour_)[2];
            rgb.endStructure();
            results.insert(QStringLiteral("color"), QVariant::fromValue(rgb));
        }
        // 0 goes with a colour, 1 with empty results.
        response << uint(colour_ ? 0 : 1) << results;
        QDBusConnection(connectionName()).send(response);
    });
    return QDBusObjectPath(path);
}
