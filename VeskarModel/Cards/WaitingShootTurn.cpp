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

void WaitingShootTurn::checkEnds(int64_t number, QObject* owner, const Tasks::Task& made) {
    if (check_ != number) return;
    check_.reset();
    const Tasks::Promise waiting = std::exchange(waiting_, {});
    if (!waiting) return;
    // Let go with the project made; a promise dropped with its owner ends too.
    Tasks::afterDone(owner, made, [waiting] { waiting->finish(); });
}
