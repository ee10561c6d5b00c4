#pragma once
#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <cstdint>
#include <map>
#include <optional>

// The model's notifications on the desktop, through the org.freedesktop.Notifications
// service of the session bus. There is one notification per card at a time: a new
// one for the same card replaces the one showing (replaces_id), and withdrawing a
// card closes it. Texts are the system's own: the body is escaped wherever the
// server reads markup, so a card or folder name can never change what is shown.
// Each notification offers the "default" action: a click on it reaches `clicked`
// with its card, but only when the server that showed it sent the click.
class DesktopNotifications : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    static inline const QString service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString path = QStringLiteral("/org/freedesktop/Notifications");

    explicit DesktopNotifications(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                                  QObject* parent = nullptr);

    // Posts (or replaces) the card's notification. Quiet: low urgency and no sound.
    void notify(const QString& title, const QString& body, const QString& card, bool quiet = false);
    // Closes the card's notification, if one was posted.
    void withdraw(const QString& card);
    // A notification server answers on the bus. Linux asks no permission: this
    // is what "allowed" means here.
    bool available() const;

    // The text as body markup: "&", "<" and ">" written as entities.
    static QString escaped(const QString& text);

signals:
    // The user clicked the card's notification.
    void clicked(const QString& card);

private slots:
    void actionInvoked(uint id, const QString& action);

private:
    bool serverReadsMarkup();

    QDBusConnection bus_;
    std::map<QString, uint32_t> posted_;  // card id → the server's id
    std::optional<bool> markup_;
};
