#pragma once
#include "VeskarModel/Settings/KeptSettingsHost.h"

#include <functional>

class CardSessions;

// What the copy options need of the model beyond the kept settings: the cards'
// sessions, whose copy plans read the options, and a tracked job (idle() waits for it).
class CopyOptionsHost : public KeptSettingsHost {
public:
    virtual CardSessions& cardSessions() = 0;
    virtual Tasks::Task trackJob(std::function<Tasks::Task()> job) = 0;

protected:
    CopyOptionsHost() = default;
    ~CopyOptionsHost() = default;
};
