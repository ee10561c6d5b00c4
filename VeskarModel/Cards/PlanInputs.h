#pragma once
#include "VeskarCore/Media/Check1Result.h"

#include <QString>

// What a card's copy plan is made from: its finished check, where the card
// and its copy target are mounted, and whether camera XML companions go along
// (as the settings keep it). A plan made from the inputs of now is current.
struct PlanInputs {
    Check1Result check;
    QString cardMount;
    QString working;
    QString workingMount;
    bool copiesXML = true;
    bool operator==(const PlanInputs&) const = default;
};
