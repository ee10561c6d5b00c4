/*
 * Saves the studio settings with at most one writer running. write() leaves the newest settings in
 * a shared slot and starts writeAll() on the save queue's pool unless a run is busy; that run
 * empties the slot until nothing is left. The slot, the running flag and the stored logo are
 * shared between threads under one mutex, while the count of runs is kept on the owner's thread.
 */
#include "WendleModel/Studio/SettingsWrites.h"

#include "Common/Tasks.h"
#include "WendleModel/Documents/SaveQueue.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleWords.h"

#include <QtConcurrent/QtConcurrentRun>

namespace wendle {

SettingsWrites::SettingsWrites(std::shared_ptr<Storage> storage, std::optional<QString> storedLogo,
                               std::function<void(const QString&)> failed, QObject* parent)
    : QObject(parent), storage_(std::move(storage)), failed_(std::move(failed)) {
    shared_->storedLogo = std::move(storedLogo);
}

SettingsWrites::~SettingsWrites() { finish(); }

std::optional<QString> SettingsWrites::writeAll(Storage& storage, Shared& shared) {
    std::optional<QString> failure;
    for (;;) {
        std::optional<StudioSettings> settings;
        {
            std::lock_guard lock(shared.mutex);
            // Finding the slot empty and clearing running happen under one lock. Otherwise write()
            // could fill the slot, still see a writer running, and leave settings nobody takes.
            if (!shared.next) {
                shared.running = false;
                return failure;
            }
            settings = std::move(shared.next);
            shared.next.reset();
        }
        try {
            // Written outside the lock, so write() and storedLogo() never wait on the disk.
            storage.saveSettings(*settings);
            failure.reset();
            std::lock_guard lock(shared.mutex);
            shared.storedLogo = settings->logo ? std::optional(settings->logo->file) : std::nullopt;
        } catch (const std::exception& e) {
            qCWarning(lcModel) << "writing the studio settings failed:" << e.what();
            failure = WendleWords::reason(e);
        }
    }
}

void SettingsWrites::write(const StudioSettings& settings) {
    if (!storage_) return;
    {
        std::lock_guard lock(shared_->mutex);
        // Replaces settings not yet taken: with A being written, asking for B and then C writes A
        // and C.
        shared_->next = settings;
        if (shared_->running) return;  // the writer takes it after the write it is doing
        shared_->running = true;
    }
    ++unlanded_;
    run_ = QtConcurrent::run(&SaveQueue::pool(), [storage = storage_, shared = shared_] { return writeAll(*storage, *shared); });
    Tasks::whenFinished<std::optional<QString>>(this, run_, [this](const QFuture<std::optional<QString>>& f) {
        --unlanded_;
        // A write asked for since holds every change this one had: its own end tells.
        if (unlanded_ > 0) return;
        const std::optional<QString> failure = f.resultCount() ? f.result() : std::nullopt;
        if (failure && failed_) failed_(*failure);
    });
}

// Waiting for the latest run is enough: a new one starts only after the one before has cleared
// running, its last step.
void SettingsWrites::finish() { run_.waitForFinished(); }

std::optional<QString> SettingsWrites::storedLogo() const {
    std::lock_guard lock(shared_->mutex);
    return shared_->storedLogo;
}

}  // namespace wendle
