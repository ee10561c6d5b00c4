#pragma once
#include "VeskarCore/Media/Check1Result.h"

#include <QString>

// A folder chosen for one of a card's groups (relative to the copy target's root).
struct ChosenFolder {
    QString folder;
    Check1Result::Group group;
};
