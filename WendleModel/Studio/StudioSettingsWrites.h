#pragma once
#include "WendleCore/Store/Storage.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace wendle {

// The studio settings' writes of settings.json, off the GUI thread on the
// process's save queue: one write at a time, in the order asked for, and
// while one runs only the latest value asked for waits (what is typed quickly
// is written once it stops, never lost and never out of order). Each write's
// end is handed back on the owner's thread: what the file holds now, and the
// reason in the user's words when it failed.
class StudioSettingsWrites final : public QObject {
    Q_OBJECT
public:
    using Landed = std::function<void(const StudioSettings& written, const std::optional<QString>& failure)>;

    StudioSettingsWrites(std::shared_ptr<Storage> storage, Landed landed, QObject* parent = nullptr);
    // The value still waiting is queued all the same; it lands nowhere.
    ~StudioSettingsWrites() override;

    void write(StudioSettings value);
    // Waits until every write asked for has ended and was handed back (quitting).
    void finish();
    bool idle() const { return !running_ && !next_; }

private:
    struct Running {
        quint64 number = 0;
        StudioSettings value;
        QFuture<std::optional<QString>> done;
    };
    void start();
    void land(quint64 number);

    std::shared_ptr<Storage> storage_;
    Landed landed_;
    std::optional<Running> running_;
    std::optional<StudioSettings> next_;
    quint64 started_ = 0;
};

}  // namespace wendle
