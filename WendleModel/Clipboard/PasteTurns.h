#pragma once
#include <cstdint>
#include <functional>
#include <map>

namespace wendle {

// The order pastes and duplicates land in: the order they were asked in. Each
// takes a turn when it is asked for; one whose things are ready while an
// earlier one is still being read or checked waits until that one has landed
// or given its turn up, so the pick and the undo steps follow the user's
// commands. Model thread only.
class PasteTurns {
public:
    using Turn = std::uint64_t;

    Turn take() { return issued_++; }
    // Runs `apply` now when every earlier turn is over, else as soon as they are.
    void land(Turn turn, std::function<void()> apply);
    // The turn ends with nothing to land.
    void giveUp(Turn turn);

private:
    void runReady();

    Turn issued_ = 0;
    Turn next_ = 0;  // the turn that lands next
    std::map<Turn, std::function<void()>> ready_;  // an empty function: a turn given up
    bool running_ = false;
};

}  // namespace wendle
