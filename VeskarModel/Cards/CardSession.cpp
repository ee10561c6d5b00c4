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
    if (verifyJob) verifyJob->cancel();
    if (copyWork) copyWork->requestStop();
    // The steps that would land after the work are children of this object
    // and go with it.
    work_.stopAndWait();
}

const QString& CardSession::id() const { return id_; }

void CardSession::holdWork(const QFuture<void>& work) { work_.hold(work); }

void CardSession::forgetCheck() {
    check1.reset();
    verdict_.reset();
    formDay.reset();
    copyPlan.reset();
    planMadeFrom.reset();
    copyPlanning = false;
    facts.reset();
    checkedAgainst.reset();
    uncopyable.reset();
    uncheckable.reset();
    verifyRetried = false;
    announceWhenChecked = false;
    reopenWhenChecked = false;
}

void CardSession::judge() {
    if (check1)
        verdict_ = CardVerdicts::of(*check1);
    else
        verdict_.reset();
}

bool CardSession::copyUnderWay() const { return copyInFlight || copying.has_value() || copyWaiting.has_value(); }
