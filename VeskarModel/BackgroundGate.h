#pragma once
#include <QSet>
#include <QString>
#include <cstdint>
#include <mutex>

// Whether the model's background fingerprinting (getting to know working
// drives, fingerprinting backup drives, settling backup copies) should wait.
// The model writes it on its own thread each time card work, the user's pauses
// or the running getting-to-know jobs change; the scanner's reader threads ask
// it before each file. Nothing here ever waits for the model's thread.
//
// The lock is a leaf: held for one copy in or one look-up.
class BackgroundGate {
public:
    struct State {
        bool cardWork = false;      // a card is being read, checked or copied
        QSet<QString> userPaused;   // working drives whose getting to know the user paused
        QSet<QString> knowing;      // working drives with a getting-to-know job running
        bool operator==(const State&) const = default;
    };

    void set(State state) {
        std::lock_guard held(lock_);
        state_ = std::move(state);
    }
    State state() const {
        std::lock_guard held(lock_);
        return state_;
    }
    // A working drive's getting to know waits for card work and for the user's pause.
    bool knowWaits(const QString& drive) const {
        std::lock_guard held(lock_);
        return counted(state_.cardWork || state_.userPaused.contains(drive), held_.know);
    }
    // Settling a working drive's backup copies waits for card work and for the
    // drive's own getting to know.
    bool settleWaits(const QString& drive) const {
        std::lock_guard held(lock_);
        return counted(state_.cardWork || state_.knowing.contains(drive), held_.settle);
    }
    // A backup drive's fingerprinting waits for card work only.
    bool backupWaits() const {
        std::lock_guard held(lock_);
        return counted(state_.cardWork, held_.backup);
    }

    // How many looks of each kind were told to wait: a test knows by it that a
    // job stands at the gate.
    struct Held {
        int64_t know = 0, settle = 0, backup = 0;
    };
    Held held() const {
        std::lock_guard held(lock_);
        return held_;
    }

private:
    static bool counted(bool waits, int64_t& looks) {
        if (waits) ++looks;
        return waits;
    }
    mutable std::mutex lock_;
    State state_;
    mutable Held held_;
};
