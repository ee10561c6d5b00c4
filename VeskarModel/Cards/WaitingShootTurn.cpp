/*
 * Keeps one promise shared by everyone waiting on the current check, and hands it over only to the
 * check whose number still matches.
 */
#include "VeskarModel/Cards/WaitingShootTurn.h"

#include <utility>

WaitingShootTurn::~WaitingShootTurn() {
    if (waiting_) waiting_->finish();
}

Tasks::Task WaitingShootTurn::waitForIt() {
    if (!check_) return Tasks::done();
    if (!waiting_) waiting_ = Tasks::startedPromise();
    return waiting_->future();
}

Tasks::Promise WaitingShootTurn::checkEnds(int64_t number) {
    if (check_ != number) return {};
    check_.reset();
    return std::exchange(waiting_, {});
}
