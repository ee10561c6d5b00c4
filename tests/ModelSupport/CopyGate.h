#pragma once
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

// Holds a card copy or a backup as it reaches a file, however quickly the
// machine copies, until letGo(); the gate lets go when it goes too, on every
// way out of a test. at(file) is what the fixture's copyHold and backupHold take.
class CopyGate {
public:
    CopyGate() = default;
    CopyGate(const CopyGate&) = delete;
    CopyGate& operator=(const CopyGate&) = delete;
    ~CopyGate() { letGo(); }

    std::function<void(int file)> at(int heldFile) const {
        return [state = state_, heldFile](int file) {
            if (file < heldFile) return;
            std::unique_lock<std::mutex> lock(state->mutex);
            state->reached = true;
            state->changed.notify_all();
            state->changed.wait(lock, [&] { return state->open; });
        };
    }
    bool reached() const {
        const std::lock_guard<std::mutex> lock(state_->mutex);
        return state_->reached;
    }
    void letGo() {
        {
            const std::lock_guard<std::mutex> lock(state_->mutex);
            state_->open = true;
        }
        state_->changed.notify_all();
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        bool reached = false;
        bool open = false;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
