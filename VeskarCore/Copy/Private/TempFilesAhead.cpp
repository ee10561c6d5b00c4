/*
 * Makes unnamed temporary files on a worker thread in plan order and parks them by item index
 * until the copying thread collects them through take. Both threads share the window, the item in
 * the making and the finished files under one mutex, and one condition variable wakes whichever
 * side waits. The worker ends at the end of the plan, on finish, or once a file turns out to have
 * a hidden name.
 */
#include "VeskarCore/Copy/Private/TempFilesAhead.h"

#include "VeskarCore/Copy/Private/Log.h"
#include "VeskarCore/Copy/Private/Seam.h"
#include "VeskarCore/Copy/Private/TempFile.h"

#include <optional>
#include <vector>

namespace VerifiedCopy {

TempFilesAhead::TempFilesAhead(const Plan& plan, std::function<bool(int)> covers, int files)
    : plan_(plan), covers_(std::move(covers)), files_(files) {
    Seam::thread(-1);
    thread_ = std::jthread([this] { loop(); });
}

TempFilesAhead::~TempFilesAhead() { finish(); }

QStringList TempFilesAhead::finish() {
    {
        std::lock_guard l(lock_);
        stopped_ = true;
    }
    cond_.notify_all();
    // The destructor calls finish again after an explicit call; by then the thread is joined and
    // this is skipped.
    if (thread_.joinable()) thread_.join();
    std::lock_guard l(lock_);
    return leftovers_;
}

std::unique_ptr<TempFile> TempFilesAhead::take(int index) {
    std::vector<std::unique_ptr<TempFile>> passed;  // let go once the lock is released
    std::unique_lock l(lock_);
    wanted_ = std::max(wanted_, index);
    while (!ready_.empty() && ready_.begin()->first < index) {
        passed.push_back(std::move(ready_.begin()->second));
        ready_.erase(ready_.begin());
    }
    cond_.notify_all();
    // The lock is held from the end of this wait until wanted_ moves on, so the worker can't start
    // this item in between and make a second file for it.
    cond_.wait(l, [&] { return making_ != index; });
    std::unique_ptr<TempFile> file;
    if (auto found = ready_.find(index); found != ready_.end()) {
        file = std::move(found->second);
        ready_.erase(found);
    }
    wanted_ = index + 1;
    l.unlock();
    cond_.notify_all();
    return file;
}

void TempFilesAhead::loop() {
    const int items = static_cast<int>(plan_.items.size());
    for (int k = 0; k < items; ++k) {
        if (!covers_(k)) continue;
        {
            std::unique_lock l(lock_);
            // With files_ 4, take(2) leaves wanted_ at 3, so items 3 to 6 may be made and item 7
            // waits.
            cond_.wait(l, [&] { return stopped_ || k < wanted_ + files_; });
            if (stopped_) return;
            if (k < wanted_) continue;
            making_ = k;
        }
        const Item& item = plan_.items[static_cast<size_t>(k)];
        std::unique_ptr<TempFile> file;
        bool unnamed = true;
        std::optional<QString> left;
        try {
            file = TempFile::create(k, item, plan_.target.mount + u'/' + item.folder, plan_);
            if (!file->unnamed()) {
                // A hidden name is seen by others: it is made by its copy, in its turn.
                unnamed = false;
                left = file->discard();
                if (left) qCWarning(lcCopy) << "a hidden copy made ahead was left:" << *left;
                file.reset();
            }
        } catch (const CopyError& e) {
            // Its copy makes it again and fails there, in its turn; a name the
            // failed create may have made is named in the report all the same.
            qCDebug(lcCopy) << "the temporary file of" << item.name << "could not be made ahead (kind"
                            << static_cast<int>(e.kind) << "):" << e.reason;
            left = e.leftover;
        }
        {
            std::lock_guard l(lock_);
            if (left) leftovers_ << *left;
            making_ = -1;
            // The copy may have passed this item during create, which ran without the lock; the
            // file then stays out of ready_.
            if (file && k >= wanted_) ready_[k] = std::move(file);
            if (!unnamed) stopped_ = true;
        }
        cond_.notify_all();
        file.reset();  // one the copy moved past meanwhile
        if (!unnamed) return;
    }
}

}  // namespace VerifiedCopy
