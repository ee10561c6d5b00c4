/*
 * Picks a screen colour by asking the desktop portal over D-Bus without blocking. Each pick is an
 * object of its own: askPortal listens on the expected request path, sends the call and turns to
 * fallBack on an error reply; otherwise the Response signal brings the result. Both ways meet in
 * finish, which runs the callback at most once, drops the subscription and schedules the deletion.
 * askAvailable makes no such object and keeps its state in its callbacks alone.
 */
#include "WendleUI/Colours/ScreenSampler.h"

#include "WendleCore/Board/Palette.h"
#include "WendleUI/Colours/SamplerOverlay.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QGuiApplication>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcColours, "wendle.colours")

namespace wendle {

namespace {

const QString kService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString kRequest = QStringLiteral("org.freedesktop.portal.Request");

// Qt names its X11 platform plugin xcb, so an application run through it in a Wayland session
// counts as X11 too.
bool onX11() { return QGuiApplication::platformName() == QLatin1String("xcb"); }

// A question to the bus itself, its answer (none when it failed) later on the
// thread of `context`.
void askBus(const QDBusConnection& bus, const QString& method, QObject* context, std::function<void(QVariant)> answer) {
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"), method);
    // NameHasOwner takes the name to look up; ListActivatableNames takes no argument.
    if (method == QLatin1String("NameHasOwner")) call << kService;
    // The context owns the watcher, so deleting the context drops the question and its answer.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [answer = std::move(answer)](QDBusPendingCallWatcher* w) {
                         w->deleteLater();
                         const QDBusMessage reply = w->reply();
                         // An invalid QVariant reads as false and as an empty list, so both
                         // callers take a failed question as no portal.
                         if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) answer({});
                         else answer(reply.arguments().first());
                     });
}

}  // namespace

void ScreenSampler::askAvailable(QObject* context, std::function<void(bool)> answer, const QDBusConnection& bus) {
    // The overlay picks on X11 without the portal; without a bus there is no portal.
    if (onX11() || !bus.isConnected()) {
        // Queued, so the answer comes after this function has returned, just as it does when the
        // bus is asked.
        QMetaObject::invokeMethod(
            context, [answer = std::move(answer)] { answer(onX11()); }, Qt::QueuedConnection);
        return;
    }
    // The portal running, or started by the bus when asked.
    askBus(bus, QStringLiteral("NameHasOwner"), context, [bus, context, answer = std::move(answer)](const QVariant& owned) {
        if (owned.toBool()) return answer(true);
        askBus(bus, QStringLiteral("ListActivatableNames"), context,
               [answer](const QVariant& names) { answer(names.toStringList().contains(kService)); });
    });
}

void ScreenSampler::pick(Done done, const QDBusConnection& bus) {
    // No parent owns the sampler: only finish schedules its deletion, so a path that never reached
    // finish would leak it.
    auto* sampler = new ScreenSampler(std::move(done), bus);
    // A portal that is not there answers the call with an error: then the fall-back.
    if (bus.isConnected()) sampler->askPortal();
    else QMetaObject::invokeMethod(sampler, &ScreenSampler::fallBack, Qt::QueuedConnection);
}

std::optional<QString> ScreenSampler::hexOf(const QVariant& colour) {
    // QtDBus leaves a structure inside a variant undecoded, as a QDBusArgument; any other type is
    // no colour triple.
    if (colour.userType() != qMetaTypeId<QDBusArgument>()) return std::nullopt;
    const QDBusArgument arg = colour.value<QDBusArgument>();
    if (arg.currentType() != QDBusArgument::StructureType) return std::nullopt;
    // A value that is never filled in stays at -1 and fails the range check below.
    double r = -1, g = -1, b = -1;
    arg.beginStructure();
    arg >> r >> g >> b;
    arg.endStructure();
    // The negated test turns away NaN as well; the slack above 1 admits a full channel that
    // rounding left slightly high.
    for (double c : {r, g, b})
        if (!(c >= 0 && c <= 1.0001)) return std::nullopt;
    return Palette::hex(r, g, b);
}

ScreenSampler::ScreenSampler(Done done, QDBusConnection bus) : done_(std::move(done)), bus_(std::move(bus)) {}

void ScreenSampler::askPortal() {
    // Counted across all picks in the process, giving veskar1, then veskar2, so that two picks
    // have different request paths.
    static int asked = 0;
    const QString token = QStringLiteral("veskar%1").arg(++asked);
    // The portal answers on a request object named after us and the token:
    // listen there before asking, so no answer can come first.
    QString sender = bus_.baseService().mid(1);
    // The path takes the unique bus name without its colon and with dots as underscores: ":1.42"
    // becomes "1_42".
    sender.replace(u'.', u'_');
    listenAt(kPath + QStringLiteral("/request/") + sender + u'/' + token);
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, QStringLiteral("org.freedesktop.portal.Screenshot"),
                                                       QStringLiteral("PickColor"));
    call << QString() << QVariantMap{{QStringLiteral("handle_token"), token}};
    auto* watcher = new QDBusPendingCallWatcher(bus_.asyncCall(call), this);
    // This reply says only where the answer will come, not the colour; the pick goes on until the
    // Response signal.
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* w) {
        w->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *w;
        if (reply.isError()) {
            qCWarning(lcColours) << "asking the desktop's colour picker:" << reply.error().name()
                                 << reply.error().message();
            fallBack();
            return;
        }
        // A portal that chose another path is followed there; with the expected path the first
        // subscription stays as it is.
        if (reply.value().path() != listening_) listenAt(reply.value().path());
    });
}

void ScreenSampler::listenAt(const QString& path) {
    // One path at a time: the old connection has to be taken off with the same arguments it was
    // made with, or it would stay.
    if (!listening_.isEmpty())
        bus_.disconnect(QString(), listening_, kRequest, QStringLiteral("Response"), this,
                        SLOT(response(uint, QVariantMap)));
    listening_ = path;
    bus_.connect(QString(), path, kRequest, QStringLiteral("Response"), this, SLOT(response(uint, QVariantMap)));
}

// The signature has to match the SLOT strings, which are looked up at run time. A code of 0 still
// ends in none when hexOf cannot read the colour.
void ScreenSampler::response(uint code, const QVariantMap& results) {
    // 0: picked; 1: the user cancelled; 2: the portal ended it otherwise.
    finish(code == 0 ? hexOf(results.value(QStringLiteral("color"))) : std::nullopt);
}

void ScreenSampler::fallBack() {
    if (!onX11()) {
        finish(std::nullopt);
        return;
    }
    // Without a screen the overlay answers within this call, so finish may run before pick
    // returns.
    SamplerOverlay::pick([this](std::optional<QString> hex) { finish(std::move(hex)); });
}

void ScreenSampler::finish(std::optional<QString> hex) {
    if (finished_) return;
    // Set before the callback, so an answer that arrives while the object waits for its deletion
    // is dropped.
    finished_ = true;
    if (!listening_.isEmpty())
        bus_.disconnect(QString(), listening_, kRequest, QStringLiteral("Response"), this,
                        SLOT(response(uint, QVariantMap)));
    // Not a plain delete, because finish runs inside slots and lambdas of this very object.
    deleteLater();
    if (done_) done_(std::move(hex));
}

}  // namespace wendle
