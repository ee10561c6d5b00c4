#include "VeskarModel/Drives/RoleQuestions.h"

#include <algorithm>
#include <utility>

void RoleQuestions::ask(const PendingDrive& drive) {
    // A drive asked about already (seen again) is not asked a second time, but
    // its question follows it to where it is mounted now: one left at the old
    // mount point would go with that path, and the drive never be asked.
    if (!asked_ || asked_->id == drive.id) {
        setAsked(drive);
        return;
    }
    const auto waits =
        std::find_if(waiting_.begin(), waiting_.end(), [&](const PendingDrive& p) { return p.id == drive.id; });
    if (waits != waiting_.end()) {
        *waits = drive;
    } else {
        waiting_.push_back(drive);
    }
}

void RoleQuestions::setAsked(std::optional<PendingDrive> drive) {
    asked_ = std::move(drive);
    emit changed();
}

void RoleQuestions::moveOn() {
    std::optional<PendingDrive> next;
    if (!waiting_.empty()) {
        next = waiting_.front();
        waiting_.erase(waiting_.begin());
    }
    setAsked(std::move(next));
}

void RoleQuestions::answered(const QString& id) {
    // It waits no longer before the question moves on: that never moves on to it.
    std::erase_if(waiting_, [&](const PendingDrive& p) { return p.id == id; });
    if (!asked_ || asked_->id == id) moveOn();
}

void RoleQuestions::vanished(const QSet<QString>& paths) {
    // Those waiting go first: the question moves on to a drive that is still there.
    std::erase_if(waiting_, [&](const PendingDrive& p) { return paths.contains(p.mount); });
    if (asked_ && paths.contains(asked_->mount)) moveOn();
}

bool RoleQuestions::holds(const QString& id) const {
    return (asked_ && asked_->id == id) ||
           std::any_of(waiting_.begin(), waiting_.end(), [&](const PendingDrive& p) { return p.id == id; });
}

QStringList RoleQuestions::mounts() const {
    QStringList paths;
    if (asked_) paths << asked_->mount;
    for (const PendingDrive& p : waiting_) paths << p.mount;
    return paths;
}
