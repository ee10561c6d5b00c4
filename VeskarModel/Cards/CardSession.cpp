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

CardSession::CardSession(QString id, CardServices& services)
    : id_(std::move(id)), services_(services), firstGeneration_(++sessionsMade << 32) {}

CardSession::~CardSession() {
    if (verifyJob_) verifyJob_->cancel();
    if (copyWork_) copyWork_->requestStop();
    // The steps that would land after the work are children of this object
    // and go with it.
    work_.stopAndWait();
}

const QString& CardSession::id() const { return id_; }

void CardSession::holdWork(const QFuture<void>& work) { work_.hold(work); }

void CardSession::forgetCheck() {
    check1_.reset();
    verdict_.reset();
    formDay_.reset();
    copyPlan_.reset();
    planMadeFrom_.reset();
    copyPlanning_ = false;
    facts_.reset();
    checkedAgainst_.reset();
    uncopyable_.reset();
    uncheckable_.reset();
    verifyRetried_ = false;
    announceWhenChecked_ = false;
    reopenWhenChecked_ = false;
}

void CardSession::judge() {
    if (check1_)
        verdict_ = CardVerdicts::of(*check1_);
    else
        verdict_.reset();
}

bool CardSession::copyUnderWay() const { return copyInFlight_ || copying_.has_value() || copyWaiting_.has_value(); }

void CardSession::cancelVerifyJob() {
    if (verifyJob_) verifyJob_->cancel();
}

void CardSession::noteCopyProgress(const VerifiedCopy::Progress& progress, CopyClock::Time at) {
    if (!copyClock_) copyClock_.emplace();
    copyClock_->note(progress.bytesDone, progress.bytesTotal, at);
    copying_ = progress;
}
