#pragma once
#include "WendleCore/Production/StudioSettings.h"
#include "WendleCore/Store/Storage.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace wendle {

// The studio settings file written off the GUI thread, on the process's save
// queue: one write after the other, each of the settings asked for last (the
// changes of a burst of typing fold into the write that follows the one
// running). A write that fails is handed back on the owner's thread with its
// reason, unless a later write was asked for meanwhile: that one holds every
// change, and its end tells. What the file names as the logo is known as soon
// as it is written, from any thread.
class SettingsWrites final : public QObject {
    Q_OBJECT

public:
    // `storedLogo`: the logo the file named when it was read.
    SettingsWrites(std::shared_ptr<Storage> storage, std::optional<QString> storedLogo,
                   std::function<void(const QString& reason)> failed, QObject* parent = nullptr);
    // Waits for the writes asked for: no change is lost.
    ~SettingsWrites() override;

    void write(const StudioSettings& settings);
    // Writes asked for have not all landed yet.
    bool writing() const { return unlanded_ > 0; }
    // Waits until the writes asked for have ended (quitting); their failures
    // land nowhere once the owner goes.
    void finish();
    // The logo file the settings file names now.
    std::optional<QString> storedLogo() const;

private:
    struct Shared {
        mutable std::mutex mutex;
        std::optional<StudioSettings> next;  // asked for, not yet taken by the writer
        bool running = false;
        std::optional<QString> storedLogo;
    };
    // The writer's run: the settings asked for, until none is left; the
    // reason of its last write when that failed.
    static std::optional<QString> writeAll(Storage& storage, Shared& shared);

    std::shared_ptr<Storage> storage_;
    std::shared_ptr<Shared> shared_ = std::make_shared<Shared>();
    std::function<void(const QString&)> failed_;
    QFuture<std::optional<QString>> run_;
    int unlanded_ = 0;
};

}  // namespace wendle
