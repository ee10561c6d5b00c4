// The catalog's lock, its change counters and the changes told to its watch.
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/CatalogThreadGuard.h"

void Catalog::acquire() {
    CatalogThreadGuard::noteUse();
    // A thread that already holds the recursive lock gets through here, so nested holds don't
    // normally reach the hook.
    if (!lock_.try_lock()) {
        if (waitingHook_) waitingHook_();
        lock_.lock();
    }
    ++depth_;
}

void Catalog::release() {
    // The depth is read before unlocking because lock_ guards it. A nested hold takes it from 2 to
    // 1 and tells nothing; only the step to 0 does.
    const bool outermost = --depth_ == 0;
    lock_.unlock();
    if (outermost) tellChanges();
}

void Catalog::note(const QString& drive, CatalogChanges what) {
    std::lock_guard guard(changeLock_);
    if (what & (CatalogChange::files | CatalogChange::folders | CatalogChange::fingerprints)) {
        ++changeCounts_[drive];
        ++changeTotal_;
    }
    if (what & (CatalogChange::files | CatalogChange::folders)) ++listingCounts_[drive];
    // Flags of one drive merge: a role change (1) and a removal (1|2|4) under one hold are told as
    // a single 7.
    untold_[drive] |= what;
}

void Catalog::tellChanges() {
    QHash<QString, CatalogChanges> told;
    {
        std::lock_guard guard(changeLock_);
        if (untold_.isEmpty()) return;
        // Emptied under changeLock_ but emitted after it is released, since a listener calling
        // back into the catalog may take that lock again.
        told.swap(untold_);
    }
    for (auto it = told.cbegin(); it != told.cend(); ++it) emit watch_->changed(it.key(), it.value());
}

int64_t Catalog::changes(const QString& drive) const {
    std::lock_guard guard(changeLock_);
    return changeCounts_.value(drive, 0);
}

int64_t Catalog::listingChanges(const QString& drive) const {
    std::lock_guard guard(changeLock_);
    return listingCounts_.value(drive, 0);
}

int64_t Catalog::allChanges() const {
    std::lock_guard guard(changeLock_);
    return changeTotal_;
}
