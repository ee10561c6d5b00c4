#pragma once
#include "Support/FakeBusService.h"

#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <mutex>
#include <vector>

// A stand-in for the desktop's notification server on the tests' private session
// bus, recording every call. `markup` decides whether it says it reads body markup.
class FakeNotifications : public FakeBusService {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Shown {
        uint id;
        uint replaces;
        QString summary;
        QString body;
        QVariantMap hints;
        QStringList actions;  // keys and titles, in pairs
    };

    // `connection`: its own bus connection's name, for a second server beside the first.
    explicit FakeNotifications(bool markup, const QString& connection = QStringLiteral("fake-notifications"));
    ~FakeNotifications() override { stop(); }
    std::vector<Shown> shown() const;
    std::vector<uint> closed() const;
    // The user clicks notification `id`: the server emits ActionInvoked "default".
    void click(uint id);
    // The user chooses the action `key` of notification `id`.
    void choose(uint id, const QString& key);
    // The user puts notification `id` away in the server's list: the server
    // emits NotificationClosed with reason 2 (dismissed by the user).
    void dismiss(uint id);
    // The same signal sent by another connection of the bus, not the server.
    static void clickFromElsewhere(uint id);
    // Called on the server's thread as each Notify comes in, before it is
    // answered: a test holds the answer there. Set before start().
    std::function<void()> onNotify;

public slots:
    QStringList GetCapabilities();
    uint Notify(const QString& app, uint replaces, const QString& icon, const QString& summary, const QString& body,
                const QStringList& actions, const QVariantMap& hints, int timeout);
    void CloseNotification(uint id);

private:
    const bool markup_;
    mutable std::mutex mutex_;
    std::vector<Shown> shown_;
    std::vector<uint> closed_;
    uint next_ = 1;
};
