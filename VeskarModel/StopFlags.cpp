#include "VeskarModel/StopFlags.h"

void StopFlags::stop(const QString& key) {
    std::lock_guard guard(lock_);
    cards_.insert(key);
    ++stops_[key];
}

int64_t StopFlags::stops(const QString& key) const {
    std::lock_guard guard(lock_);
    return stops_.value(key, 0);
}

bool StopFlags::shouldStop(const QString& key) const {
    std::lock_guard guard(lock_);
    return cards_.contains(key);
}

void StopFlags::clear(const QString& key) {
    std::lock_guard guard(lock_);
    cards_.remove(key);
}

void StopFlags::accept(const QString& key) {
    std::lock_guard guard(lock_);
    if (!held_.contains(key)) cards_.remove(key);
}

void StopFlags::hold(const QString& key) {
    std::lock_guard guard(lock_);
    ++held_[key];
}

void StopFlags::release(const QString& key) {
    std::lock_guard guard(lock_);
    const auto at = held_.find(key);
    if (at != held_.end() && --at.value() <= 0) held_.erase(at);
}

QSet<QString> StopFlags::keys() const {
    std::lock_guard guard(lock_);
    return cards_;
}

QString StopFlags::folderSetupKey(int64_t scan) { return QStringLiteral("folder-setup.") + QString::number(scan); }

QString StopFlags::twinKey(const QString& drive) { return QStringLiteral("twin:") + drive; }

ProgressThrottle::ProgressThrottle(Clock clock) : clock_(clock ? std::move(clock) : Clock(&Date::now)) {}

bool ProgressThrottle::shouldReport(int64_t file, int64_t done, int64_t total) {
    std::lock_guard guard(lock_);
    const Date now = clock_();
    if (file == file_ && done < total) {
        const double since = now.secondsSince(last_);
        // Not "less than the interval": a clock that went wrong (NaN) also holds
        // the report back. One set back counts afresh from this report, rather
        // than holding the file's progress until it has caught up again.
        if (!(since >= interval) && !(since < 0)) return false;
    }
    last_ = now;
    file_ = file;
    return true;
}
