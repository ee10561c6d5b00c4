#pragma once
#include "Common/Tasks.h"

#include <cstdint>
#include <optional>

// Whose turn it is to make a card's waiting project: the full check of the
// card under way, which does so at its end, once its plan and the projects of
// its day are read again. A run that let the shoot go while such a check runs
// (its media read stopped) waits for that end rather than making the project
// itself from what the check has not finished reading.
//
// It belongs to the card's session; gone, whoever still waits for the turn is
// let go (the shoot keeps waiting for the card's next session).
class WaitingShootTurn {
public:
    WaitingShootTurn() = default;
    ~WaitingShootTurn();
    WaitingShootTurn(const WaitingShootTurn&) = delete;
    WaitingShootTurn& operator=(const WaitingShootTurn&) = delete;

    // A full check took its number: its end makes the project. One started
    // later takes the turn over, with whoever waits for it.
    void checkStarts(int64_t number) { check_ = number; }
    // A full check is under way that still makes the project at its end.
    bool owed() const { return check_.has_value(); }
    // Ends once the check under way has made the project (or ended without
    // getting there): what a run that let the shoot go waits for.
    Tasks::Task waitForIt();
    // The check `number` is at its end: the turn is over. Handed back, for
    // the check to finish once it made the project (at once when it ended
    // before making it): the promise whoever waited for the turn waits on.
    // Nothing when no one waits, or the check no longer holds the turn.
    Tasks::Promise checkEnds(int64_t number);

private:
    std::optional<int64_t> check_;
    Tasks::Promise waiting_;
};
