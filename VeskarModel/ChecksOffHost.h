#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Catalog.h"

#include <functional>

// What switching checks off and on needs of the rest of the program, and
// nothing more: whether checks may go off at all and whether something writes
// now, the catalog the stored mode is read from at start-up and the queue it
// is written on, and the model's own work that starts or stops with the mode.
// The model implements it; ChecksOff reaches the program only through it.
class ChecksOffHost {
public:
    // Whether checks can be switched off at all (start-up's canSleep).
    virtual bool canSleep() const = 0;
    // Checks are off as the model answers for every part that holds back.
    virtual bool asleep() const = 0;
    // A card copy, a sort copy or a backup runs: a backup writes to its drive like a copy does.
    virtual bool somethingWrites() = 0;
    virtual Catalog& catalog() const = 0;
    // Writes a setting the user chose off the GUI thread, one at a time in the
    // order asked for; one the catalog refuses is told to the user (the choice
    // holds for this run only).
    virtual Tasks::Task keepSettingLater(std::function<void(Catalog&)> write) = 0;
    // The mode changed: everything checks-on runs starts again (on), or stops
    // without popping anything up (off); then the mode is announced and the
    // shell told.
    virtual void checksSwitched(bool on) = 0;

protected:
    ChecksOffHost() = default;
    ~ChecksOffHost() = default;
    ChecksOffHost(const ChecksOffHost&) = delete;
    ChecksOffHost& operator=(const ChecksOffHost&) = delete;
};
