/*
 * Keeps what long work shares between threads: its stop flag, progress, callbacks and settings.
 * Handles point to one shared state; apart from the stop flag, it is read and changed under a
 * single mutex. Progress and status receivers run while that mutex is held, whereas the stop and
 * pause checks are copied out and run after it is released. Bindings swap a context's settings
 * into thread-local slots and swap the earlier ones back, so they must end on their own thread, in
 * reverse order.
 */
#include "VeskarCore/Files/WorkContext.h"

#include <atomic>
#include <mutex>

namespace {
// New contexts copy this set, and both kinds of binding replace it for a while.
thread_local QSet<QString> boundUnplugged;
}  // namespace

struct WorkContext::State {
    // Atomic and outside the lock, so a receiver called with the lock held can request a stop
    // without deadlocking. Nothing sets it back to false.
    std::atomic<bool> stop{false};

    mutable std::mutex lock;  // everything below
    std::function<bool()> stopCheck;
    std::function<void(const Progress&)> receiver;
    std::function<void(const QString&)> statusReceiver;
    std::function<bool()> pauseCheck;
    Progress progress;
    std::shared_ptr<ReadOnlyFile::ReadLog> readLog;
    QSet<QString> unplugged;

    // Called with the lock held.
    void report() const {
        // The receiver gets a reference to the shared progress, which is only steady during the
        // call; it must copy what it wants to keep.
        if (receiver) receiver(progress);
    }

    bool stopRequested() const {
        if (stop) return true;
        std::function<bool()> check;
        {
            std::lock_guard held(lock);
            // Copied so that the check may itself use the context. A check replaced meanwhile can
            // therefore still run once more, and several threads may run it at the same time.
            check = stopCheck;
        }
        // A yes from the check is not stored in the flag, so a later call may answer no again.
        return check && check();
    }
};

thread_local std::shared_ptr<WorkContext::State> WorkContext::boundWork_;

const char* WorkContext::Stopped::what() const noexcept { return "stopped"; }

WorkContext::WorkContext() : state_(std::make_shared<State>()) {
    state_->readLog = ReadOnlyFile::readLog();
    state_->unplugged = boundUnplugged;
}

void WorkContext::requestStop() const { state_->stop = true; }

bool WorkContext::stopRequested() const { return state_->stopRequested(); }

void WorkContext::throwIfStopped() const {
    if (stopRequested()) throw Stopped();
}

void WorkContext::stopWhen(std::function<bool()> check) const {
    std::lock_guard lock(state_->lock);
    state_->stopCheck = std::move(check);
}

void WorkContext::onProgress(std::function<void(const Progress&)> receiver) const {
    std::lock_guard lock(state_->lock);
    state_->receiver = std::move(receiver);
}

void WorkContext::setTotal(int64_t total, int64_t bytesTotal) const {
    std::lock_guard lock(state_->lock);
    // The name is cleared too: setTotal(10, 500) gives 0 of 10 units, 0 of 500 bytes and no
    // current name.
    state_->progress = {0, total, 0, bytesTotal, QString()};
    state_->report();
}

void WorkContext::setCurrent(const QString& name) const {
    std::lock_guard lock(state_->lock);
    state_->progress.current = name;
    state_->report();
}

void WorkContext::advance(int64_t units, int64_t bytes) const {
    std::lock_guard lock(state_->lock);
    state_->progress.done += units;
    state_->progress.bytesDone += bytes;
    state_->report();
}

// One lock covers both changes, so no report shows the new count with the old name.
void WorkContext::advance(int64_t units, int64_t bytes, const QString& name) const {
    std::lock_guard lock(state_->lock);
    state_->progress.done += units;
    state_->progress.bytesDone += bytes;
    state_->progress.current = name;
    state_->report();
}

WorkContext::Progress WorkContext::progress() const {
    std::lock_guard lock(state_->lock);
    return state_->progress;
}

void WorkContext::onStatus(std::function<void(const QString&)> receiver) const {
    std::lock_guard lock(state_->lock);
    state_->statusReceiver = std::move(receiver);
}

void WorkContext::setStatus(const QString& text) const {
    std::lock_guard lock(state_->lock);
    // The text isn't kept: a receiver set later never hears of it.
    if (state_->statusReceiver) state_->statusReceiver(text);
}

void WorkContext::pauseWhen(std::function<bool()> check) const {
    std::lock_guard lock(state_->lock);
    state_->pauseCheck = std::move(check);
}

bool WorkContext::pauseRequested() const {
    std::function<bool()> check;
    {
        std::lock_guard lock(state_->lock);
        check = state_->pauseCheck;
    }
    return check && check();
}

std::shared_ptr<ReadOnlyFile::ReadLog> WorkContext::readLog() const {
    std::lock_guard lock(state_->lock);
    return state_->readLog;
}

void WorkContext::setReadLog(std::shared_ptr<ReadOnlyFile::ReadLog> log) const {
    std::lock_guard lock(state_->lock);
    state_->readLog = std::move(log);
}

QSet<QString> WorkContext::unplugged() const {
    std::lock_guard lock(state_->lock);
    return state_->unplugged;
}

// Threads already bound keep their own copy; only later Bindings see the new names.
void WorkContext::setUnplugged(QSet<QString> names) const {
    std::lock_guard lock(state_->lock);
    state_->unplugged = std::move(names);
}

WorkContext::Binding::Binding(const WorkContext& work)
    : log_(work.readLog()), previousUnplugged_(std::move(boundUnplugged)), previousWork_(std::move(boundWork_)) {
    boundUnplugged = work.unplugged();
    // Sharing the state, not the handle, keeps it alive while bound, even if the handles are gone.
    boundWork_ = work.state_;
}

WorkContext::Binding::~Binding() {
    boundUnplugged = std::move(previousUnplugged_);
    boundWork_ = std::move(previousWork_);
}

QSet<QString> WorkContext::threadUnplugged() { return boundUnplugged; }

bool WorkContext::threadStopRequested() { return boundWork_ && boundWork_->stopRequested(); }

WorkContext::UnpluggedBinding::UnpluggedBinding(QSet<QString> names) : previous_(std::move(boundUnplugged)) {
    boundUnplugged = std::move(names);
}

WorkContext::UnpluggedBinding::~UnpluggedBinding() { boundUnplugged = std::move(previous_); }
