#pragma once
#include "VeskarCore/Folders/ShootError.h"

#include <QString>
#include <exception>

// The sentence for the user of a failure to make or use a project's folder:
// a refusal's own sentence, else the system's error.
inline QString refusalText(const std::exception& e) {
    if (const auto* refusal = dynamic_cast<const NewShoot::ShootError*>(&e)) return refusal->description;
    return QString::fromUtf8(e.what());
}
