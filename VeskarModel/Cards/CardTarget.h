#pragma once
#include "VeskarCore/Copy/CopyTarget.h"

#include <QString>

// The working drive chosen for a card, and why.
struct CardTarget {
    QString uuid;
    CopyTarget::Reason reason;
    bool operator==(const CardTarget&) const = default;
};
