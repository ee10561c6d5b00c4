#include "VeskarModel/Cards/CardSession.h"

#include <atomic>

#include <algorithm>
#include <utility>

namespace {
// Each session takes the next block of 2^32 generations; sessions live on the
// GUI thread, the atomic only keeps the count honest in tests that make them
// elsewhere.
std::atomic<int64_t> sessionsMade{0};
}  // namespace

CardSession::CardSession(QString id) : id_(std::move(id)), firstGeneration_(++sessionsMade << 32) {}

CardSession::~CardSession() {
    if (verifyJob) verifyJob->cancel();
    for (QFuture<void>& work : work_) work.cancel();
    // The bodies off the GUI thread never wait for it, so waiting here cannot
    // hold them up; the steps that would land after them are children of this
    // object and go with it.
    for (QFuture<void>& work : work_) work.waitForFinished();
}

const QString& CardSession::id() const { return id_; }

void CardSession::holdWork(const QFuture<void>& work) {
    std::erase_if(work_, [](const QFuture<void>& w) { return w.isFinished(); });
    work_.push_back(work);
}

void CardSession::forgetCheck() {
    check1.reset();
    formDay.reset();
    copyPlan.reset();
    planMadeFrom.reset();
    copyPlanning = false;
    checkedAgainst.reset();
    uncopyable.reset();
    uncheckable.reset();
    verifyRetried = false;
    announceWhenChecked = false;
    reopenWhenChecked = false;
}

bool CardSession::copyUnderWay() const { return copyInFlight || copying.has_value() || copyWaiting.has_value(); }
