/*
 * Keeps the futures handed to it, dropping finished ones at each new hold, and cancels them all
 * before the first wait so that they wind down together.
 */
#include "VeskarModel/HeldWork.h"

#include <algorithm>

void HeldWork::hold(const QFuture<void>& work) {
    std::erase_if(work_, [](const QFuture<void>& w) { return w.isFinished(); });
    work_.push_back(work);
}

void HeldWork::stopAndWait() {
    for (QFuture<void>& work : work_) work.cancel();
    if (beforeWaiting_ && std::any_of(work_.begin(), work_.end(), [](const QFuture<void>& w) { return !w.isFinished(); }))
        beforeWaiting_();
    for (QFuture<void>& work : work_) work.waitForFinished();
    work_.clear();
}
