/*
 * Keeps the desktop's colour scheme, animation setting and XFCE panel mode current over D-Bus. Two
 * streams feed the same fields: the replies to the questions asked in the constructor, and the
 * change signals connected before them. Both store their values inside changing(), which compares
 * the resulting look before and after and emits changed() on a difference. ask() counts a question
 * when it goes out and again when its watcher finishes, and settled() reads that count.
 */
#include "VeskarUI/Kit/DesktopLook.h"

#include "VeskarUI/Kit/DesktopSettings.h"

#include <QCoreApplication>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QLoggingCategory>
#include <QPointer>
#include <utility>

Q_LOGGING_CATEGORY(lcDesktopLook, "veskar.tray")

namespace {

const QString appearance = QStringLiteral("org.freedesktop.appearance");
const QString colourSchemeKey = QStringLiteral("color-scheme");
const QString gnomeInterface = QStringLiteral("org.gnome.desktop.interface");
const QString animationsKey = QStringLiteral("enable-animations");

}  // namespace

DesktopLook::DesktopLook(const QDBusConnection& bus, QString currentDesktop, QObject* parent)
    : QObject(parent), desktop_(std::move(currentDesktop)) {
    // With no bus nothing is connected or asked; waiting_ stays 0, so settled() is true at once.
    if (!bus.isConnected()) return;
    // Elsewhere than on XFCE the panel's own setting is neither heard nor asked for, and
    // panelDarkMode_ stays empty.
    const bool xfce = DesktopSettings::desktopIs(desktop_, QStringLiteral("XFCE"));
    // Listened to before anything is asked: a change made once the answers
    // are in is heard. Any sender counts, so that no owner of the name is
    // looked up while the GUI thread waits.
    QDBusConnection listening(bus);
    // The slots' value type is found by its name.
    qRegisterMetaType<QDBusVariant>();
    if (!listening.connect(QString(), DesktopSettings::portalPath(), DesktopSettings::portalInterface(),
                           QStringLiteral("SettingChanged"), this,
                           SLOT(portalSettingChanged(QString, QString, QDBusVariant))))
        qCWarning(lcDesktopLook) << "the portal's setting changes cannot be heard:" << listening.lastError().message();
    if (xfce && !listening.connect(QString(), DesktopSettings::xfconfPath(), DesktopSettings::xfconfInterface(),
                                   QStringLiteral("PropertyChanged"), this,
                                   SLOT(xfconfPropertyChanged(QString, QString, QDBusVariant))))
        qCWarning(lcDesktopLook) << "the panel's setting changes cannot be heard:" << listening.lastError().message();
    ask(bus, DesktopSettings::portalRead(appearance, colourSchemeKey),
        [this](const QDBusMessage& reply) { takeColourScheme(DesktopSettings::portalValue(reply)); });
    ask(bus, DesktopSettings::portalRead(gnomeInterface, animationsKey),
        [this](const QDBusMessage& reply) { takeAnimations(DesktopSettings::portalValue(reply)); });
    if (xfce) {
        ask(bus, DesktopSettings::xfcePanelDarkModeRead(),
            [this](const QDBusMessage& reply) { panelDarkMode_ = DesktopSettings::xfcePanelDarkModeValue(reply); });
    }
}

// A missing value, or one that does not convert to a number, leaves the last known scheme
// standing.
void DesktopLook::takeColourScheme(const std::optional<QVariant>& value) {
    bool known = false;
    const uint scheme = value ? value->toUInt(&known) : 0;
    if (known) colourScheme_ = scheme;
}

void DesktopLook::takeAnimations(const std::optional<QVariant>& value) {
    // Only a real boolean false reduces motion; an error, a missing value or another type puts
    // motion back on, whatever was held before.
    reduceMotion_ = value && value->typeId() == QMetaType::Bool && !value->toBool();
}

void DesktopLook::portalSettingChanged(const QString& group, const QString& key, const QDBusVariant& value) {
    const std::optional<QVariant> inner = DesktopSettings::unwrapped(value.variant());
    if (group == appearance && key == colourSchemeKey) {
        changing([&] { takeColourScheme(inner); });
    } else if (group == gnomeInterface && key == animationsKey) {
        changing([&] { takeAnimations(inner); });
    }
}

void DesktopLook::xfconfPropertyChanged(const QString& channel, const QString& property, const QDBusVariant& value) {
    if (!DesktopSettings::isXfcePanelDarkMode(channel, property)) return;
    changing([&] { panelDarkMode_ = DesktopSettings::xfcePanelDarkModeOf(value.variant()); });
}

void DesktopLook::changing(const std::function<void()>& update) {
    // The look is compared, not the raw settings: on GNOME the panel is dark whatever the scheme,
    // so a scheme going from 0 to 1 there emits nothing.
    const bool dark = darkPanel(), still = reduceMotion_;
    update();
    if (darkPanel() != dark || reduceMotion_ != still) emit changed();
}

DesktopLook& DesktopLook::session() {
    // The application object owns the look. Once it deletes it, the QPointer reads null and the
    // next call makes a new one instead of returning a dangling reference.
    static QPointer<DesktopLook> look;
    if (!look)
        look = new DesktopLook(QDBusConnection::sessionBus(), qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                               QCoreApplication::instance());
    return *look;
}

bool DesktopLook::darkPanel() const { return DesktopSettings::darkPanel(desktop_, colourScheme_, panelDarkMode_); }

void DesktopLook::ask(const QDBusConnection& bus, const QDBusMessage& question,
                      std::function<void(const QDBusMessage&)> landed) {
    ++waiting_;
    // The watcher goes with this object: an answer after it is dropped.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(question), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, landed = std::move(landed)](QDBusPendingCallWatcher* w) {
        // Deleted later because the watcher is still emitting its signal and its reply is read
        // below.
        w->deleteLater();
        // Lowered before changed() can be emitted, so a slot run by the last answer already finds
        // settled() true. Errors finish the watcher too and are counted the same way.
        --waiting_;
        changing([&] { landed(w->reply()); });
    });
}
