#pragma once
#include <array>

// The orb's five moods and what each sets: how far its surface moves, how
// fast its clock runs, how much colour replaces grey, how bright it is, and
// the colour, for a light or a dark look.
enum class OrbMood { checking, safe, missing, waiting, download };

struct OrbParams {
    float amp = 0;
    float speed = 0;
    float tint = 0;
    float exposure = 0;
    std::array<float, 3> rgb{1, 1, 1};
    bool operator==(const OrbParams&) const = default;
};

OrbParams orbParams(OrbMood mood, bool dark);

// Beads of an orb `side` points across: 9 × (0.4 × side)², from 2,000 to 60,000.
int orbBeadCount(double side);
