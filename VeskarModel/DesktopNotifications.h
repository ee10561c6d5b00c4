#pragma once
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <vector>

// The model's notifications on the desktop, through the org.freedesktop.Notifications
// service of the session bus. There is one notification per card at a time: a new
// one for the same card replaces the one showing (replaces_id), and withdrawing a
// card closes it. Texts are the system's own: the body is escaped wherever the
// server reads markup, so a card or folder name can never change what is shown.
// Each notification offers the "default" action: a click on it reaches `clicked`
// with its card, but only when the server that showed it sent the click. An
// offered notification the server closes (the user put it away in the list,
// or its time ran out there) reaches `dismissed`, from that server alone too,
// unless its action was chosen first: the close that follows is no answer. A
// card's notification the server closed is forgotten, so its next one is new;
// so is every one once the server goes or another takes the service's name.
// No call waits for the server: posting, replacing and closing go out one
// after the other, each once the server answered the one before (or its wait
// ran out), so a replacement names the notification the server gave.
class DesktopNotifications : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    static inline const QString service = QStringLiteral("org.freedesktop.Notifications");
    static inline const QString path = QStringLiteral("/org/freedesktop/Notifications");

    explicit DesktopNotifications(const QDBusConnection& bus = QDBusConnection::sessionBus(),
                                  QObject* parent = nullptr);

    // Posts (or replaces) the card's notification. Quiet: low urgency and no sound.
    void notify(const QString& title, const QString& body, const QString& card, bool quiet = false);
    // Posts (or replaces) the notification under `key` that offers one action
    // of its own, titled `actionTitle`: choosing it, or clicking the
    // notification, reaches `chosen` with the key.
    void offer(const QString& title, const QString& body, const QString& key, const QString& actionTitle);
    // Closes the card's notification (or the one offered under that key), if one was posted.
    void withdraw(const QString& card);
    // `done` gets whether a notification server answers on the bus, or the
    // bus starts one when it is first called (a server the bus can activate).
    // Linux asks no permission: this is what "allowed" means here.
    void available(std::function<void(bool)> done);
    // The user's "Allow": a server that is not running but that the bus can
    // activate is started now; `done` gets whether a server then answers
    // (also when the service was never there: false).
    void start(std::function<void(bool running)> done);

    // Every call asked for was answered (or its wait ran out).
    bool answeredAll() const { return !sending_ && calls_.empty(); }

    // The text as body markup: "&", "<" and ">" written as entities.
    static QString escaped(const QString& text);

protected:
    // Asks the bus which connection owns the notification service now;
    // `answer` gets its unique name, or nothing when the bus did not say.
    virtual void askOwner(std::function<void(const QString& owner)> answer);

signals:
    // The user clicked the card's notification.
    void clicked(const QString& card);
    // The user chose the action of the notification offered under the key.
    void chosen(const QString& key);
    // The notification offered under the key is gone from the server, not withdrawn here.
    void dismissed(const QString& key);

private slots:
    void actionInvoked(uint id, const QString& action);
    void notificationClosed(uint id, uint reason);

private:
    // A call waiting for its turn: a notification to post (`offered` for one
    // with its own action) or one to close.
    struct Call {
        enum class Kind { notify, offer, withdraw } kind;
        QString key, title, body, actionTitle;
        bool quiet = false;
        std::optional<uint32_t> id;  // a withdrawn notification's id, when known at once
    };
    void enqueue(Call call);
    // Sends the next call once the one before was answered.
    void sendNext();
    void send(const Call& call);
    // Runs `then` once the bus says the signal being delivered came from the
    // server that owns the notification service now. Asked without waiting;
    // what the server sent is taken in the order it was heard, each once its
    // own check and those of all heard before it were answered.
    void fromServer(std::function<void()> then);
    // Takes the signals heard whose checks were answered, up to the first
    // whose check is still out.
    void takeHeard();
    // A click the server sent: on the offered notification or the card's.
    void clickedOn(uint id, bool isDefault);
    // The server closed notification `id`.
    void closedOn(uint id);
    // Closes the notifications one after the other, then the next call goes;
    // it stops once the server of `generation` went.
    void close(std::vector<uint32_t> ids, uint64_t generation);
    // The service's owner changed: nothing the old server showed is known any more.
    void forgetServer();
    // The server's answer came (or its wait ran out): the next call goes.
    void answered();
    // Calls the bus itself without waiting; `then` gets its answer (or error).
    void askBus(const QString& method, const QVariantList& arguments, int timeoutMs,
                std::function<void(const QDBusMessage& reply)> then);
    // Keeps the server's id of the notification posted under `key` in `in`.
    void keep(std::map<QString, uint32_t>& in, const QString& key, uint32_t id);

    QDBusConnection bus_;
    std::deque<Call> calls_;
    bool sending_ = false;
    std::map<QString, int> withdrawing_;  // keys whose closing waits for its turn
    std::map<QString, uint32_t> posted_;  // card id (or key) → the server's id
    std::map<QString, uint32_t> offered_;  // key → the server's id, of the notifications with an action
    std::set<uint32_t> chosen_;  // the server's ids of offered notifications whose action was chosen
    std::optional<bool> markup_;
    // A signal from the server waiting for the check of its sender.
    struct Heard {
        uint64_t number;
        uint64_t generation;  // the server's when heard
        QString sender;
        std::function<void()> then;
        std::optional<bool> fromOwner;  // the check's answer, once it came
    };
    std::deque<Heard> heard_;
    uint64_t nextHeard_ = 0;
    // Raised each time the service's owner changes: a close chain begun before
    // stops, its ids are the old server's.
    uint64_t generation_ = 0;
    // The service's owner as the bus last told (none told yet: the one there
    // from the start): an answer from another is no news of the server now.
    std::optional<QString> owner_;
    bool fromOwner(const QDBusMessage& reply) const { return !owner_ || reply.service() == *owner_; }
};
