#pragma once
#include <QSet>
#include <QString>
#include <cstdint>
#include <mutex>

// What the backup copies and the runner share: the user's pause, whether a card
// is being read, checked or copied, and the backup drives whose backup must
// stop. Every read and write takes the one lock; nothing else is taken with it.
class BackupGate {
public:
    // Why a copy must stand still now.
    enum class Hold { none, paused, cardWork };

    void setPaused(bool on) {
        std::lock_guard guard(lock_);
        paused_ = on;
    }
    void setCardBusy(bool on) {
        std::lock_guard guard(lock_);
        cardBusy_ = on;
    }
    bool cardBusy() const {
        std::lock_guard guard(lock_);
        return cardBusy_;
    }
    void stop(const QString& backup) {
        std::lock_guard guard(lock_);
        stops_.insert(backup);
    }
    void clearStop(const QString& backup) {
        std::lock_guard guard(lock_);
        stops_.remove(backup);
    }
    bool stopped(const QString& backup) const {
        std::lock_guard guard(lock_);
        return stops_.contains(backup);
    }
    // A stop wins; a pause wins over card work.
    Hold hold(const QString& backup, bool* stop) const {
        std::lock_guard guard(lock_);
        *stop = stops_.contains(backup);
        if (*stop) return Hold::none;
        if (paused_) {
            ++held_.paused;
            return Hold::paused;
        }
        if (!cardBusy_) return Hold::none;
        ++held_.cardWork;
        return Hold::cardWork;
    }
    // How many looks were held by a pause and by card work: a test knows by it
    // that a copy stands at the gate.
    struct Held {
        int64_t paused = 0, cardWork = 0;
    };
    Held held() const {
        std::lock_guard guard(lock_);
        return held_;
    }

private:
    mutable Held held_;
    mutable std::mutex lock_;
    bool paused_ = false;
    bool cardBusy_ = false;
    QSet<QString> stops_;
};
