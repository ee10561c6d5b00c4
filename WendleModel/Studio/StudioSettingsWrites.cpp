/*
 * Saves the studio settings through two slots: running_ for the write under way and next_ for the
 * value behind it. write() fills next_, start() moves it into running_ and queues the save, and
 * land() reports the end and calls start() again, so the chain goes on until nothing waits.
 */
#include "WendleModel/Studio/StudioSettingsWrites.h"

#include "Common/Tasks.h"
#include "WendleModel/Documents/SaveQueue.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleWords.h"

#include <QtConcurrent/QtConcurrentRun>

namespace wendle {

StudioSettingsWrites::StudioSettingsWrites(std::shared_ptr<Storage> storage, Landed landed, QObject* parent)
    : QObject(parent), storage_(std::move(storage)), landed_(std::move(landed)) {}

StudioSettingsWrites::~StudioSettingsWrites() {
    if (next_) start();
}

void StudioSettingsWrites::write(StudioSettings value) {
    // Replaces a value still waiting: with A being written, asking for B and then C saves A and C
    // only.
    next_ = std::move(value);
    if (!running_) start();
}

void StudioSettingsWrites::start() {
    if (!next_) return;
    Running run;
    run.number = ++started_;
    run.value = std::move(*next_);
    next_.reset();
    // Storage and value are captured as copies, so a save queued from the destructor can run after
    // this object is gone.
    run.done = QtConcurrent::run(&SaveQueue::pool(), [storage = storage_, value = run.value]() -> std::optional<QString> {
        try {
            storage->saveSettings(value);
            return std::nullopt;
        } catch (const std::exception& e) {
            qCWarning(lcModel) << "writing the studio settings failed:" << e.what();
            return WendleWords::reason(e);
        }
    });
    const quint64 number = run.number;
    const QFuture<std::optional<QString>> done = run.done;
    running_ = std::move(run);
    Tasks::whenFinished<std::optional<QString>>(this, done,
                                                [this, number](const QFuture<std::optional<QString>>&) { land(number); });
}

// Called by the future's watcher and by finish(). If finish() lands write 3 and write 4 starts,
// the late notice for 3 finds number 4 and does nothing.
void StudioSettingsWrites::land(quint64 number) {
    // Handed back already when a wait found it ended.
    if (!running_ || running_->number != number) return;
    const Running ended = std::move(*running_);
    running_.reset();
    landed_(ended.value, ended.done.result());
    start();
}

void StudioSettingsWrites::finish() {
    // One wait is not enough, as land() starts the waiting value: one running and one waiting take
    // two rounds.
    while (running_) {
        running_->done.waitForFinished();
        land(running_->number);
    }
}

}  // namespace wendle
