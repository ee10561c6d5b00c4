#pragma once
#include "VeskarCore/Media/Check1Result.h"

#include <QString>

// What a card's copy plan is made from: its finished check, where the card
// and its copy target are mounted. A plan made from the inputs of now is current.
struct PlanInputs {
    Check1Result check;
    QString cardMount;
    QString working;
    QString workingMount;
    bool operator==(const PlanInputs&) const = default;
};
