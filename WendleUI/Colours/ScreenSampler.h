#pragma once
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace wendle {

// Picks one colour from anywhere on the screen: through the desktop portal's
// colour picker (org.freedesktop.portal.Screenshot PickColor, under X11 and
// Wayland alike), else on X11 from a full-screen overlay of a screen grab,
// else not at all. The answer is "#RRGGBB", or none when the user cancelled
// or nothing could pick.
class ScreenSampler final : public QObject {
    Q_OBJECT
public:
    using Done = std::function<void(std::optional<QString> hex)>;

    // Whether a colour can be picked here, answered once, later, on the
    // thread of `context` (nowhere once it is gone); until then, and without
    // one, the sampler's item is hidden. Nothing waits on the bus meanwhile.
    static void askAvailable(QObject* context, std::function<void(bool)> answer,
                             const QDBusConnection& bus = QDBusConnection::sessionBus());
    // Starts a pick; `done` is called once, later, on this thread. Nothing
    // waits on the bus meanwhile.
    static void pick(Done done, const QDBusConnection& bus = QDBusConnection::sessionBus());

    // The portal's colour, three fractions, as "#RRGGBB"; none when unreadable.
    static std::optional<QString> hexOf(const QVariant& colour);

private slots:
    void response(uint code, const QVariantMap& results);

private:
    ScreenSampler(Done done, QDBusConnection bus);
    void askPortal();
    void listenAt(const QString& path);
    // The portal is not there or refused: the overlay on X11, else nothing.
    void fallBack();
    void finish(std::optional<QString> hex);

    Done done_;
    QDBusConnection bus_;
    QString listening_;
    bool finished_ = false;
};

}  // namespace wendle
